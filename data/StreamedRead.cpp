#include "data/StreamedRead.h"

#include <QSqlDriver>
#include <memory>
#include <mysql.h>

#include "data/MariaDbDriver.h"
#include "data/MariaDbValues.h"

namespace StreamedRead {

namespace {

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

bool available(const QSqlDatabase& db)
{
    const QString driver = db.driverName();
    return driver == MariaDb::driverName() || driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB");
}

StatementAttempt run(const QSqlDatabase& db, const QString& sql, int extraColumns, Rows& out)
{
    out = Rows();
    StatementAttempt a;
    MYSQL* h = send(db, sql, a);
    if (!h)
        return a;
    // Freed on every way out, an exception included: freeing an unfinished
    // result reads the rest of it, so the link stays usable.
    std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> owned(mysql_use_result(h), &mysql_free_result);
    MYSQL_RES* res = owned.get();
    if (!res) {
        if (mysql_field_count(h) != 0) {
            a.error = MariaDb::error(h, QStringLiteral("Unable to execute query"), QSqlError::StatementError);
            return a;
        }
        MariaDb::skipMoreResults(h);
        a.ok = true;   // a statement without rows
        return a;
    }
    const unsigned n = mysql_num_fields(res);
    const MYSQL_FIELD* fields = mysql_fetch_fields(res);
    QVector<QMetaType::Type> types(static_cast<qsizetype>(n));
    for (unsigned i = 0; i < n; ++i) {
        out.fields << QString::fromUtf8(fields[i].name);
        types[int(i)] = MariaDbValues::columnType(fields[i]);
    }
    const int width = int(n) + extraColumns;
    // Lists repeat their texts (the school, the olympiad, the status) row
    // after row: a text equal to the one above shares its storage.
    QVector<QString> above(static_cast<qsizetype>(n));
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* lengths = mysql_fetch_lengths(res);
        QVector<QVariant> r(width);
        for (int i = 0; i < int(n); ++i) {
            QVariant v = MariaDbValues::textValue(types.at(i), row[i], lengths[i]);
            if (types.at(i) == QMetaType::QString && row[i]) {
                const QString& t = *static_cast<const QString*>(v.constData());
                if (t == above.at(i))
                    v = QVariant(above.at(i));
                else
                    above[i] = t;
            }
            r[i] = std::move(v);
        }
        out.rows.push_back(std::move(r));
    }
    if (mysql_errno(h)) {
        a.error = MariaDb::error(h, QStringLiteral("Unable to execute query"), QSqlError::StatementError);
        out = Rows();
        return a;
    }
    owned.reset();   // before the next result can be asked for
    MariaDb::skipMoreResults(h);
    a.ok = true;
    return a;
}

}   // namespace StreamedRead

namespace StreamedRead {

StatementAttempt runInBatches(const QSqlDatabase& db, const QString& sql, int batchSize,
    const std::function<void(const QStringList& fields)>& start,
    const std::function<void(QVector<QVector<QVariant>>&& rows)>& rows)
{
    StatementAttempt a;
    MYSQL* h = send(db, sql, a);
    if (!h)
        return a;
    const auto failed = [&] {
        a.error = MariaDb::error(h, QStringLiteral("Unable to execute query"), QSqlError::StatementError);
    };
    // Freed however the read ends, by an exception of the receiver too: the
    // rest of the result is read off the link.
    std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> result(mysql_use_result(h), &mysql_free_result);
    if (!result) {
        if (mysql_field_count(h) != 0) {
            failed();
            return a;
        }
        MariaDb::skipMoreResults(h);
        start(QStringList());
        a.ok = true;
        return a;
    }
    const int n = int(mysql_num_fields(result.get()));
    const MYSQL_FIELD* fields = mysql_fetch_fields(result.get());
    QStringList names;
    QVector<QMetaType::Type> types(n);
    for (int i = 0; i < n; ++i) {
        names << QString::fromUtf8(fields[i].name);
        types[i] = MariaDbValues::columnType(fields[i]);
    }
    start(names);
    QVector<QVector<QVariant>> batch;
    batch.reserve(batchSize);
    while (MYSQL_ROW row = mysql_fetch_row(result.get())) {
        const unsigned long* lengths = mysql_fetch_lengths(result.get());
        QVector<QVariant> cells(n);
        for (int i = 0; i < n; ++i)
            cells[i] = MariaDbValues::textValue(types.at(i), row[i], lengths[i]);
        batch.push_back(std::move(cells));
        if (batch.size() >= batchSize) {
            rows(std::move(batch));
            batch = QVector<QVector<QVariant>>();
            batch.reserve(batchSize);
        }
    }
    if (mysql_errno(h)) {
        failed();
        return a;
    }
    if (!batch.isEmpty())
        rows(std::move(batch));
    result.reset();
    MariaDb::skipMoreResults(h);
    a.ok = true;
    return a;
}

}   // namespace StreamedRead
