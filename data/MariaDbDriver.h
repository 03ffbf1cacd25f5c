#pragma once
// The program's own Qt SQL driver over the MariaDB client library.  Qt's MySQL
// driver checks that the server's certificate chains to the CA but never that
// it names the server, and has no option for it; this one opens the link with
// the library's server-certificate check on (chain and host name), the
// time-outs, LOAD DATA LOCAL INFILE off and only authentication methods that
// never send the password readable.  Statements run on the same
// handle: text ones over the text protocol, prepared ones through the
// library's prepared statements with their parameters bound, never written
// into the text.  Values come back typed as Qt's MySQL driver types them
// (data/MariaDbValues.h), so QSqlQuery, Dataset and Transaction work on it
// unchanged; errors carry the server's or library's number as
// QSqlError::nativeErrorCode.
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QString>

struct st_mysql;

// How a link is opened.
struct MariaDbLink {
    // With TLS the server's certificate must chain to caFile and name the
    // host the link was opened to; a server without TLS is refused.
    // Without it nothing is encrypted (a profile must ask for that).
    bool tls = true;
    QString caFile;
    int connectTimeoutSec = 10;
    int readTimeoutSec = 30;
    int writeTimeoutSec = 30;
};

class MariaDbDriver : public QSqlDriver {
    Q_OBJECT
public:
    explicit MariaDbDriver(QObject* parent = nullptr);
    ~MariaDbDriver() override;

    void setLink(const MariaDbLink& link) { m_link = link; }
    // The last open() failed because the server offers no TLS while the link wants it.
    bool refusedPlainServer() const { return m_refusedPlainServer; }

    // connectOptions must be empty: the link is described by setLink().
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
        const QString& connectOptions) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool hasFeature(DriverFeature f) const override;
    QVariant handle() const override;   // the library's MYSQL*, null when closed
    st_mysql* mysql() const { return m_mysql; }

    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString& tableName) const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;
    QString formatValue(const QSqlField& field, bool trimStrings) const override;

private:
    bool runOwnStatement(const char* sql, const QString& what);

    st_mysql* m_mysql = nullptr;
    MariaDbLink m_link;
    bool m_refusedPlainServer = false;
};

namespace MariaDb {

// The authentication methods a server may ask of a link, with or without
// TLS.  The clear-text ones (mysql_clear_password, dialog) are never
// offered, so neither a server nor anyone between it and a link without TLS
// can have the password handed over readable.  caching_sha2_password is
// offered over TLS only: without it, its full authentication sends the
// password encrypted with a public key the server hands over, which anyone
// on the way can replace with his own.
const char* allowedAuthPlugins(bool tls);

// The name the driver is registered under.
QString driverName();
// The named connection on this driver (made on first use, then the same one).
QSqlDatabase addDatabase(const QString& connectionName);
// How the next open() of db connects; db must be a connection of this driver.
void setLink(const QSqlDatabase& db, const MariaDbLink& link);
// Whether db's last open() failed on a server that offers no TLS.
bool refusedPlainServer(const QSqlDatabase& db);

// The handle's last error, as the driver reports errors.
QSqlError error(st_mysql* h, const QString& what, QSqlError::ErrorType type);
// Reads and drops the results after the current one (a procedure's status),
// so the link is ready for the next statement; false when one failed (the
// handle's error says why).
bool skipMoreResults(st_mysql* h);

}   // namespace MariaDb
