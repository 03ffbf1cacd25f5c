#include "data/StreamedRead.h"

#include <QSqlDriver>
#include <memory>
#include <mysql.h>

#include "data/Errors.h"
#include "data/MariaDbDriver.h"
#include "data/MariaDbValues.h"

namespace StreamedRead {

namespace {

// The one read left open between batches; a link carries one result at a time.
Stream* openRead = nullptr;

// Sends sql over db's handle; null when there is no handle or the server
// refused the statement (a then says why, and whether it may have run).
MYSQL* send(const QSqlDatabase& db, const QString& sql, StatementAttempt& a)
{
    MYSQL* h = mysqlHandle(db);
    if (!h) {
        a.error = QSqlError(QStringLiteral("Нет соединения с базой данных"), QString(), QSqlError::ConnectionError,
            QStringLiteral("2006"));
        return nullptr;
    }
    const QByteArray text = sql.toUtf8();
    a.mayHaveRun = true;
    if (mysql_real_query(h, text.constData(), (unsigned long)text.size()) != 0) {
        a.error = MariaDb::error(h, QStringLiteral("Unable to execute query"), QSqlError::StatementError);
        return nullptr;
    }
    return h;
}

}   // namespace

void Stream::settle(Stream* read)
{
    if (read->onSettle)
        read->onSettle();
    if (openRead == read)
        read->finish();
}

bool available(const QSqlDatabase& db)
{
    const QString driver = db.driverName();
    return driver == MariaDb::driverName() || driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB");
}

Stream::~Stream()
{
    finish();
}

StatementAttempt Stream::start(const QSqlDatabase& db, const QString& sql, int extraColumns, QStringList& fields)
{
    finish();
    fields.clear();
    // One read is left open at a time: one on another link is settled first.
    if (openRead && openRead != this)
        settle(openRead);
    StatementAttempt a;
    MYSQL* h = send(db, sql, a);
    if (!h)
        return a;
    MYSQL_RES* res = mysql_use_result(h);
    if (!res) {
        if (mysql_field_count(h) != 0) {
            a.error = MariaDb::error(h, QStringLiteral("Unable to execute query"), QSqlError::StatementError);
            return a;
        }
        MariaDb::skipMoreResults(h);
        a.ok = true;   // a statement without rows
        return a;
    }
    m_handle = h;
    m_res = res;
    m_error = QSqlError();
    openRead = this;
    const unsigned n = mysql_num_fields(res);
    const MYSQL_FIELD* info = mysql_fetch_fields(res);
    m_types.resize(static_cast<qsizetype>(n));
    for (unsigned i = 0; i < n; ++i) {
        fields << QString::fromUtf8(info[i].name);
        m_types[int(i)] = MariaDbValues::columnType(info[i]);
    }
    m_above = QVector<QString>(static_cast<qsizetype>(n));
    m_width = int(n) + extraColumns;
    a.ok = true;
    return a;
}

bool Stream::fetch(QVector<QVector<QVariant>>& out, int maxRows)
{
    if (!m_res)
        return false;
    const int n = int(m_types.size());
    for (int taken = 0; maxRows < 0 || taken < maxRows; ++taken) {
        MYSQL_ROW row = mysql_fetch_row(m_res);
        if (!row) {
            if (mysql_errno(m_handle)) {
                m_error =
                    MariaDb::error(m_handle, QStringLiteral("Unable to execute query"), QSqlError::StatementError);
                finish();
                throw DbError::from(m_error);
            }
            finish();
            return false;
        }
        const unsigned long* lengths = mysql_fetch_lengths(m_res);
        QVector<QVariant> r(m_width);
        for (int i = 0; i < n; ++i) {
            QVariant v = MariaDbValues::textValue(m_types.at(i), row[i], lengths[i]);
            // Lists repeat their texts (the school, the olympiad, the status)
            // row after row: a text equal to the one above shares its storage.
            if (m_types.at(i) == QMetaType::QString && row[i]) {
                const QString& t = *static_cast<const QString*>(v.constData());
                if (t == m_above.at(i))
                    v = QVariant(m_above.at(i));
                else
                    m_above[i] = t;
            }
            r[i] = std::move(v);
        }
        out.push_back(std::move(r));
    }
    return true;
}

void Stream::finish()
{
    if (openRead == this)
        openRead = nullptr;
    if (!m_res)
        return;
    // Freeing an unfinished result reads the rest of it, so the link stays usable.
    mysql_free_result(m_res);
    m_res = nullptr;
    MariaDb::skipMoreResults(m_handle);
    m_handle = nullptr;
    m_above.clear();
}

void settleOpen(const QSqlDatabase& db)
{
    if (openRead && openRead->m_handle == mysqlHandle(db))
        Stream::settle(openRead);
}

StatementAttempt run(const QSqlDatabase& db, const QString& sql, int extraColumns, Rows& out)
{
    out = Rows();
    Stream read;
    StatementAttempt a = read.start(db, sql, extraColumns, out.fields);
    if (!a.ok)
        return a;
    try {
        read.fetch(out.rows, -1);
    } catch (const DbError&) {
        a.ok = false;
        a.error = read.lastError();
        out = Rows();
    }
    return a;
}

}   // namespace StreamedRead

namespace StreamedRead {

StatementAttempt runInBatches(const QSqlDatabase& db, const QString& sql, int batchSize,
    const std::function<void(const QStringList& fields)>& start,
    const std::function<void(QVector<QVector<QVariant>>&& rows)>& rows)
{
    // The stream's destructor ends the read however this ends, an exception
    // of the receiver included: the rest of the result is read off the link.
    Stream read;
    QStringList names;
    StatementAttempt a = read.start(db, sql, 0, names);
    if (!a.ok)
        return a;
    start(names);
    for (bool more = read.active(); more;) {
        QVector<QVector<QVariant>> batch;
        batch.reserve(batchSize);
        try {
            more = read.fetch(batch, batchSize);
        } catch (const DbError&) {
            a.ok = false;
            a.error = read.lastError();
            return a;
        }
        if (!batch.isEmpty())
            rows(std::move(batch));
    }
    return a;
}

}   // namespace StreamedRead
