/*
 * Starts a private MariaDB server for one test and tears it down again. In a fresh temporary
 * folder the constructor builds a data directory with mariadb-install-db and launches mariadbd on
 * a loopback port taken from freePort, with the strict sql_mode. It then pings through the socket
 * until the server answers, and over that socket, as the OS user, creates the 'strict' account.
 * Tests connect with port(), user() and password(). The destructor stops the process, and copying
 * is deleted because the object owns both the process and the folder.
 */
#pragma once
// A MariaDB server of the test's own whose global sql_mode is what some
// installations run with: ONLY_FULL_GROUP_BY and ANSI_QUOTES.  It lives in a
// temporary folder on a free loopback port, with an account for the tests,
// and is stopped (by its own process) when the object goes.
#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

class StrictServer {
public:
    // Passed verbatim as --sql-mode, so the server starts with exactly these two modes globally
    // and every session inherits them.
    static constexpr const char* kMode = "ONLY_FULL_GROUP_BY,ANSI_QUOTES";

    StrictServer()
    {
        // The temporary folder is made when the member is built, before this body runs; failing to
        // make it ends construction before any process starts.
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder for the server");
        m_port = freePort();
        const QString data = m_dir.filePath("data");
        // Root signs in by socket, so the OS user running the test administers the new data folder
        // without a password.
        run("mariadb-install-db",
            {"--no-defaults", "--datadir=" + data, "--user=" + osUser(), "--auth-root-authentication-method=socket",
                "--skip-test-db"});
        m_server.setProgram("mariadbd");
        m_server.setArguments({"--no-defaults", "--datadir=" + data, "--socket=" + socket(),
            "--port=" + QString::number(m_port), "--bind-address=127.0.0.1",
            "--pid-file=" + m_dir.filePath("mysqld.pid"), "--log-error=" + m_dir.filePath("error.log"),
            "--user=" + osUser(), "--character-set-server=utf8mb4", "--collation-server=utf8mb4_general_ci",
            "--skip-log-bin", "--innodb-buffer-pool-size=32M", QString("--sql-mode=") + kMode});
        m_server.start();
        if (!m_server.waitForStarted(10000))
            throw std::runtime_error("mariadbd did not start");
        // Waits at most 120 rounds of a ping of up to 5 s and a 250 ms pause; if the server never
        // answers, the loop just ends and the rootSql call below throws with the client's error.
        for (int i = 0; i < 120; ++i) {
            QProcess ping;
            ping.start("mariadb-admin", {"--no-defaults", "--socket=" + socket(), "-u" + osUser(), "ping"});
            ping.waitForFinished(5000);
            if (ping.exitCode() == 0)
                break;
            QThread::msleep(250);
        }
        rootSql("DELETE FROM mysql.global_priv WHERE User=''; FLUSH PRIVILEGES;"
                "CREATE USER 'strict'@'127.0.0.1' IDENTIFIED BY 'strict-pw';"
                "CREATE USER 'strict'@'localhost' IDENTIFIED BY 'strict-pw';"
                "GRANT ALL PRIVILEGES ON *.* TO 'strict'@'127.0.0.1';"
                "GRANT ALL PRIVILEGES ON *.* TO 'strict'@'localhost';"
                "SET GLOBAL log_bin_trust_function_creators=1;");
    }
    ~StrictServer()
    {
        m_server.terminate();
        // Gives the server 30 s to shut down on its own, then kills it and waits briefly so no
        // process outlives the temporary folder.
        if (!m_server.waitForFinished(30000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    StrictServer(const StrictServer&) = delete;
    StrictServer& operator=(const StrictServer&) = delete;

    int port() const { return m_port; }
    QString socket() const { return m_dir.filePath("mysqld.sock"); }
    static QString user() { return "strict"; }
    static QString password() { return "strict-pw"; }

private:
    // Falls back to root when USER is unset; the same name runs install-db, runs mariadbd and
    // signs in over the socket.
    static QString osUser() { return qEnvironmentVariable("USER", "root"); }
    static int freePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the kernel for any free port; getsockname below reads back the one it chose.
        a.sin_port = 0;
        socklen_t len = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("no free port");
        ::close(fd);
        return ntohs(a.sin_port);
    }
    static void run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        // Allows two minutes; a timeout or a non-zero exit throws with the program name and its
        // standard error.
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            throw std::runtime_error((program + ": " + QString::fromUtf8(p.readAllStandardError())).toStdString());
    }
    void rootSql(const QString& sql)
    {
        // The data folder's administrator is whoever runs the test, signed in
        // through the socket.
        run("mariadb", {"--no-defaults", "--socket=" + socket(), "-u" + osUser(), "-e", sql});
    }

    QTemporaryDir m_dir;
    int m_port = 0;
    QProcess m_server;
};
