#include "data/Dataset.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/AUnitDataMC.h"
#include "data/Errors.h"
#include "data/SqlCatalog.h"

// ---------------------------------------------------------------- model

DatasetModel::DatasetModel(Dataset* ds) : m_ds(ds) {}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_ds->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_ds->fieldCount();
}

static QString defaultText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    const QLocale loc;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return loc.toString(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return loc.toString(v.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return loc.toString(v.toDateTime(), QLocale::ShortFormat);
    default:
        return v.toString();
    }
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariant v = m_ds->value(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText ? displayText(index.row(), index.column(), v) : defaultText(v);
    case Qt::EditRole:
        if (v.typeId() == QMetaType::Double)
            return QLocale().toString(v.toDouble(), 'g', 15);
        return v;
    case Qt::BackgroundRole:
        if (rowColor) {
            const QColor c = rowColor(index.row());
            if (c.isValid())
                return c;
        }
        return {};
    case Qt::TextAlignmentRole: {
        auto it = alignments.constFind(m_ds->fieldNames().at(index.column()).toLower());
        if (it != alignments.constEnd())
            return it.value();
        return {};
    }
    case Qt::ForegroundRole:
        if (rowTextColor) {
            const QColor c = rowTextColor(index.row());
            if (c.isValid())
                return c;
        }
        return {};
    default:
        return {};
    }
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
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
        return titles.value(f.toLower(), f);
    }
    return QAbstractTableModel::headerData(section, o, role);
}

void DatasetModel::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// ---------------------------------------------------------------- dataset

Dataset::Dataset(QObject* parent, const QString& connectionName)
    : QObject(parent), m_connection(connectionName), m_model(this)
{
}

Dataset* Dataset::fromCatalog(const QString& queryName, QObject* parent)
{
    auto* ds = new Dataset(parent);
    ds->setObjectName(queryName);
    ds->setSql(SqlCatalog::lines(queryName));
    return ds;
}

QSqlDatabase Dataset::database() const
{
    return QSqlDatabase::database(m_connection.isEmpty() ? TDataMC::connectionName() : m_connection, false);
}

void Dataset::setSql(const QStringList& lines)
{
    m_sql = lines;
}

void Dataset::setSqlText(const QString& text)
{
    m_sql = text.split(QLatin1Char('\n'));
}

void Dataset::setParam(const QString& name, const QVariant& value)
{
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    m_params.insert(key, value);
}

QVariant Dataset::param(const QString& name) const
{
    return m_params.value(name.toLower());
}

// Turns ":name" placeholders into positional ones, skipping quoted text,
// back-quoted names and comments, so a colon inside a literal stays as it is.
Dataset::Prepared Dataset::prepareText() const
{
    const QString src = sqlText();
    Prepared p;
    p.text.reserve(src.size());
    const int n = src.size();
    auto isIdent = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (int i = 0; i < n; ++i) {
        const QChar c = src.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            int j = i + 1;
            while (j < n) {
                if (src.at(j) == QLatin1Char('\\') && c != QLatin1Char('`')) { j += 2; continue; }
                if (src.at(j) == c) {
                    if (j + 1 < n && src.at(j + 1) == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            p.text += src.mid(i, qMin(j, n - 1) - i + 1);
            i = j;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && src.at(i + 1) == QLatin1Char('-')) {
            const int j = src.indexOf(QLatin1Char('\n'), i);
            const int end = j < 0 ? n : j;
            p.text += src.mid(i, end - i);
            i = end - 1;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && (src.at(i + 1).isLetter() || src.at(i + 1) == QLatin1Char('_'))
            && (i == 0 || (!isIdent(src.at(i - 1)) && src.at(i - 1) != QLatin1Char(':')))) {
            int j = i + 1;
            while (j < n && isIdent(src.at(j)))
                ++j;
            p.names << src.mid(i + 1, j - i - 1);
            p.text += QLatin1Char('?');
            i = j - 1;
            continue;
        }
        p.text += c;
    }
    return p;
}

QStringList Dataset::paramNames() const
{
    return prepareText().names;
}

void Dataset::bindAll(QSqlQuery& q, const Prepared& p) const
{
    for (int i = 0; i < p.names.size(); ++i) {
        const QString key = p.names.at(i).toLower();
        auto it = m_params.constFind(key);
        if (it == m_params.constEnd())
            throw AppError(QStringLiteral("%1: Parameter '%2' not found").arg(objectName(), p.names.at(i)));
        q.bindValue(i, it.value());
    }
}

static DbError toDbError(const QSqlError& e)
{
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.text();
    return DbError(text, e.nativeErrorCode().toInt());
}

// Runs the text with its parameters bound; without parameters the plain
// text protocol is used (cheaper for the long lists).
QSqlQuery Dataset::run(bool forwardOnly) const
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw DbError(QStringLiteral("Нет соединения с базой данных"), 2006);
    const Prepared p = prepareText();
    QSqlQuery q(db);
    q.setForwardOnly(forwardOnly);
    bool ok;
    if (p.names.isEmpty()) {
        ok = q.exec(p.text);
    } else {
        if (!q.prepare(p.text))
            throw toDbError(q.lastError());
        bindAll(q, p);
        ok = q.exec();
    }
    if (!ok)
        throw toDbError(q.lastError());
    return q;
}

void Dataset::open()
{
    close();
    QSqlQuery q = run(true);

    // The columns change with the rows: views hear of both in one reset.
    m_model.beginResetModel();
    const QSqlRecord rec = q.record();
    m_fields.clear();
    m_index.clear();
    ++m_generation;
    for (int i = 0; i < rec.count(); ++i)
        m_fields << rec.fieldName(i);
    m_storedCount = m_fields.size();
    for (const auto& c : m_calc)
        m_fields << c.first;

    const int width = m_fields.size();
    while (q.next()) {
        QVector<QVariant> row(width);
        for (int i = 0; i < m_storedCount; ++i)
            row[i] = q.value(i);
        m_rows.push_back(std::move(row));
    }
    for (int r = 0; r < m_rows.size(); ++r)
        computeCalc(r);
    m_open = true;
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_model.endResetModel();
    emit opened();
    emit currentChanged(m_current);
}

int Dataset::exec()
{
    QSqlQuery q = run(false);
    m_lastInsertId = q.lastInsertId();
    return q.numRowsAffected();
}

void Dataset::close()
{
    const bool was = m_open || !m_rows.isEmpty();
    m_model.beginResetModel();
    m_rows.clear();
    m_dirty.clear();
    m_open = false;
    m_current = -1;
    m_model.endResetModel();
    if (was)
        emit closed();
}

int Dataset::fieldIndex(const QString& name) const
{
    // Calculated fields look their sources up once per row of a large list,
    // so names resolve through a table made when the field list is known.
    if (m_index.size() == 0 && !m_fields.isEmpty()) {
        for (int i = 0; i < m_fields.size(); ++i)
            if (!m_index.contains(m_fields.at(i).toCaseFolded()))
                m_index.insert(m_fields.at(i).toCaseFolded(), i);
    }
    return m_index.value(name.toCaseFolded(), -1);
}

QVariant Dataset::value(int row, int col) const
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_fields.size())
        return {};
    return m_rows.at(row).at(col);
}

QVariant Dataset::value(int row, const QString& field) const
{
    const int col = fieldIndex(field);
    if (col < 0 && m_open)
        throw AppError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), field));
    return value(row, col);
}

void Dataset::addCalcField(const QString& name, CalcFn fn)
{
    m_calc.push_back({name, std::move(fn)});
}

void Dataset::computeCalc(int row)
{
    for (int i = 0; i < m_calc.size(); ++i)
        m_rows[row][m_storedCount + i] = m_calc.at(i).second(*this, row);
}

void Dataset::setCurrent(int row)
{
    if (row < -1 || row >= m_rows.size())
        row = m_rows.isEmpty() ? -1 : m_rows.size() - 1;
    if (row == m_current)
        return;
    m_current = row;
    emit currentChanged(row);
}

bool Dataset::first()
{
    setCurrent(m_rows.isEmpty() ? -1 : 0);
    return m_current >= 0;
}

bool Dataset::next()
{
    if (m_current < 0)
        return false;
    m_current = m_current + 1;   // may step past the end: eof()
    if (m_current < m_rows.size())
        emit currentChanged(m_current);
    return m_current < m_rows.size();
}

bool Dataset::locate(const QString& field, const QVariant& v)
{
    const int col = fieldIndex(field);
    if (col < 0)
        return false;
    for (int r = 0; r < m_rows.size(); ++r) {
        const QVariant& x = m_rows.at(r).at(col);
        if (x == v || (!x.isNull() && x.toString() == v.toString())) {
            setCurrent(r);
            return true;
        }
    }
    return false;
}

void Dataset::setUpdateTable(const QString& table, const QString& keyField, const QStringList& editableFields,
                             const QString& keyColumn)
{
    m_updateTable = table;
    m_keyField = keyField;
    m_keyColumn = keyColumn;
    m_editable = editableFields;
}

bool Dataset::isEditable(int col) const
{
    if (m_updateTable.isEmpty() || col < 0 || col >= m_storedCount)
        return false;
    for (const QString& f : m_editable)
        if (f.compare(m_fields.at(col), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Dataset::setValue(int row, int col, const QVariant& v)
{
    if (row < 0 || row >= m_rows.size() || !isEditable(col))
        return;
    auto& orig = m_dirty[row];
    if (!orig.contains(col))
        orig.insert(col, m_rows[row][col]);
    m_rows[row][col] = v;
    computeCalc(row);
    m_model.rowChanged(row);
}

void Dataset::cancel(int row)
{
    auto it = m_dirty.find(row);
    if (it == m_dirty.end())
        return;
    for (auto c = it->cbegin(); c != it->cend(); ++c)
        m_rows[row][c.key()] = c.value();
    m_dirty.erase(it);
    computeCalc(row);
    m_model.rowChanged(row);
}

void Dataset::post(int row)
{
    auto it = m_dirty.find(row);
    if (it == m_dirty.end())
        return;
    const int key = fieldIndex(m_keyField);
    if (key < 0)
        throw AppError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), m_keyField));
    // Column names come from the result set and the window's own list, never from typed text.
    QStringList sets;
    QVariantList values;
    for (auto c = it->cbegin(); c != it->cend(); ++c) {
        sets << QStringLiteral("`%1`=?").arg(m_fields.at(c.key()));
        values << m_rows.at(row).at(c.key());
    }
    QSqlQuery q(database());
    const QString keyColumn = m_keyColumn.isEmpty() ? m_fields.at(key) : m_keyColumn;
    if (!q.prepare(QStringLiteral("UPDATE `%1` SET %2 WHERE `%3`=?").arg(m_updateTable, sets.join(QLatin1Char(',')), keyColumn)))
        throw toDbError(q.lastError());
    int i = 0;
    for (const QVariant& v : values)
        q.bindValue(i++, v);
    q.bindValue(i, m_rows.at(row).at(key));
    if (!q.exec())
        throw toDbError(q.lastError());
    m_dirty.erase(it);
}
