/*
 * Implements the Qt SQL driver over the MariaDB client library. open() sets up a fresh handle with
 * time-outs, character set and allowed authentication, adds certificate checks when TLS is on, and
 * keeps the handle in m_mysql until close(). Results come from MariaDbResult through
 * createResult(), and transactions run as plain statements on the same handle. The MariaDb
 * namespace registers the driver once per process and hands out named connections. It also passes
 * link settings to a connection's driver and wraps the handle's errors and any leftover result
 * sets.
 */
#include "data/MariaDbDriver.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <mutex>
#include <mysql.h>

#include "data/MariaDbResult.h"

MariaDbDriver::MariaDbDriver(QObject* parent) : QSqlDriver(parent)
{ }

MariaDbDriver::~MariaDbDriver()
{
    // close() accepts a null handle, so destroying a driver that never opened only clears its
    // flags.
    close();
}

bool MariaDbDriver::open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
    const QString& connectOptions)
{
    // Reopening closes the previous handle first, so the old one is not lost when m_mysql is
    // replaced below.
    if (isOpen())
        close();
    // Both flags are reset so that any failure reported afterwards describes this attempt alone.
    m_refusedPlainServer = false;
    setOpenError(false);
    // An option string is refused outright rather than ignored; link settings come through
    // setLink().
    if (!connectOptions.isEmpty()) {
        setLastError(QSqlError(QStringLiteral("Unable to connect"),
            QStringLiteral("Параметры соединения задаются через MariaDb::setLink, а не строкой"),
            QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    MYSQL* h = mysql_init(nullptr);
    if (!h) {
        setLastError(QSqlError(QStringLiteral("Unable to connect"), QStringLiteral("Out of memory"),
            QSqlError::ConnectionError, QString::number(2008)));
        setOpenError(true);
        return false;
    }
    // mysql_options reads these through pointers to unsigned int, hence the typed locals.
    const unsigned connectSec = unsigned(m_link.connectTimeoutSec);
    const unsigned readSec = unsigned(m_link.readTimeoutSec);
    const unsigned writeSec = unsigned(m_link.writeTimeoutSec);
    const unsigned localInfile = 0;   // a server never gets a file of this machine
    // The && chain stops at the first option the library rejects, leaving set false so that the
    // handle is closed below.
    bool set = mysql_options(h, MYSQL_OPT_CONNECT_TIMEOUT, &connectSec) == 0
        && mysql_options(h, MYSQL_OPT_READ_TIMEOUT, &readSec) == 0
        && mysql_options(h, MYSQL_OPT_WRITE_TIMEOUT, &writeSec) == 0
        && mysql_options(h, MYSQL_OPT_LOCAL_INFILE, &localInfile) == 0
        && mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4") == 0
        && mysql_options(h, MARIADB_OPT_RESTRICTED_AUTH, MariaDb::allowedAuthPlugins(m_link.tls)) == 0;
    // Held for the rest of open() so that the pointer given to MYSQL_OPT_SSL_CA points at live
    // bytes through the connect call.
    const QByteArray ca = m_link.caFile.toLocal8Bit();
    if (m_link.tls) {
        // The chain to the CA and the host name in the certificate, both;
        // without TLS on offer the library refuses to go on in clear.
        const my_bool on = 1;
        set = set && mysql_options(h, MYSQL_OPT_SSL_CA, ca.constData()) == 0
            && mysql_options(h, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on) == 0
            && mysql_options(h, MYSQL_OPT_SSL_ENFORCE, &on) == 0;
    }
    // The library's error number goes into the native code, so a caller can see which option
    // failed.
    if (!set) {
        setLastError(QSqlError(QStringLiteral("Unable to connect"),
            QStringLiteral("Клиентская библиотека MariaDB не приняла параметры соединения"), QSqlError::ConnectionError,
            QString::number(mysql_errno(h))));
        mysql_close(h);
        setOpenError(true);
        return false;
    }
    // Named byte arrays keep their constData pointers valid during the connect. An empty host or
    // database is passed as null and a non-positive port as 0, so the library uses its defaults.
    const QByteArray hostText = host.toUtf8(), userText = user.toUtf8(), passwordText = password.toUtf8(),
                     dbText = db.toUtf8();
    // CLIENT_MULTI_RESULTS lets a procedure's extra result sets arrive; skipMoreResults drains
    // them. On failure, the flag is raised only when TLS is wanted, a greeting set some
    // capabilities, and those lack CLIENT_SSL.
    if (!mysql_real_connect(h, host.isEmpty() ? nullptr : hostText.constData(), userText.constData(),
            passwordText.constData(), db.isEmpty() ? nullptr : dbText.constData(), port > 0 ? unsigned(port) : 0,
            nullptr, CLIENT_MULTI_RESULTS)) {
        // The server's greeting arrived (its capabilities are known) without TLS.
        m_refusedPlainServer = m_link.tls && h->server_capabilities != 0 && !(h->server_capabilities & CLIENT_SSL);
        setLastError(MariaDb::error(h, QStringLiteral("Unable to connect"), QSqlError::ConnectionError));
        // The handle is freed here, so a failed open leaves m_mysql null.
        mysql_close(h);
        setOpenError(true);
        return false;
    }
    // m_mysql is set only after a successful connect; every other method tests it for null to know
    // whether the link is up.
    m_mysql = h;
    setOpen(true);
    return true;
}

void MariaDbDriver::close()
{
    if (m_mysql)
        mysql_close(m_mysql);
    m_mysql = nullptr;
    // A second close() (explicit, then from the destructor) finds no handle and an already-closed
    // state, so it only clears the open error.
    if (isOpen())
        setOpen(false);
    setOpenError(false);
}

QSqlResult* MariaDbDriver::createResult() const
{
    return new MariaDbResult(this);
}

bool MariaDbDriver::hasFeature(DriverFeature f) const
{
    switch (f) {
    // Transactions are reported only while connected, and only when the server's greeting
    // advertised CLIENT_TRANSACTIONS.
    case Transactions: return m_mysql && (m_mysql->server_capabilities & CLIENT_TRANSACTIONS);
    case QuerySize:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LastInsertId:
    case LowPrecisionNumbers: return true;
    // Named placeholders become positional ones in QSqlResult; a result's
    // further sets (a procedure's) are read and dropped.
    case NamedPlaceholders:
    case BatchOperations:
    case SimpleLocking:
    case EventNotifications:
    case FinishQuery:
    case MultipleResultSets:
    case CancelQuery: return false;
    }
    // Reached only for a feature value outside the listed enumerators.
    return false;
}

QVariant MariaDbDriver::handle() const
{
    return QVariant::fromValue(m_mysql);
}

// Runs fixed SQL that returns no rows; failures are tagged TransactionError, matching its three
// transaction callers.
bool MariaDbDriver::runOwnStatement(const char* sql, const QString& what)
{
    if (!m_mysql) {
        // On a closed link it reports native code 2006, which DbError::isLostLink counts as a lost
        // link.
        setLastError(QSqlError(what, QString(), QSqlError::ConnectionError, QString::number(2006)));
        return false;
    }
    if (mysql_real_query(m_mysql, sql, (unsigned long)qstrlen(sql)) != 0) {
        setLastError(MariaDb::error(m_mysql, what, QSqlError::TransactionError));
        return false;
    }
    return true;
}

bool MariaDbDriver::beginTransaction()
{
    return runOwnStatement("START TRANSACTION", QStringLiteral("Unable to begin transaction"));
}

bool MariaDbDriver::commitTransaction()
{
    return runOwnStatement("COMMIT", QStringLiteral("Unable to commit transaction"));
}

bool MariaDbDriver::rollbackTransaction()
{
    return runOwnStatement("ROLLBACK", QStringLiteral("Unable to rollback transaction"));
}

QStringList MariaDbDriver::tables(QSql::TableType type) const
{
    QStringList out;
    if (!m_mysql)
        return out;
    // SHOW FULL TABLES gives the name in its first column and the type in its second; only the
    // type VIEW marks a view, and any other value counts as a table.
    QSqlQuery q(createResult());
    if (!q.exec(QStringLiteral("SHOW FULL TABLES")))
        return out;
    while (q.next()) {
        const bool view = q.value(1).toString() == QLatin1String("VIEW");
        // For example, Tables|Views keeps every row, while Tables alone drops the rows of type
        // VIEW.
        if ((view && (type & QSql::Views)) || (!view && (type & QSql::Tables)))
            out << q.value(0).toString();
    }
    return out;
}

QSqlRecord MariaDbDriver::record(const QString& tableName) const
{
    if (!m_mysql)
        return {};
    QSqlQuery q(createResult());
    // LIMIT 0 returns no rows but still reports the columns, so the record holds the table's
    // fields.
    q.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(escapeIdentifier(tableName, TableName)));
    return q.record();
}

// Always quoted, whatever the name looks like: a name that merely starts and
// ends with a backquote is a name of its own (`x` names the table ```x```),
// and passing it on as it stands would reach another table or let its inner
// backquotes end the quoting.
QString MariaDbDriver::escapeIdentifier(const QString& identifier, IdentifierType) const
{
    // For example, order`s becomes `order``s`; doubling the inner backquotes keeps them inside the
    // quoting.
    QString out = identifier;
    out.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + out + QLatin1Char('`');
}

QString MariaDbDriver::formatValue(const QSqlField& field, bool trimStrings) const
{
    // Null values and a closed link fall back to Qt's generic formatting, since the library
    // escaping needs a live handle.
    if (field.isNull() || !m_mysql)
        return QSqlDriver::formatValue(field, trimStrings);
    const int type = field.metaType().id();
    if (type != QMetaType::QString && type != QMetaType::QByteArray)
        return QSqlDriver::formatValue(field, trimStrings);
    // The library's escaping, which knows the link's character set and backslashes.
    QByteArray in = type == QMetaType::QString ? field.value().toString().toUtf8() : field.value().toByteArray();
    if (trimStrings && type == QMetaType::QString)
        in = in.trimmed();
    // In the worst case every byte needs escaping, which doubles the size, plus one byte for the
    // terminating zero the library writes.
    QByteArray out(in.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long n = mysql_real_escape_string(m_mysql, out.data(), in.constData(), (unsigned long)in.size());
    // The returned count leaves out the terminator, so the buffer is cut to exactly the escaped
    // text.
    out.resize(qsizetype(n));
    return QLatin1Char('\'') + QString::fromUtf8(out) + QLatin1Char('\'');
}

namespace MariaDb {

const char* allowedAuthPlugins(bool tls)
{
    return tls ? "mysql_native_password,client_ed25519,caching_sha2_password"
               : "mysql_native_password,client_ed25519";
}

QString driverName()
{
    return QStringLiteral("VELMORA_MARIADB");
}

QSqlDatabase addDatabase(const QString& connectionName)
{
    // call_once runs the library initialisation and the driver registration once per process, even
    // across threads; Qt's registry then owns the creator.
    static std::once_flag registered;
    std::call_once(registered, [] {
        mysql_library_init(0, nullptr, nullptr);
        QSqlDatabase::registerSqlDriver(driverName(), new QSqlDriverCreator<MariaDbDriver>);
    });
    // An existing connection is returned without being opened, so repeated calls give the same
    // connection.
    if (QSqlDatabase::contains(connectionName))
        return QSqlDatabase::database(connectionName, false);
    return QSqlDatabase::addDatabase(driverName(), connectionName);
}

void setLink(const QSqlDatabase& db, const MariaDbLink& link)
{
    // For a connection of another driver the cast yields null and nothing is set.
    if (auto* d = qobject_cast<MariaDbDriver*>(db.driver()))
        d->setLink(link);
}

bool refusedPlainServer(const QSqlDatabase& db)
{
    auto* d = qobject_cast<MariaDbDriver*>(db.driver());
    // A connection of another driver answers false.
    return d && d->refusedPlainServer();
}

QSqlError error(MYSQL* h, const QString& what, QSqlError::ErrorType type)
{
    // The library's message and number become the driver text and native code that DbError::from
    // reads.
    return QSqlError(what, QString::fromUtf8(mysql_error(h)), type, QString::number(mysql_errno(h)));
}

// mysql_next_result returns 0 when another result follows, -1 when none remain and a positive
// value on error. Each following set is fetched unbuffered and freed, so the link will accept the
// next statement.
bool skipMoreResults(MYSQL* h)
{
    while (mysql_more_results(h)) {
        const int next = mysql_next_result(h);
        if (next > 0)
            return false;
        if (next < 0)
            break;
        if (MYSQL_RES* r = mysql_use_result(h))
            mysql_free_result(r);
    }
    return true;
}

}   // namespace MariaDb
