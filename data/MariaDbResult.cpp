/*
 * Runs statements for QSqlResult through the MariaDB client library, either as text (reset) or as
 * a prepared statement (prepare, then exec once per set of bound values). Every row is read into
 * m_rows before the call returns. Both paths start with clearRows and let describe fill m_record
 * and m_types in column order. Each cell is converted through MariaDbValues, and m_affected and
 * m_insertId are set, so fetch, data and isNull only index that memory. Errors go through fail or
 * statementFailed, which leave the result inactive; m_stmt outlives each exec and is closed only
 * by the next reset or prepare, or by the destructor.
 */
#include "data/MariaDbResult.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QTime>
#include <cstring>
#include <errmsg.h>
#include <mysql.h>
#include <vector>

#include "data/MariaDbDriver.h"
#include "data/MariaDbValues.h"

namespace {

bool isWholeNumber(enum_field_types t)
{
    // YEAR counts as a whole number: a prepared statement delivers it in a binary buffer, which
    // wholeValue reads as two unsigned bytes.
    return t == MYSQL_TYPE_TINY || t == MYSQL_TYPE_SHORT || t == MYSQL_TYPE_LONG || t == MYSQL_TYPE_INT24
        || t == MYSQL_TYPE_LONGLONG || t == MYSQL_TYPE_YEAR;
}

bool isDateOrTime(enum_field_types t)
{
    // Not TIME: its range (up to 838 hours) is wider than QTime's; it is text.
    return t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_DATETIME || t == MYSQL_TYPE_TIMESTAMP;
}

// One column of a prepared statement's rows and the buffer it is read into.
struct OutColumn {
    QByteArray buffer;
    // Each fetch sets this to the value's full length, which for text may exceed the buffer's
    // size; readStatementRows then reads that value again on its own.
    unsigned long length = 0;
    my_bool isNull = 0;
    my_bool truncated = 0;
    const MYSQL_FIELD* field = nullptr;
    // Comes from MariaDbValues::columnType and decides how wholeValue and the text branch turn the
    // bytes into a value.
    QMetaType::Type type = QMetaType::QString;
};

// A whole number as the driver gives it from a prepared statement: the
// column's own width (a SMALLINT is a short), TINYINT widened to int.
QVariant wholeValue(const OutColumn& c)
{
    const char* p = c.buffer.constData();
    // memcpy copies the first sizeof v bytes, so the buffer needs no alignment; its 8 bytes cover
    // every width read here.
    const auto read = [p](auto v) {
        memcpy(&v, p, sizeof v);
        return v;
    };
    switch (c.type) {
    case QMetaType::Char: return int(read(qint8()));
    case QMetaType::UChar: return uint(read(quint8()));
    case QMetaType::Short: return QVariant::fromValue(read(qint16()));
    case QMetaType::UShort: return QVariant::fromValue(read(quint16()));
    case QMetaType::Int: return c.field->type == MYSQL_TYPE_YEAR ? int(read(quint16())) : read(qint32());
    case QMetaType::UInt: return read(quint32());
    case QMetaType::LongLong: return read(qint64());
    // Only ULongLong reaches this branch, since columnType gives whole-number columns no other
    // type.
    default: return read(quint64());
    }
}

}   // namespace

MariaDbResult::MariaDbResult(const MariaDbDriver* driver) : QSqlResult(driver)
{ }

MariaDbResult::~MariaDbResult()
{
    closeStatement();
}

MYSQL* MariaDbResult::link() const
{
    // With no driver the link is null, and reset and prepare then fail with noLink.
    const auto* d = static_cast<const MariaDbDriver*>(driver());
    return d ? d->mysql() : nullptr;
}

void MariaDbResult::clearRows()
{
    // Cleared so that describe appends the new columns to empty lists; otherwise the previous
    // run's columns would stay in front of them.
    m_record.clear();
    m_types.clear();
    m_rows.clear();
    m_affected = -1;
    m_insertId = 0;
    // Before the first row and inactive until a run succeeds.
    setAt(QSql::BeforeFirstRow);
    setActive(false);
}

void MariaDbResult::closeStatement()
{
    if (m_stmt)
        mysql_stmt_close(m_stmt);
    // Null afterwards, so a second call and the destructor do nothing, and exec reports "not
    // prepared".
    m_stmt = nullptr;
}

bool MariaDbResult::fail(const QSqlError& e)
{
    // Returns false so that callers can write "return fail(...)".
    setLastError(e);
    setActive(false);
    return false;
}

bool MariaDbResult::statementFailed(const QString& what)
{
    // Reads the statement's own error, so m_stmt must still be open; prepare therefore calls this
    // before closeStatement.
    return fail(QSqlError(what, QString::fromUtf8(mysql_stmt_error(m_stmt)), QSqlError::StatementError,
        QString::number(mysql_stmt_errno(m_stmt))));
}

static QSqlError noLink()
{
    return QSqlError(QStringLiteral("Нет соединения с базой данных"), QString(), QSqlError::ConnectionError,
        QString::number(CR_SERVER_GONE_ERROR));
}

void MariaDbResult::describe(MYSQL_RES* meta)
{
    const unsigned n = mysql_num_fields(meta);
    const MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    for (unsigned i = 0; i < n; ++i) {
        const MYSQL_FIELD& f = fields[i];
        const QMetaType::Type type = MariaDbValues::columnType(f);
        QSqlField field(QString::fromUtf8(f.name), QMetaType(type), QString::fromUtf8(f.table));
        field.setRequired(IS_NOT_NULL(f.flags));
        field.setLength(int(f.length));
        field.setPrecision(int(f.decimals));
        field.setAutoValue(f.flags & AUTO_INCREMENT_FLAG);
        m_record.append(field);
        // m_types runs parallel to m_record by column index; it chooses each cell's conversion and
        // bounds the column index in data and isNull.
        m_types << type;
    }
}

// A DECIMAL or floating-point value under a precision other than the default.
QVariant MariaDbResult::fromDoubleText(const QByteArray& text) const
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    // With the text "12.75", HighPrecision keeps the text "12.75" and LowPrecisionDouble gives the
    // double 12.75; text that does not parse gives an invalid QVariant under every policy but
    // HighPrecision.
    switch (numericalPrecisionPolicy()) {
    case QSql::HighPrecision: return QString::fromLatin1(text);
    case QSql::LowPrecisionInt32: return ok ? QVariant(QVariant(v).toInt()) : QVariant();
    case QSql::LowPrecisionInt64: return ok ? QVariant(QVariant(v).toLongLong()) : QVariant();
    default: return ok ? QVariant(v) : QVariant();
    }
}

bool MariaDbResult::reset(const QString& query)
{
    // A text statement drops any prepared one, so a later exec without prepare fails as not
    // prepared.
    closeStatement();
    clearRows();
    MYSQL* h = link();
    if (!h)
        return fail(noLink());
    const QByteArray text = query.toUtf8();
    if (mysql_real_query(h, text.constData(), (unsigned long)text.size()) != 0)
        return fail(MariaDb::error(h, QStringLiteral("Unable to execute query"), QSqlError::StatementError));
    // mysql_use_result streams rows from the server; they are all read, and the result freed,
    // before anything else uses the link.
    MYSQL_RES* res = mysql_use_result(h);
    // A null result with a field count of zero is a statement without rows, such as an INSERT;
    // with a nonzero count, reading the result failed.
    if (!res && mysql_field_count(h) != 0)
        return fail(MariaDb::error(h, QStringLiteral("Unable to read the result"), QSqlError::StatementError));
    setSelect(res != nullptr);
    if (res) {
        const bool read = readTextRows(res);
        mysql_free_result(res);
        if (!read)
            return fail(MariaDb::error(h, QStringLiteral("Unable to read the result"), QSqlError::StatementError));
        // For a statement with rows, the affected count is the number of rows read.
        m_affected = int(m_rows.size());
    } else {
        m_affected = int(mysql_affected_rows(h));
        m_insertId = mysql_insert_id(h);
    }
    // A false return from MariaDb::skipMoreResults fails the call even after the rows have been
    // read.
    if (!MariaDb::skipMoreResults(h))
        return fail(MariaDb::error(h, QStringLiteral("Unable to execute query"), QSqlError::StatementError));
    setActive(true);
    return true;
}

bool MariaDbResult::readTextRows(MYSQL_RES* res)
{
    describe(res);
    const int n = int(m_types.size());
    // Under LowPrecisionDouble, MariaDbValues::textValue already yields doubles; every other
    // policy goes through fromDoubleText.
    const bool plainDoubles = numericalPrecisionPolicy() == QSql::LowPrecisionDouble;
    // mysql_fetch_row returns null both at the end and on failure; the error number in the return
    // below tells the two apart.
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* lengths = mysql_fetch_lengths(res);
        QVector<QVariant> r(n);
        for (int i = 0; i < n; ++i) {
            // A null cell (SQL NULL) takes the else branch, where textValue gives a null value of
            // the column's type.
            if (m_types.at(i) == QMetaType::Double && !plainDoubles && row[i])
                r[i] = fromDoubleText(QByteArray(row[i], qsizetype(lengths[i])));
            else
                r[i] = MariaDbValues::textValue(m_types.at(i), row[i], lengths[i]);
        }
        m_rows.push_back(std::move(r));
    }
    return mysql_errno(link()) == 0;
}

bool MariaDbResult::prepare(const QString& query)
{
    closeStatement();
    clearRows();
    MYSQL* h = link();
    if (!h)
        return fail(noLink());
    m_stmt = mysql_stmt_init(h);
    if (!m_stmt)
        return fail(MariaDb::error(h, QStringLiteral("Unable to prepare statement"), QSqlError::StatementError));
    const QByteArray text = query.toUtf8();
    if (mysql_stmt_prepare(m_stmt, text.constData(), (unsigned long)text.size()) != 0) {
        // The error is taken from the statement, which is then closed, leaving m_stmt null.
        statementFailed(QStringLiteral("Unable to prepare statement"));
        closeStatement();
        return false;
    }
    // Taken from the column count known after preparing; exec sets it again after each run.
    setSelect(mysql_stmt_field_count(m_stmt) > 0);
    return true;
}

bool MariaDbResult::exec()
{
    clearRows();
    if (!m_stmt)   // its preparation failed: that error was reported
        return fail(QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("Statement not prepared"),
            QSqlError::StatementError, QString::number(CR_NO_PREPARE_STMT)));
    // Releases whatever an earlier run left on the statement before the next one starts.
    mysql_stmt_free_result(m_stmt);
    const QVariantList values = boundValues();
    const unsigned long count = mysql_stmt_param_count(m_stmt);
    // Both vectors live until this function returns, which is after mysql_stmt_execute has sent
    // the values.
    std::vector<MYSQL_BIND> binds(count);
    std::vector<MariaDbValues::Bound> params(count);
    // Every run binds its own values: the library keeps the pointers of the
    // last binding, whose storage is gone once that run has returned, so a
    // run that bound nothing would send whatever lies there now.
    if (count != (unsigned long)values.size())
        return fail(QSqlError(QStringLiteral("Unable to bind value"),
            QStringLiteral("Параметров в запросе %1, значений передано %2").arg(count).arg(values.size()),
            QSqlError::StatementError, QString::number(CR_PARAMS_NOT_BOUND)));
    if (count > 0) {
        for (unsigned long i = 0; i < count; ++i) {
            // MariaDbValues::bind expects a zeroed MYSQL_BIND.
            memset(&binds[i], 0, sizeof(MYSQL_BIND));
            MariaDbValues::bind(binds[i], params[i], values.at(qsizetype(i)));
        }
        if (mysql_stmt_bind_param(m_stmt, binds.data()))
            return statementFailed(QStringLiteral("Unable to bind value"));
    }
    if (mysql_stmt_execute(m_stmt) != 0)
        return statementFailed(QStringLiteral("Unable to execute statement"));
    // Set again, since it is the run that decides whether rows come back.
    setSelect(mysql_stmt_field_count(m_stmt) > 0);
    if (isSelect()) {
        if (!readStatementRows())
            return false;
        m_affected = int(m_rows.size());
    } else {
        m_affected = int(mysql_stmt_affected_rows(m_stmt));
        m_insertId = mysql_stmt_insert_id(m_stmt);
    }
    // A procedure's further results and its status.
    while (mysql_stmt_more_results(m_stmt)) {
        // Returns 0 when another result follows, -1 when there is none and a positive value on
        // error; results after the first are stored and dropped, so the statement is free again.
        const int next = mysql_stmt_next_result(m_stmt);
        if (next > 0)
            return statementFailed(QStringLiteral("Unable to execute statement"));
        if (next < 0)
            break;
        if (mysql_stmt_field_count(m_stmt) > 0) {
            mysql_stmt_store_result(m_stmt);
            mysql_stmt_free_result(m_stmt);
        }
    }
    setActive(true);
    return true;
}

bool MariaDbResult::readStatementRows()
{
    const my_bool updateMaxLength = 1;
    // Makes mysql_stmt_store_result fill each field's max_length, which sizes the text buffers
    // below.
    mysql_stmt_attr_set(m_stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &updateMaxLength);
    if (mysql_stmt_store_result(m_stmt) != 0)
        return statementFailed(QStringLiteral("Unable to read the result"));
    // The cols entries point into this metadata until it is freed after the fetch loop.
    MYSQL_RES* meta = mysql_stmt_result_metadata(m_stmt);
    if (!meta)
        return statementFailed(QStringLiteral("Unable to read the result"));
    describe(meta);
    const int n = int(m_types.size());
    std::vector<MYSQL_BIND> binds(static_cast<size_t>(n));
    std::vector<OutColumn> cols(static_cast<size_t>(n));
    const MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    for (int i = 0; i < n; ++i) {
        OutColumn& c = cols[size_t(i)];
        MYSQL_BIND& b = binds[size_t(i)];
        memset(&b, 0, sizeof b);
        c.field = &fields[i];
        c.type = m_types.at(i);
        // Whole numbers and dates are bound with the column's own type in fixed buffers (8 bytes,
        // or one MYSQL_TIME); every other column is bound as a string.
        if (isWholeNumber(c.field->type)) {
            b.buffer_type = c.field->type;
            c.buffer.fill('\0', 8);
        } else if (isDateOrTime(c.field->type)) {
            b.buffer_type = c.field->type;
            c.buffer.fill('\0', sizeof(MYSQL_TIME));
        } else {
            b.buffer_type = MYSQL_TYPE_STRING;
            // As wide as the longest stored value, but at least one byte, so a column holding only
            // empty or NULL values still has a buffer.
            c.buffer.fill('\0', qsizetype(qMax(c.field->max_length, 1ul)));
        }
        b.buffer = c.buffer.data();
        b.buffer_length = (unsigned long)c.buffer.size();
        b.length = &c.length;
        b.is_null = &c.isNull;
        b.error = &c.truncated;
        // Tells the library to read the column's bytes with the column's sign.
        b.is_unsigned = (c.field->flags & UNSIGNED_FLAG) ? 1 : 0;
    }
    bool ok = mysql_stmt_bind_result(m_stmt, binds.data()) == 0;
    while (ok) {
        // 0 is a row, MYSQL_NO_DATA the end and 1 an error; MYSQL_DATA_TRUNCATED is handled as a
        // row, and an overlong text is read again below.
        const int got = mysql_stmt_fetch(m_stmt);
        if (got == MYSQL_NO_DATA)
            break;
        if (got == 1) {
            ok = false;
            break;
        }
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) {
            OutColumn& c = cols[size_t(i)];
            if (c.isNull) {
                // SQL NULL becomes a null value of the column's type.
                row[i] = QVariant(QMetaType(c.type));
            } else if (isWholeNumber(c.field->type)) {
                row[i] = wholeValue(c);
            } else if (isDateOrTime(c.field->type)) {
                const auto* t = reinterpret_cast<const MYSQL_TIME*>(c.buffer.constData());
                const QDate date(int(t->year), int(t->month), int(t->day));
                if (c.type == QMetaType::QDate)
                    row[i] = date;
                else
                    row[i] = QDateTime(
                        date, QTime(int(t->hour), int(t->minute), int(t->second), int(t->second_part / 1000)));
            } else {
                QByteArray bytes;
                if (c.length > (unsigned long)c.buffer.size()) {
                    // Longer than the buffer: read the whole value on its own.
                    bytes.resize(qsizetype(c.length));
                    // A copy of the column's bind in which only the buffer and its length differ;
                    // offset 0 reads from the value's start.
                    MYSQL_BIND whole = binds[size_t(i)];
                    whole.buffer = bytes.data();
                    whole.buffer_length = c.length;
                    if (mysql_stmt_fetch_column(m_stmt, &whole, unsigned(i), 0) != 0) {
                        // Leaves the row unfinished; because ok is false, the row never reaches
                        // m_rows.
                        ok = false;
                        break;
                    }
                } else {
                    bytes = QByteArray(c.buffer.constData(), qsizetype(c.length));
                }
                if (c.type == QMetaType::QByteArray)
                    row[i] = bytes;
                else if (c.type == QMetaType::Double)
                    row[i] = fromDoubleText(bytes);
                else
                    row[i] = QString::fromUtf8(bytes);
            }
        }
        if (ok)
            m_rows.push_back(std::move(row));
    }
    // Freed only here, because each c.field points into this metadata.
    mysql_free_result(meta);
    if (!ok) {
        statementFailed(QStringLiteral("Unable to fetch data"));
        // A failed read keeps no partial rows.
        m_rows.clear();
    }
    // The values have been copied into m_rows, so the rows stored on the statement are released.
    mysql_stmt_free_result(m_stmt);
    return ok;
}

bool MariaDbResult::fetch(int i)
{
    // All rows are in memory, so any index can be reached; an index out of range leaves the
    // position unchanged.
    if (i < 0 || i >= m_rows.size())
        return false;
    setAt(i);
    return true;
}

bool MariaDbResult::fetchFirst()
{
    return fetch(0);
}

bool MariaDbResult::fetchLast()
{
    // An empty result calls fetch(-1), which returns false.
    return fetch(int(m_rows.size()) - 1);
}

QVariant MariaDbResult::data(int field)
{
    // A position outside a row or column gives an invalid QVariant; isNull answers true in the
    // same cases.
    if (at() < 0 || at() >= m_rows.size() || field < 0 || field >= m_types.size())
        return {};
    return m_rows.at(at()).at(field);
}

bool MariaDbResult::isNull(int field)
{
    if (at() < 0 || at() >= m_rows.size() || field < 0 || field >= m_types.size())
        return true;
    return m_rows.at(at()).at(field).isNull();
}

int MariaDbResult::size()
{
    // -1 when the result is inactive or is not a select.
    return isActive() && isSelect() ? int(m_rows.size()) : -1;
}

int MariaDbResult::numRowsAffected()
{
    return m_affected;
}

QVariant MariaDbResult::lastInsertId() const
{
    // As the driver of Qt: no value when the statement made no id.
    return isActive() && m_insertId ? QVariant(m_insertId) : QVariant();
}

QSqlRecord MariaDbResult::record() const
{
    return isActive() && isSelect() ? m_record : QSqlRecord();
}
