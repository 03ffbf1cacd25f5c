#pragma once
// What a score workbook would store, shown before anything is stored: one
// line per workbook row with the pupil it matched, the score read and the
// score stored now, the lines that would change a score marked.  For a name
// not found the coordinator may accept one of the near misses; for namesakes
// choose which of them takes the score.  It only collects the choices; the
// rating window stores the plan it hands back.
#include <QDialog>

#include "municipal/ScoreImport.h"

class QComboBox;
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
    // The choice of the line of a workbook row, or nullptr when it offers none.
    QComboBox* acceptCombo(int line) const;

    QLabel* LabelHint;
    QTableWidget* GridPreview;
    QLabel* LabelSummary;
    QPushButton* BitBtnImport;   // "Импортировать"
    QPushButton* BitBtnCancel;   // "Отмена"

private:
    void fillLine(int line);
    void showLine(int line);
    void showSummary();

    ScoreImportPlan m_plan;
};

// Tells the coordinator how an import ended: the error box when it did not
// complete, then the names not found or "Импорт завершен"; nothing about
// names when nothing was stored.
void reportScoreImport(const ScoreImportResult& r, QWidget* parent);
