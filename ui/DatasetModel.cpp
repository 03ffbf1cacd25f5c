/*
 * Presents a Dataset as a flat Qt table model. It forwards the Dataset's reset, append and edit
 * signals as Qt model notifications. Cells get display and edit values from the Dataset, a row
 * colour from the optional rowColor callback, and an alignment and header title from hashes keyed
 * by the lower-cased field name. Edits go back through setValue, but only for columns the Dataset
 * marks editable.
 */
#include "ui/DatasetModel.h"

#include "data/Dataset.h"

DatasetModel* DatasetModel::of(Dataset* ds)
{
    // Looking only among direct children finds the model made on an earlier call, so each Dataset
    // has at most one model.
    if (auto* m = ds->findChild<DatasetModel*>(QString(), Qt::FindDirectChildrenOnly))
        return m;
    return new DatasetModel(ds);
}

DatasetModel::DatasetModel(Dataset* ds) : QAbstractTableModel(ds), m_ds(ds)
{
    // The rows and the columns change together when the Dataset reads anew.
    connect(ds, &Dataset::rowsAboutToChange, this, [this] { beginResetModel(); });
    connect(ds, &Dataset::rowsChanged, this, [this] { endResetModel(); });
    // A read in progress adds its rows at the end as they arrive.
    connect(ds, &Dataset::rowsAboutToBeAppended, this,
        [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(ds, &Dataset::rowsAppended, this, [this] { endInsertRows(); });
    connect(ds, &Dataset::rowEdited, this,
        [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    // The row count is the rows read so far, which grows as a read appends.
    return parent.isValid() ? 0 : m_ds->rowsRead();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_ds->fieldCount();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: return m_ds->displayText(index.row(), index.column());
    case Qt::EditRole: return m_ds->editValue(index.row(), index.column());
    case Qt::BackgroundRole:
        if (rowColor) {
            const QColor c = rowColor(index.row());
            if (c.isValid())
                return c;
        }
        return {};
    case Qt::TextAlignmentRole: {
        // Alignment is looked up by the field name of this column, lower-cased. A field with no
        // entry gets no value, so the view falls back to its default.
        auto it = alignments.constFind(m_ds->fieldNames().at(index.column()).toLower());
        if (it != alignments.constEnd())
            return it.value();
        return {};
    }
    default: return {};
    }
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // A non-edit role or a read-only column is refused without touching the Dataset.
    if (role != Qt::EditRole || !m_ds->isEditable(index.column()))
        return false;
    m_ds->setValue(index.row(), index.column(), value);
    return true;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && m_ds->isEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_ds->fieldCount()) {
        const QString f = m_ds->fieldNames().at(section);
        // A field with no title set shows its own name.
        return titles.value(f.toLower(), f);
    }
    return QAbstractTableModel::headerData(section, o, role);
}
