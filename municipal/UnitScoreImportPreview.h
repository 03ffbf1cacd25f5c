#pragma once
// What a score workbook would store, shown before anything is stored: one
// line per workbook row with the pupil it matched, the score read and the
// score stored now, the lines that would change a score marked.  For a name
// not found the coordinator may accept one of the near misses; for namesakes
// choose which of them takes the score.  It only collects the choices; the
// rating window stores the plan it hands back.
#include <QDialog>

#include "municipal/ScoreImport.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TFormScoreImportPreview : public QDialog {
    Q_OBJECT
public:
    enum Column { ColRow, ColName, ColPupil, ColScore, ColStored, ColChange, ColAccept, ColumnCount };

    explicit TFormScoreImportPreview(const ScoreImportPlan& plan, QWidget* parent = nullptr);

    // The plan with the coordinator's choices as targets.
    const ScoreImportPlan& plan() const { return m_plan; }
    // What the line offers in its "Принять" cell, in order: "не принимать"
    // first for a name not found, then the pupils; empty when it offers none.
    // The choice is made in the cell's own editor (F2, a double click, or
    // typing on the line opens it; Enter takes the choice), so it is an item
    // of the table for the keyboard and for a screen reader alike.
    QStringList choiceTexts(int line) const;
    // Accepts choice k of choiceTexts(line) for the line; false when there is none.
    bool choose(int line, int k);

    QLabel* LabelHint;
    QTableWidget* GridPreview;
    QLabel* LabelSummary;
    QPushButton* BitBtnImport;   // "Импортировать"
    QPushButton* BitBtnCancel;   // "Отмена"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Entries offered by a line (-1 for "не принимать"), in the order shown.
    QList<int> choicesOf(int line) const;
    QString choiceTextOf(int entry) const;
    void fillLine(int line);
    void showLine(int line);
    void showSummary();

    ScoreImportPlan m_plan;
};

// Tells the coordinator how an import ended: the error box when it did not
// complete, then the names not found or "Импорт завершен"; nothing about
// names when nothing was stored.
void reportScoreImport(const ScoreImportResult& r, QWidget* parent);
