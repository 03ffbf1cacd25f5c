#pragma once
// The two-list window that forms who goes on to the next stage: the
// candidates (entries of the stage below) on the left, the list (entries of
// the next stage) on the right, and four moves between them.  The regional
// application list and the municipal-stage list control are both this window;
// each states its queries, levels, columns and sheet in a PairListSpec and
// adds what only it has.
//
// Every grid row stands for one stage entry.  Each column keeps a list of
// (display text, entry id) pairs ("text=id"); a header click sorts that
// column's list and the rows follow it, the other cells looked up by the id.
// Operations on selected rows act on the ids shown in those rows, whatever
// the order.  Classes and results compare as numbers, names and schools as
// text without regard to letter case; equal values keep the order of the ids.
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>

#include "forms/Guard.h"

class Dataset;
class DbLookupCombo;
class ExportFlow;
class ProgressLabel;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

struct PairColumn {
    QString title;
    QString field;   // field of the list's query
    bool numeric = false;   // classes and results: compared as numbers
    int width = 100;
};

// One column's pairs, sortable.
class PairList {
public:
    struct Pair {
        QString text;
        int id = 0;
        double number = 0;   // numeric lists: the value; a blank sorts first
        bool blank = true;
        QString key;   // text lists: the case-folded text
    };

    explicit PairList(bool numeric = false) : m_numeric(numeric) { }
    void clear() { m_pairs.clear(); }
    void add(const QString& text, int id, double number, bool blank);
    void sort();
    int size() const { return int(m_pairs.size()); }
    const Pair& at(int i) const { return m_pairs.at(i); }
    bool numeric() const { return m_numeric; }
    // "text=id", in the list's order.
    QStringList strings() const;

private:
    QVector<Pair> m_pairs;
    bool m_numeric;
};

class PairGrid;

class PairModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PairModel(PairGrid* grid);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    PairGrid* m_grid;
};

// One side of the window: a grid over the pairs of its columns.
class PairGrid : public QTableView {
    Q_OBJECT
public:
    explicit PairGrid(QWidget* parent = nullptr);

    void setColumns(const QList<PairColumn>& columns);
    const QList<PairColumn>& columns() const { return m_columns; }

    // Takes the records of ds that pass `visible` (all when empty), ordered
    // by the first column.  The id of each row is ds's field "id".
    void load(const Dataset& ds, const std::function<bool(int record)>& visible = {});
    void clear();
    // Orders the rows by column c (a header click); the order lasts until the next load.
    void sortByColumn(int c);
    int sortColumn() const { return m_sortColumn; }

    int rows() const { return int(m_order.size()); }
    int idAt(int row) const;
    int recordAt(int row) const;   // the record of ds the row came from
    QString text(int row, int column) const;
    QString textOf(int id, int column) const;
    double numberOf(int id, int column) const;
    bool blankOf(int id, int column) const;
    const PairList& list(int column) const;
    // Ids in the shown order; the ids of the selected rows, top to bottom
    // (the current row when nothing is selected).
    QList<int> ids() const;
    QList<int> selectedIds() const;
    // Selects rows first..last (as a Shift-click range does) and makes first current.
    void selectRange(int first, int last);

    // Fill of a whole data row; an invalid colour leaves it as it is.
    std::function<QColor(const PairGrid&, int id)> rowColor;

signals:
    void rowDoubleClicked();

private:
    friend class PairModel;
    struct Row {
        int id;
        int record;
    };
    void rebuildOrder();

    QList<PairColumn> m_columns;
    mutable QVector<PairList> m_lists;
    mutable QVector<bool> m_built;
    QVector<Row> m_rows;
    // Cells of row i, column c at i * columns + c.
    QVector<QString> m_texts;
    QVector<double> m_numbers;   // numeric columns
    QVector<bool> m_blanks;
    QHash<int, int> m_byId;   // id -> index in m_rows (the first row of that id)
    QVector<int> m_order;   // shown row -> index in m_rows
    int m_sortColumn = 0;
    PairModel* m_model;
};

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

// The statements the moves run; only integers are written into them.
namespace PairSql {
const QString& currentPeriod();
// Copies entries (levels `from` -> `to`, new status, author) of the given ids,
// except pupils who already have an entry of level `to` for the olympiad in
// the current period; keeps each entry's registration date.
QString addAll(int from, int to, int status, int koordID, const QList<int>& ids);
QString removeAll(const QList<int>& ids);
QString idList(const QList<int>& ids);
}   // namespace PairSql

class PairListWindow : public QWidget, public Guard::Restorable {
    Q_OBJECT
public:
    ~PairListWindow() override;

    // Controls under their given names.
    DbLookupCombo* DBLookupComboBox1;
    QGroupBox* GroupBoxClass;
    QCheckBox* CheckBox[11];   // CheckBox1 .. CheckBox11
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
    // statement is retried once (the statements are guarded against duplicates).
    static void inTransaction(const std::function<void()>& fn);
    // Reads the candidates, then the list.
    void reread();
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
