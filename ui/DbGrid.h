#pragma once
// A grid over a Dataset: the list of nearly every window.  A window states its
// columns (field, title, width, alignment); a title click asks for sorting by
// the column's field; edits of the columns the Dataset allows are posted to
// one table by key when the row is left (or when postPending() is called).
// In a grid that selects several rows the current row is not a selection:
// it starts with none selected, whatever row is current.
#include <QTableView>
#include <functional>

#include "data/Dataset.h"
#include "ui/DatasetModel.h"

struct GridColumn {
    QString field;
    QString title;
    int width = 100;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setDataset(Dataset* ds);
    Dataset* dataset() const { return m_ds; }
    // Shows these columns in this order; every other field is hidden.
    void setColumns(const QList<GridColumn>& cols);
    const QList<GridColumn>& columns() const { return m_cols; }
    void setRowSelect(bool wholeRow);
    void setMultiSelect(bool multi);
    // When on, a title click re-sorts the Dataset by the column's field.
    void setSortOnTitleClick(bool on) { m_sortOnTitle = on; }
    // Who carries the sort out: by default the grid reads its Dataset again
    // in the new order itself (an error shown here); a list window reads it
    // through its own reload.
    void setSortHandler(std::function<void(const QString& field)> handler) { m_sortHandler = std::move(handler); }

    // Field of a visible column (by view column index).
    QString fieldAt(int viewColumn) const;
    int viewColumnOf(const QString& field) const;
    // Posts the pending edits of the current row.  (The Dataset posts or drops
    // every staged edit itself before it closes or reads again.)
    void postPending();
    // Stages the value of an editor still open.
    void commitOpenEditor();
    // Keeps the row the user was on across a reload: by key field value.
    QVariant rememberRow(const QString& keyField) const;
    void restoreRow(const QString& keyField, const QVariant& key);
    // Selected rows (dataset indexes), in order.
    QList<int> selectedRows() const;

signals:
    void titleClicked(const QString& field);
    void cellClicked(int row, const QString& field);
    void cellDoubleClicked(int row, const QString& field);

private:
    void applyColumns();
    void onCurrentRowChanged(const QModelIndex& now, const QModelIndex& before);
    // Makes row current: selected with it in a single-selection grid, left
    // unselected in a multi-selection one.
    void moveCurrent(int row, int column);

    Dataset* m_ds = nullptr;
    QList<GridColumn> m_cols;
    bool m_sortOnTitle = true;
    std::function<void(const QString&)> m_sortHandler;
};
