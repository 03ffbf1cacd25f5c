/*
 * Lays out a dataset's records as flat per-cell arrays of text, number and blank flag, with cell
 * (i, c) at i * columns + c, and shows them through PairModel. A header click does not sort the
 * cells: list() builds that column's PairList of (text, id) pairs once and sorts it, and
 * rebuildOrder turns its ids back into row indexes through m_byId to fill m_order. The model and
 * every row-based accessor read through m_order, while the id-based accessors skip it. setColumns
 * must come before load, and clear() empties all caches and leaves one unbuilt list per column.
 */
#include "forms/PairGrid.h"

#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <algorithm>

#include "data/Dataset.h"
#include "data/Errors.h"
#include "ui/ElidedText.h"

namespace {

const QColor kHeader(192, 192, 192);

}   // namespace

// ---------------------------------------------------------------- PairList

void PairList::add(const QString& text, int id, double number, bool blank)
{
    Pair p;
    p.text = text;
    p.id = id;
    p.number = number;
    p.blank = blank;
    if (!m_numeric)
        p.key = text.toCaseFolded();
    m_pairs.push_back(std::move(p));
}

void PairList::sort()
{
    // Numeric order puts blanks first, then smaller numbers, with equal values or two blanks
    // ordered by id. For example, (9, id 4), (blank, id 7), (9, id 2) sorts as id 7, id 2, id 4.
    if (m_numeric)
        std::stable_sort(m_pairs.begin(), m_pairs.end(), [](const Pair& a, const Pair& b) {
            if (a.blank != b.blank)
                return a.blank;
            if (!a.blank && a.number != b.number)
                return a.number < b.number;
            return a.id < b.id;
        });
    else
        std::stable_sort(m_pairs.begin(), m_pairs.end(), [](const Pair& a, const Pair& b) {
            // Text order compares the case-folded keys, so two names that differ only in letter
            // case tie and then fall back to the id.
            const int c = a.key.compare(b.key);
            return c != 0 ? c < 0 : a.id < b.id;
        });
}

QStringList PairList::strings() const
{
    QStringList out;
    out.reserve(m_pairs.size());
    for (const Pair& p : m_pairs)
        out << p.text + QLatin1Char('=') + QString::number(p.id);
    return out;
}

// ---------------------------------------------------------------- PairModel

PairModel::PairModel(PairGrid* grid) : QAbstractTableModel(grid), m_grid(grid)
{ }

int PairModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: any valid parent has no children.
    return parent.isValid() ? 0 : m_grid->rows();
}

int PairModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_grid->m_columns.size());
}

QVariant PairModel::data(const QModelIndex& index, int role) const
{
    // A view may still hold an index from before the last reset, so rows past the current count
    // give nothing.
    if (!index.isValid() || index.row() >= m_grid->rows())
        return {};
    switch (role) {
    case Qt::DisplayRole: return m_grid->text(index.row(), index.column());
    case Qt::BackgroundRole:
        if (m_grid->rowColor) {
            // The colour callback is given the row's id, not its shown position, so the colour
            // follows the entry when the rows are re-sorted.
            const QColor c = m_grid->rowColor(*m_grid, m_grid->idAt(index.row()));
            if (c.isValid())
                return c;
        }
        return {};
    case Qt::TextAlignmentRole:
        return m_grid->m_columns.at(index.column()).numeric ? QVariant(int(Qt::AlignCenter)) : QVariant();
    default: return {};
    }
}

QVariant PairModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Vertical headers and sections outside the columns are left to the base class.
    if (o != Qt::Horizontal || section < 0 || section >= m_grid->m_columns.size())
        return QAbstractTableModel::headerData(section, o, role);
    switch (role) {
    case Qt::DisplayRole: return m_grid->m_columns.at(section).title;
    case Qt::BackgroundRole: return kHeader;
    case Qt::FontRole: {
        QFont f = m_grid->font();
        f.setBold(true);
        return f;
    }
    default: return {};
    }
}

// ---------------------------------------------------------------- PairGrid

PairGrid::PairGrid(QWidget* parent) : QTableView(parent), m_model(new PairModel(this))
{
    ElidedText::apply(this);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A range is picked with Shift and the mouse.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // The style draws the header; silver and bold are asked of it here too.
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(192,192,192); font-weight: bold; }"));
    // A click on a title re-sorts by that column through sortByColumn, which ignores indexes
    // outside the columns.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { sortByColumn(c); });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // A double click on the empty area below the rows gives an invalid index and emits
        // nothing.
        if (i.isValid())
            emit rowDoubleClicked();
    });
}

void PairGrid::setColumns(const QList<PairColumn>& columns)
{
    // The reset happens before m_columns changes so that the view drops the old column count
    // before the new one is set.
    m_model->reset();
    m_columns = columns;
    clear();
    // The widths are applied after clear(), whose model reset makes the header take the new number
    // of sections.
    for (int i = 0; i < m_columns.size(); ++i)
        setColumnWidth(i, m_columns.at(i).width);
}

void PairGrid::clear()
{
    m_model->reset();
    m_rows.clear();
    m_texts.clear();
    m_numbers.clear();
    m_blanks.clear();
    m_byId.clear();
    m_order.clear();
    m_lists.clear();
    for (const PairColumn& c : m_columns)
        m_lists.push_back(PairList(c.numeric));
    // Every list is marked unbuilt, so list() rebuilds it from the new cells on first use.
    m_built.fill(false, m_columns.size());
}

void PairGrid::load(const Dataset& ds, const std::function<bool(int)>& visible)
{
    // The selection is dropped before the rows go, so no selected index outlives the data it
    // points at.
    clearSelection();
    clear();
    const int n = ds.recordCount();
    const int cols = int(m_columns.size());
    QVector<int> fieldCol(cols);
    for (int c = 0; c < cols; ++c) {
        fieldCol[c] = ds.fieldIndex(m_columns.at(c).field);
        // A field that is missing throws before any row is taken, and the grid stays empty because
        // clear() has already run.
        if (fieldCol[c] < 0)
            throw AppError(QStringLiteral("В списке нет поля %1").arg(m_columns.at(c).field));
    }
    const int idCol = ds.fieldIndex(QStringLiteral("id"));
    if (idCol < 0)
        throw AppError(QStringLiteral("В списке нет поля id"));
    QLocale loc;
    // Doubles are shown without group separators. For example, 1234.5 becomes "1234,5" in a locale
    // with a decimal comma.
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    m_rows.reserve(n);
    m_texts.reserve(n * cols);
    m_numbers.reserve(n * cols);
    m_blanks.reserve(n * cols);
    for (int r = 0; r < n; ++r) {
        // An empty `visible` takes every record.
        if (visible && !visible(r))
            continue;
        const int id = ds.value(r, idCol).toInt();
        for (int c = 0; c < cols; ++c) {
            const QVariant v = ds.value(r, fieldCol[c]);
            bool blank = v.isNull();
            double number = 0;
            if (m_columns.at(c).numeric && !blank) {
                bool ok = false;
                number = v.toDouble(&ok);
                // A numeric cell whose value does not convert counts as blank, but its text is
                // still shown.
                blank = !ok;
            }
            // The text as the list shows it: numbers in the user's locale.
            m_texts.push_back(v.isNull()              ? QString()
                    : v.typeId() == QMetaType::Double ? loc.toString(v.toDouble(), 'g', 15)
                                                      : v.toString());
            m_numbers.push_back(number);
            m_blanks.push_back(blank || (!m_columns.at(c).numeric && m_texts.last().isEmpty()));
        }
        // When ids repeat, m_byId keeps the first row, so the id-based lookups read that row's
        // cells.
        if (!m_byId.contains(id))
            m_byId.insert(id, int(m_rows.size()));
        m_rows.push_back(Row {id, r});
    }
    // Each load starts ordered by the first column, whatever column was sorted before.
    m_sortColumn = 0;
    rebuildOrder();
}

const PairList& PairGrid::list(int column) const
{
    // A column's pairs are made the first time the column is sorted or asked for.
    if (!m_built.at(column)) {
        // m_lists and m_built are mutable, so a const caller can fill this cache. Only clear()
        // invalidates it.
        PairList& l = m_lists[column];
        l.clear();
        const int cols = int(m_columns.size());
        // The pairs come from m_rows in load order. For example, with 3 columns, row 2's cell in
        // column 1 sits at index 7.
        for (int i = 0; i < m_rows.size(); ++i)
            l.add(m_texts.at(i * cols + column), m_rows.at(i).id, m_numbers.at(i * cols + column),
                m_blanks.at(i * cols + column));
        l.sort();
        m_built[column] = true;
    }
    return m_lists.at(column);
}

void PairGrid::rebuildOrder()
{
    // The first reset makes the view release its indexes before m_order is emptied. The second
    // reset publishes the new order.
    m_model->reset();
    m_order.clear();
    // With no columns there is no list to follow, so m_order stays empty and the grid shows no
    // rows.
    if (!m_columns.isEmpty()) {
        const PairList& l = list(m_sortColumn);
        m_order.reserve(l.size());
        for (int i = 0; i < l.size(); ++i)
            m_order.push_back(m_byId.value(l.at(i).id));
    }
    m_model->reset();
}

void PairGrid::sortByColumn(int c)
{
    if (c < 0 || c >= m_columns.size())
        return;
    m_sortColumn = c;
    // The selection is cleared because the rows move under it.
    clearSelection();
    rebuildOrder();
}

int PairGrid::idAt(int row) const
{
    // Rows outside the shown range give -1. The same convention holds for recordAt.
    return row >= 0 && row < m_order.size() ? m_rows.at(m_order.at(row)).id : -1;
}

int PairGrid::recordAt(int row) const
{
    return row >= 0 && row < m_order.size() ? m_rows.at(m_order.at(row)).record : -1;
}

QString PairGrid::text(int row, int column) const
{
    if (row < 0 || row >= m_order.size() || column < 0 || column >= m_columns.size())
        return {};
    // The shown row is first mapped through m_order to its place in m_rows, and only then to its
    // cell.
    return m_texts.at(m_order.at(row) * m_columns.size() + column);
}

QString PairGrid::textOf(int id, int column) const
{
    const auto it = m_byId.constFind(id);
    if (it == m_byId.constEnd() || column < 0 || column >= m_columns.size())
        return QString();
    return m_texts.at(*it * m_columns.size() + column);
}

double PairGrid::numberOf(int id, int column) const
{
    const auto it = m_byId.constFind(id);
    if (it == m_byId.constEnd() || column < 0 || column >= m_columns.size())
        return 0;
    return m_numbers.at(*it * m_columns.size() + column);
}

bool PairGrid::blankOf(int id, int column) const
{
    const auto it = m_byId.constFind(id);
    // An unknown id or column counts as blank, so a colour rule that checks blanks first gives no
    // colour for it.
    if (it == m_byId.constEnd() || column < 0 || column >= m_columns.size())
        return true;
    return m_blanks.at(*it * m_columns.size() + column);
}

QList<int> PairGrid::ids() const
{
    QList<int> out;
    out.reserve(m_order.size());
    for (int i : m_order)
        out << m_rows.at(i).id;
    return out;
}

QList<int> PairGrid::selectedIds() const
{
    QList<int> rows;
    // selectedRows lists a row only when all its columns are selected, which SelectRows ensures.
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
    if (rows.isEmpty() && currentIndex().isValid())
        rows << currentIndex().row();
    // The shown rows are sorted so the ids come out top to bottom, whatever order the rows were
    // picked in.
    std::sort(rows.begin(), rows.end());
    QList<int> out;
    for (int r : rows)
        if (idAt(r) >= 0)
            out << idAt(r);
    return out;
}

int PairGrid::currentId() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? idAt(i.row()) : -1;
}

void PairGrid::selectRange(int first, int last)
{
    if (rows() == 0)
        return;
    // Both ends are clamped into the rows. For example, with 5 rows, selectRange(-3, 9) selects
    // rows 0..4 and makes row 0 current.
    first = qBound(0, first, rows() - 1);
    last = qBound(0, last, rows() - 1);
    setCurrentIndex(m_model->index(first, 0));
    const QItemSelection range(
        m_model->index(qMin(first, last), 0), m_model->index(qMax(first, last), m_model->columnCount() - 1));
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
