#pragma once
// The grids of the two-list windows (see forms/PairList.h).  Every grid row
// stands for one stage entry.  Each column keeps a list of (display text,
// entry id) pairs ("text=id"); a header click sorts that column's list and the
// rows follow it, the other cells looked up by the id.  Operations on selected
// rows act on the ids shown in those rows, whatever the order.  Classes and
// results compare as numbers, names and schools as text without regard to
// letter case; equal values keep the order of the ids.
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVector>
#include <functional>

class Dataset;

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
    // The id of the row the user last clicked (the current row; within a
    // Shift-click range that is the row clicked last), -1 when none.
    int currentId() const;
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
