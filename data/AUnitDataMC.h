#pragma once
// The data module: one per run, created after the main window.  It owns the
// database connection, the signed-in identity, the endpoints of the selected
// network profile and the helpers every window uses.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "data/Errors.h"
#include "data/Session.h"
#include "data/Settings.h"

class Dataset;
struct MariaDbLink;
struct st_mysql;

// One try of one statement on a given connection: the query, whether it
// succeeded, and whether a failure came after the statement may have reached
// the server's execution (a lost link then leaves its outcome unknown).  A
// statement run on the client handle itself reports its failure in error.
struct StatementAttempt {
    StatementAttempt() = default;
    explicit StatementAttempt(QSqlQuery q) : query(std::move(q)) { }

    QSqlQuery query;
    bool ok = false;
    bool mayHaveRun = false;
    QSqlError error;

    QSqlError failure() const { return error.type() != QSqlError::NoError ? error : query.lastError(); }
};
using StatementFn = std::function<StatementAttempt(const QSqlDatabase&)>;

// The client library's own handle of an open connection of the program's
// driver (or Qt's MySQL driver); null for any other connection.
st_mysql* mysqlHandle(const QSqlDatabase& db);

// One database server of a profile.  A profile's Server may name several,
// "host[:port],host[:port],..." (the port defaults to the profile's Port):
// the servers of one cluster, in the order the workstation tries them.
struct DbHost {
    QString name;
    int port = 0;
    QString text() const { return name + QLatin1Char(':') + QString::number(port); }
    bool operator==(const DbHost& o) const { return name == o.name && port == o.port; }
};
// The servers a profile's Server text names, in order; a host in brackets
// ("[::1]:3306") may hold colons.  Throws AppError on a port that is not one.
QList<DbHost> parseDbHosts(const QString& server, int defaultPort);

// The five parameter lines of one network profile.
struct TparamConnect {
    QStringList lines;   // User_Name=, Password=, Server=, Database=, Port=
    QString value(const QString& key) const;
};

class TDataMC : public QObject {
    Q_OBJECT
public:
    static QString connectionName() { return QStringLiteral("velmora"); }

    explicit TDataMC(const Settings& settings, QObject* parent = nullptr);
    ~TDataMC() override;   // DataModuleDestroy: closes the connection

    // Decodes both profiles, resets the identity, selects profile 0 and
    // connects.  A failed connection throws; the module stays usable.
    void DataModuleCreate();

    bool changeNET(int idNET);
    // Opens the connection: TLS with the server's certificate checked unless
    // the profile switches it off explicitly, the session's cipher checked,
    // LOCAL INFILE refused.  Failures throw connectDB's classified errors.
    // With several servers it takes the first of them, in order, that answers,
    // passes those checks and, where it is a node of a cluster, is a synced
    // member of the primary component: every workstation then writes through
    // the same node, whose locks hold for all of them.
    bool connectDB();
    bool connected() const;
    // The server the open link goes to (empty name while closed).
    DbHost currentHost() const;
    // What connectDB does, on any connection of the program's driver: opens
    // db on the first of hosts that qualifies and returns its index, or
    // throws connectDB's classified error (one for all the hosts).
    static int openWriter(QSqlDatabase& db, const QList<DbHost>& hosts, const MariaDbLink& link);
    // How a link of profile p is opened (TLS, CA, time-outs), as connectDB
    // opens it; throws connectDB's error when the CA file is missing.
    static MariaDbLink linkFor(const NetProfileSettings& p, const DbTimeouts& timeouts);
    void disconnectDB();

    // ---- the lost link
    // Reconnects a link that was lost (or closed) with the current profile.
    // A failed reconnection throws connectDB's classified error once for the
    // action; further statements of the same action (until control returns
    // to the event loop that ran it) throw it again as already reported, so
    // no second box appears.  While a transaction whose link was lost is
    // still open nothing reconnects: it throws.
    void ensureConnected();
    // Runs a statement on the program's connection.  A lost link outside a
    // transaction is reconnected and the statement run once more (a write
    // only when it cannot have run: its preparation failed); the lamp blinks
    // red, then green.  Inside a transaction nothing is retried: the
    // connection is closed (the server rolls the transaction back) and the
    // error is thrown.
    QSqlQuery runStatement(const StatementFn& attempt, bool write);
    bool inTransaction() const { return m_transaction; }

    // Used by Transaction only.
    void beginTransaction();
    void commitTransaction();
    void endTransaction();   // rolls back what was not committed

    const Settings& settings() const { return m_settings; }

    TparamConnect ConnectSRV[2];
    QString hostGlobal;
    QString FTPhost;
    int FTPport = 0;
    QString FTPuserName;
    QString FTPpassword;
    bool FTPtls = false;   // explicit FTP over TLS for the listings
    QString fileServerCaFile;   // extra CA for https:// and FTP over TLS
    int fileServerTimeoutSec = 60;   // a stalled file-server transfer fails after this

    // Signed-in identity.  The fields are the session's own, under the names
    // the windows know; setSession() replaces them all at once.
    Session session;
    int& userID = session.userID;
    int& areaID = session.areaID;
    QString& FIO = session.FIO;
    QString& LoginUser = session.LoginUser;
    // Replaces the identity; identityChanged() follows when it differs.
    void setSession(const Session& s);
    // The name of the signed-in area (read once per area when sign-in did not).
    QString areaName();

    // ---- shared helpers
    // Replaces the ORDER BY on the last line of the query's SQL and reopens it.
    void SortSQL(Dataset* SortQuery, const QString& NameFieldSQL);
    static QString my_ucfirst(const QString& inSTR);
    static QString generatePassword(int lengthPSWD);
    // Creates (one level) the named folder under the output base folder.
    bool DirectoryCreate(const QString& DirectoryName) const;
    QString outputFolder(const QString& DirectoryName) const;
    static bool ExistsFileServer(const Dataset* edu, const Dataset* getw, const QStringList& FileList);

    // Personal text is stored as Base64 of its UTF-8 bytes.
    static QString encode(const QString& text);
    static QString decode(const QVariant& stored);

    // Calculated display fields.
    // fioCalc := surname + " " + name (or nameP) + " " + patronymic, decoded.
    static void addFioCalc(Dataset* ds, const QString& calcName = QStringLiteral("fioCalc"));
    // surnameCalc, namePCalc or nameCalc, patronymicCalc, decoded.
    static void addNameCalcs(Dataset* ds, const QString& nameCalc = QStringLiteral("namePCalc"));
    static void addPhoneCalc(Dataset* ds);

    // The sql_mode every session of the program runs in.
    static const char* const kSessionSqlMode;

signals:
    // Connected (true) or disconnected (false): the main window shows its lamp.
    void connectionChanged(bool open);
    // Another user (or nobody) is signed in now: windows of the old identity must go.
    void identityChanged();

private:
    // Closes a link that was lost (lostCode: the failure that showed it).
    void dropLink(int lostCode);
    void startOutage(const DbError& e);
    void endOutageWhenIdle();
    [[noreturn]] void throwLost(const QSqlError& e);
    // linkFor with the settings' time-outs.
    MariaDbLink linkOptions(const NetProfileSettings& p) const;
    // A statement whose link timed out (or broke) may still run on the
    // server: it is stopped with KILL QUERY over a short second link.
    void stopOrphanedStatement();
    // After a move to a later server of the profile, an earlier one may be
    // back: looked for (at most every few seconds) before a transaction, and
    // taken again, so that all workstations write through one node again.
    void returnToEarlierServer();
    // The profile's link with short time-outs, for the second links above.
    std::optional<MariaDbLink> briefLink() const;
    // A second link of the program's account and database, closed after work.
    void withSideLink(const QString& role, const std::function<void(QSqlDatabase&)>& work);

    Settings m_settings;
    int m_profile = 0;
    QList<DbHost> m_hosts;   // the profile's servers, in the order tried
    int m_hostIndex = -1;   // the one the open link goes to
    unsigned long m_linkThreadId = 0;   // the server's id of the link's session
    QElapsedTimer m_lastEarlierLook;   // when earlier servers were last tried
    bool m_transaction = false;
    bool m_transactionLost = false;   // the link went while it was open
    std::optional<DbError> m_outage;   // reconnection failed in this action
    int m_outageLevel = 0;   // event loop level of that action
};

extern TDataMC* DataMC;
