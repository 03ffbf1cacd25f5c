#pragma once
// A MariaDB server of a test's own, in a temporary data folder on a free
// loopback port, for what the shared test server must not go through: being
// stopped, restarted or frozen, and serving without TLS.  It is real
// (mariadbd from the distribution); the account `velmora` has a random
// password and every privilege on the databases made through rootSql().
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct Settings;

class ScratchServer {
public:
    // Installs the data folder and starts the server; serverOptions are more
    // options of mariadbd (a TLS certificate, say).
    explicit ScratchServer(const QStringList& serverOptions = {});
    ~ScratchServer();
    ScratchServer(const ScratchServer&) = delete;
    ScratchServer& operator=(const ScratchServer&) = delete;

    int port() const { return m_port; }
    QString user() const { return QStringLiteral("velmora"); }
    QString password() const { return m_password; }

    void start();   // waits until it answers
    void stop();   // a clean shutdown: every session ends
    void pause();   // SIGSTOP: connections stay open, nothing answers
    void resume();   // SIGCONT
    bool running() const { return m_pid > 0; }

    // Statements as the server's administrator, through its socket.
    void rootSql(const QString& sql) const;
    // A database with db/schema.sql, reachable by the account.
    void createSchemaDatabase(const QString& name) const;

    // Settings whose profiles point at `database` here.  No TLS: this server
    // offers none, so the profiles say so explicitly.
    Settings settings(const QString& database) const;
    // Those settings in a file, as the program reads them at start.
    QString writeConfig(const QString& database) const;

    // The one server of the test program, made on first use.
    static ScratchServer& shared();
    // Running and not frozen, whatever the last test left it as.
    void ensureAnswering();

private:
    QTemporaryDir m_dir;
    int m_port = 0;
    qint64 m_pid = 0;
    QString m_password;
    QStringList m_options;
};
