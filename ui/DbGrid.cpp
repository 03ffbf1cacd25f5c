/*
 * A table view bound to a Dataset. It orders, sizes and titles the columns from a GridColumn list,
 * and it keeps the grid's current row and the Dataset's current row in step in both directions.
 * When the current row leaves a row with unposted changes, those changes are posted; if posting
 * fails, they are cancelled and the error is shown. Clicks on the header and on cells are
 * re-emitted as signals that carry field names. A header click can also sort, through a custom
 * handler if one is set or else through the Dataset itself.
 */
#include "ui/DbGrid.h"

#include <QHeaderView>

#include "ui/Dialogs.h"
#include "ui/ElidedText.h"

DbGrid::DbGrid(QWidget* parent) : QTableView(parent)
{
    ElidedText::apply(this);
    // Rows are 22 pixels high and the vertical header is hidden.
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const QString f = fieldAt(section);
        if (f.isEmpty())
            return;
        emit titleClicked(f);
        // A custom sort handler takes precedence over the Dataset's own sortBy.
        if (m_sortOnTitle && m_sortHandler) {
            m_sortHandler(f);
        } else if (m_sortOnTitle && m_ds) {
            // Called from the header's signal: the error is shown here, never
            // thrown through Qt; a list that could not be read again stays empty.
            try {
                m_ds->sortBy(f);
            } catch (const std::exception& e) {
                Dialogs::showException(e, this);
            }
        }
    });
    connect(this, &QTableView::clicked, this,
        [this](const QModelIndex& i) { emit cellClicked(i.row(), fieldAt(i.column())); });
    connect(this, &QTableView::doubleClicked, this,
        [this](const QModelIndex& i) { emit cellDoubleClicked(i.row(), fieldAt(i.column())); });
}

void DbGrid::setDataset(Dataset* ds)
{
    m_ds = ds;
    setModel(DatasetModel::of(ds));
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DbGrid::onCurrentRowChanged);
    // After each open, the current cell goes to row 0, in the first listed column, or in column 0
    // if that field is unknown or no columns are listed.
    connect(ds, &Dataset::opened, this, [this] {
        applyColumns();
        if (m_ds->rowsRead() > 0)
            moveCurrent(0, qMax(0, viewColumnOf(m_cols.isEmpty() ? QString() : m_cols.first().field)));
    });
    // The Dataset posts what is staged before its rows go; an editor still
    // open holds a value that is not staged yet.
    connect(ds, &Dataset::aboutToClose, this, [this] { commitOpenEditor(); });
    connect(ds, &Dataset::currentChanged, this, [this](int row) {
        // Only a genuine change moves the view, so a row change that started in the grid and came
        // back through setCurrent is not applied again.
        if (row >= 0 && row < m_ds->rowsRead() && currentIndex().row() != row)
            moveCurrent(row, currentIndex().isValid() ? currentIndex().column() : 0);
    });
    applyColumns();
}

void DbGrid::setColumns(const QList<GridColumn>& cols)
{
    m_cols = cols;
    applyColumns();
}

void DbGrid::applyColumns()
{
    // Nothing is done until both the column list and the Dataset's fields exist. setDataset and
    // the opened signal call this again later.
    if (!m_ds || m_cols.isEmpty() || m_ds->fieldCount() == 0)
        return;
    QHeaderView* h = horizontalHeader();
    const int n = m_ds->fieldCount();
    // All columns are hidden first, so fields left out of the list stay hidden.
    for (int c = 0; c < n; ++c)
        setColumnHidden(c, true);
    // Visual order follows the window's list of columns.
    for (int i = 0; i < m_cols.size(); ++i) {
        const int logical = m_ds->fieldIndex(m_cols.at(i).field);
        if (logical < 0)
            continue;
        setColumnHidden(logical, false);
        const int visual = h->visualIndex(logical);
        // For example, a list of [b, a] over fields a and b: at i=0, b's logical column is 1 and
        // its visual position is 1, so it moves to 0.
        if (visual != i)
            h->moveSection(visual, i);
        setColumnWidth(logical, m_cols.at(i).width);
    }
    DatasetModel* m = DatasetModel::of(m_ds);
    for (const GridColumn& c : m_cols) {
        // Titles and alignments are stored in the model, where they outlast a reopen.
        m->titles.insert(c.field.toLower(), c.title);
        m->alignments.insert(c.field.toLower(), int(c.align));
    }
}

QString DbGrid::fieldAt(int viewColumn) const
{
    if (!m_ds)
        return {};
    // viewColumn is a logical model column (what the view's signals give).
    const QStringList f = m_ds->fieldNames();
    return viewColumn >= 0 && viewColumn < f.size() ? f.at(viewColumn) : QString();
}

int DbGrid::viewColumnOf(const QString& field) const
{
    return m_ds ? m_ds->fieldIndex(field) : -1;
}

void DbGrid::setRowSelect(bool wholeRow)
{
    setSelectionBehavior(wholeRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DbGrid::setMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// A dirty row is posted before moving off it. If the post throws, the staged edits are dropped and
// the error is shown.
void DbGrid::onCurrentRowChanged(const QModelIndex& now, const QModelIndex& before)
{
    if (before.isValid() && m_ds && m_ds->isDirty(before.row())) {
        try {
            m_ds->post(before.row());
        } catch (const std::exception& e) {
            // What the server refused is not kept on screen as if stored.
            m_ds->cancel(before.row());
            Dialogs::showException(e, this);
        }
    }
    if (m_ds && now.isValid())
        m_ds->setCurrent(now.row());
}

void DbGrid::moveCurrent(int row, int column)
{
    const QModelIndex i = model()->index(row, column);
    // Under multi-selection, NoUpdate moves the current cell without clearing the rows the user
    // has already selected.
    if (selectionMode() == QAbstractItemView::ExtendedSelection || selectionMode() == QAbstractItemView::MultiSelection)
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    else
        setCurrentIndex(i);
}

void DbGrid::commitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // A delegate's editor is usually not an index widget, so the focused widget is tried next.
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        editor = focusWidget();
    if (editor && editor != this)
        commitData(editor);
    closePersistentEditor(currentIndex());
}

void DbGrid::postPending()
{
    if (!m_ds)
        return;
    // Commit an open editor first, so the typed value is not lost.
    commitOpenEditor();
    // Only the current row is posted here; other dirty rows are left as they are.
    const int row = currentIndex().row();
    if (row >= 0 && m_ds->isDirty(row)) {
        try {
            m_ds->post(row);
        } catch (const std::exception& e) {
            m_ds->cancel(row);
            Dialogs::showException(e, this);
        }
    }
}

QVariant DbGrid::rememberRow(const QString& keyField) const
{
    // An invalid QVariant here makes restoreRow do nothing.
    if (!m_ds || m_ds->current() < 0)
        return {};
    return m_ds->value(m_ds->current(), keyField);
}

void DbGrid::restoreRow(const QString& keyField, const QVariant& key)
{
    if (m_ds && key.isValid())
        m_ds->locate(keyField, key);
}

QList<int> DbGrid::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
    // selectedRows() counts only rows whose every column is selected, so when cells are picked one
    // by one, the rows are gathered from those cells instead, without duplicates.
    if (rows.isEmpty())
        for (const QModelIndex& i : selectionModel()->selectedIndexes())
            if (!rows.contains(i.row()))
                rows << i.row();
    // The result is ascending, whatever order the rows were selected in.
    std::sort(rows.begin(), rows.end());
    return rows;
}
