#pragma once
// The two-list window that forms who goes on to the next stage: the
// candidates (entries of the stage below) on the left, the list (entries of
// the next stage) on the right, and four moves between them.  The regional
// application list and the municipal-stage list control are both this window;
// each states its queries, levels, columns and sheet in a PairListSpec and
// adds what only it has.  Its grids are forms/PairGrid, its statements
// forms/PairSql.
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "forms/Guard.h"
#include "forms/PairGrid.h"
#include "forms/PairSql.h"

class ClassChecks;
class Dataset;
class DbLookupCombo;
class ExportFlow;
class ProgressLabel;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

struct PairListSpec {
    QString objectName;
    QString caption;
    QString candidatesLabel;
    QString listLabel;
    QString closeHint;
    QString exportHint;

    QString candidateQuery;   // catalogue query of the candidates
    QString listQuery;   // catalogue query of the list
    QList<PairColumn> candidateColumns;
    QList<PairColumn> listColumns;
    QString listClassStudy = QStringLiteral("classStudy");   // "Кл.Об." of the list
    QString listClassPart = QStringLiteral("classPart");   // "Кл.Уч." of the list

    int fromLevel = 2;   // stage of the candidates' entries
    int toLevel = 3;   // stage of the list's entries
    int status = 4;   // status of a new entry
    QString addOneStatement;   // catalogue statement of ">" (:koordID, :id)
    // ">>" asks, empties the shown list and fills it with every shown candidate.
    bool addAllReplaces = false;

    // The preliminary workbook.
    QString exportPrefix;   // " Предварительный на РЭ "
    QString exportTitle;   // row 3 before the olympiad's name
    QString resultHeader;   // C4
    QString listSchoolField = QStringLiteral("nameSchool");
    bool exportInNameOrder = false;   // else the list query's order

    QSize size {1100, 680};
};

class PairListWindow : public QWidget, public Guard::Restorable {
    Q_OBJECT
public:
    ~PairListWindow() override;

    // Controls under their given names.
    DbLookupCombo* DBLookupComboBox1;
    ClassChecks* GroupBoxClass;   // CheckBox1 .. CheckBox11
    QPushButton* BitBtn7;   // "Применить"
    PairGrid* StringGrid1;   // candidates
    PairGrid* StringGrid2;   // the list
    QToolButton* SpeedButton1;   // ">"
    QToolButton* SpeedButton2;   // ">>"
    QToolButton* SpeedButton3;   // "<<"
    QToolButton* SpeedButton4;   // "<"
    QPushButton* BitBtn4;   // "Экспорт"
    QPushButton* BitBtn1;   // "&Закрыть"
    ProgressLabel* ProgressBar1;
    QLabel* Lb;
    QLabel* LabelCandidates;
    QLabel* LabelList;

    // The class filter: "classStudy in (9,10,11)", empty when none is set.
    QString FiltrValue;

    Dataset* candidates() const { return m_candidates; }
    Dataset* listed() const { return m_list; }
    int olympiadID() const;
    QString olympiadName() const;

    // Handlers (the controls call them guarded).
    void DBLookupComboBox1CloseUp();
    void CheckBox1Click();
    void BitBtn7Click();
    void readCandidate();
    void readCandidateSet();
    void SpeedButton1Click();   // add the selected candidates
    void SpeedButton2Click();   // add all
    void SpeedButton3Click();   // remove all
    void SpeedButton4Click();   // remove the selected entries
    void BitBtn4Click();   // preliminary workbook
    QString lastExportPath() const { return m_lastExport; }

    void restoreAfterError() override;

    // The first line of the box when a committed change could not be shown.
    static QString changeStoredText();

protected:
    PairListWindow(PairListSpec spec, QWidget* parent);
    // Call last in the derived constructor: fills the olympiads and reads both lists.
    void start();

    const PairListSpec& spec() const { return m_spec; }
    // Rows for the window's own controls: above the class filter, and beside the moves.
    QVBoxLayout* topArea() const { return m_top; }
    QHBoxLayout* buttonRow() const { return m_buttons; }
    // The row of the two grids and the moves: a panel of the window's own may follow them.
    QHBoxLayout* middleRow() const { return m_middle; }

    // Binds what the PairListSpec cannot state (the gender filter); called before each read.
    virtual void bindParams(Dataset&) { }
    // After the candidates or the list were read.
    virtual void candidatesRead(bool any);
    virtual void listRead(bool any);
    // When another olympiad was chosen, before both lists are read again.
    virtual void olympiadChanged() { }

    // The warning (Yes/Cancel) before the list is emptied: true for Yes.
    bool confirmReplace();
    // Deletes the entries the list shows (no question asked; nothing when it
    // shows none).  Runs inside the caller's transaction, if any.
    void removeShown();
    // Runs fn in one transaction; a deadlock with another coordinator's
    // statement runs it once more (the statements are guarded against duplicates).
    static void inTransaction(const std::function<void()>& fn);
    // Reads the candidates, then the list.
    void reread();
    // reread() after a change the database has committed: a failure to read
    // says that the change is stored (changeStoredText() above the cause).
    void rereadAfterChange();
    // After a failed change: shows what the database holds again, if it can
    // (the caller reports the first failure).
    void rereadAfterFailure();
    ExportFlow& exporter() const { return *m_export; }

private:
    void buildUi();
    void bindCommon(Dataset& ds) const;
    bool visible(const Dataset& ds, int record) const;
    // Reads one side into its grid; the two moves of that side follow whether it has rows.
    bool readSide(Dataset* ds, PairGrid* grid, QToolButton* one, QToolButton* all);

    PairListSpec m_spec;
    Dataset* m_subject;   // GETsubject
    Dataset* m_candidates;
    Dataset* m_list;
    Dataset* m_addOne;
    Dataset* m_removeOne;   // GETappCreateRegRemove
    Dataset* m_emptySQL;
    QSet<int> m_classes;   // the filter's classes (empty: no filter)
    std::unique_ptr<ExportFlow> m_export;
    QVBoxLayout* m_top = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QHBoxLayout* m_middle = nullptr;
    QString m_lastExport;
};
