/*
 * Runs a private MariaDB server for the tests. The constructor initializes a data folder inside
 * its own temporary directory and picks a loopback port. It then starts mariadbd detached and
 * creates a password account for the program. start, stop, pause and resume act on the server only
 * through signals to its pid. rootSql feeds SQL to the mariadb client over the server's socket,
 * logged in as the OS user. createSchemaDatabase, settings and writeConfig build on these to give
 * the program a database and a configuration that point at this server.
 */
#include "ScratchServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QThread>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>

#include "TestSupport.h"
#include "data/Settings.h"

namespace {

// Every failure is raised as a runtime_error with a common prefix.
[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(("scratch server: " + what).toStdString());
}

// The port chosen was taken by another process before the server bound it.
struct PortTaken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The client connects as the OS user over the socket. If the uid has no passwd entry, "root" is
// used.
QString osUser()
{
    const passwd* pw = ::getpwuid(::getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("root");
}

// Settings fields hold Base64 of UTF-8 text, so "80" becomes "ODA=".
QString b64(const QString& s)
{
    return QString::fromLatin1(s.toUtf8().toBase64());
}

}   // namespace

ScratchServer::ScratchServer(const QStringList& serverOptions) : m_options(serverOptions)
{
    if (!m_dir.isValid())
        fail(QStringLiteral("no temporary folder"));
    // The password is 20 lowercase letters, so it goes into the SQL string literal without
    // escaping.
    for (int i = 0; i < 20; ++i)
        m_password += QChar(u'a' + QRandomGenerator::system()->bounded(26));
    // A starting server removes every "#sql*" file it finds in its temporary
    // folder as left from a crash: in a shared /tmp those are the live
    // temporary tables of the other servers of the run.  Each server here has
    // a folder of its own.
    if (!QDir().mkpath(m_dir.filePath(QStringLiteral("tmp"))))
        fail(QStringLiteral("cannot make the server's temporary folder"));
    QProcess install;
    // Merged channels put both of the installer's outputs into the failure message.
    install.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), m_dir.filePath(QStringLiteral("tmp")));
    install.setProcessEnvironment(env);
    install.start(QStringLiteral("mariadb-install-db"),
        {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + m_dir.filePath(QStringLiteral("data")),
            QStringLiteral("--user=") + osUser(), QStringLiteral("--auth-root-authentication-method=socket"),
            QStringLiteral("--skip-test-db")});
    if (!install.waitForFinished(120000) || install.exitCode() != 0)
        fail(QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(install.readAll()));
    // A free port is only free until someone binds it: another program may
    // take it between the asking and the server's start; then another one.
    for (int attempt = 1;; ++attempt) {
        m_port = freeLoopbackPort();
        try {
            start();
            break;
        } catch (const PortTaken&) {
            // Only a fifth PortTaken gets through. Any other failure leaves at once.
            if (attempt == 5)
                throw;
        }
    }
    // Anonymous accounts would shadow the test account from localhost.  The
    // password goes in on standard input.
    rootSql(QStringLiteral("DELETE FROM mysql.global_priv WHERE User=''; FLUSH PRIVILEGES;"
                           "CREATE USER 'velmora'@'localhost' IDENTIFIED BY '%1';"
                           "CREATE USER 'velmora'@'127.0.0.1' IDENTIFIED BY '%1';"
                           "SET GLOBAL log_bin_trust_function_creators=1;")
                .arg(m_password));
}

ScratchServer::~ScratchServer()
{
    // A paused server cannot act on SIGTERM, so it is continued first. If stop() throws, the
    // server is still up and is killed.
    if (m_pid > 0) {
        ::kill(pid_t(m_pid), SIGCONT);
        try {
            stop();
        } catch (const std::exception&) {
            ::kill(pid_t(m_pid), SIGKILL);
        }
    }
}

void ScratchServer::start()
{
    // Calling this while a server runs does nothing.
    if (m_pid > 0)
        return;
    const QString pidFile = m_dir.filePath(QStringLiteral("mariadbd.pid"));
    // A stale pid file is removed first.
    QFile::remove(pidFile);
    const QString logPath = m_dir.filePath(QStringLiteral("error.log"));
    // The log's size before the start, 0 when there is none, so only this start's lines are read
    // on failure.
    const qint64 logBefore = QFileInfo(logPath).size();
    qint64 pid = 0;
    // Started detached, the server outlives the QProcess call, and its pid is kept for the
    // signals.
    const bool started = QProcess::startDetached(QStringLiteral("mariadbd"),
        QStringList {QStringLiteral("--no-defaults"),
            QStringLiteral("--datadir=") + m_dir.filePath(QStringLiteral("data")),
            QStringLiteral("--socket=") + m_dir.filePath(QStringLiteral("mysqld.sock")),
            QStringLiteral("--port=%1").arg(m_port), QStringLiteral("--bind-address=127.0.0.1"),
            QStringLiteral("--pid-file=") + pidFile,
            QStringLiteral("--tmpdir=") + m_dir.filePath(QStringLiteral("tmp")),
            QStringLiteral("--log-error=") + logPath,
            QStringLiteral("--user=") + osUser(), QStringLiteral("--skip-log-bin"),
            QStringLiteral("--skip-name-resolve"), QStringLiteral("--character-set-server=utf8mb4"),
            QStringLiteral("--collation-server=utf8mb4_general_ci"), QStringLiteral("--innodb-buffer-pool-size=16M"),
            QStringLiteral("--innodb-log-file-size=8M")}
            + m_options,
        QString(), &pid);
    if (!started)
        fail(QStringLiteral("mariadbd did not start"));
    m_pid = pid;
    // Pings up to 600 times, 100 ms apart. It stops early once signal 0 shows the process has
    // gone.
    for (int i = 0; i < 600; ++i) {
        QProcess ping;
        ping.start(QStringLiteral("mariadb-admin"),
            {QStringLiteral("--no-defaults"),
                QStringLiteral("--socket=") + m_dir.filePath(QStringLiteral("mysqld.sock")),
                QStringLiteral("-u") + osUser(), QStringLiteral("ping")});
        ping.waitForFinished(10000);
        if (ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0)
            return;
        if (::kill(pid_t(m_pid), 0) != 0)
            break;
        QThread::msleep(100);
    }
    const bool died = ::kill(pid_t(m_pid), 0) != 0;
    // A dead server's pid is cleared so that a later start() starts it again.
    if (died)
        m_pid = 0;
    QFile log(logPath);
    log.open(QIODevice::ReadOnly);
    log.seek(logBefore);
    const QString said = QString::fromLocal8Bit(log.readAll().right(2000));
    // Only a server that died with this message counts as PortTaken, which makes the constructor
    // try another port.
    if (died && said.contains(QStringLiteral("Address already in use")))
        throw PortTaken("scratch server: port taken");
    fail(QStringLiteral("mariadbd did not answer: ") + said);
}

void ScratchServer::stop()
{
    if (m_pid <= 0)
        return;
    ::kill(pid_t(m_pid), SIGCONT);
    ::kill(pid_t(m_pid), SIGTERM);
    // Started detached: not our child, so wait for it to go away.
    for (int i = 0; i < 600 && ::kill(pid_t(m_pid), 0) == 0; ++i)
        QThread::msleep(100);
    // Waiting ends after 600 checks, 100 ms apart, about 60 s.
    if (::kill(pid_t(m_pid), 0) == 0)
        fail(QStringLiteral("mariadbd did not stop"));
    m_pid = 0;
}

void ScratchServer::pause()
{
    if (m_pid <= 0)
        return;
    ::kill(pid_t(m_pid), SIGSTOP);
    // The stop reaches each thread on its own: wait until none runs.
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(m_pid));
    for (int i = 0; i < 500; ++i) {
        bool allStopped = true;
        for (const QString& t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks.filePath(t + QStringLiteral("/stat")));
            // A thread that ended between the listing and the read is skipped.
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const int close = line.lastIndexOf(')');
            // The thread's name in stat is in parentheses and may itself hold ')', so the state
            // letter is taken two characters after the last ')'. 'T' is stopped and 't' is stopped
            // under tracing.
            const char state = close >= 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
            if (state != 'T' && state != 't')
                allStopped = false;
        }
        if (allStopped)
            return;
        QThread::msleep(10);
    }
    // Reached after 500 rounds 10 ms apart, about 5 s.
    fail(QStringLiteral("mariadbd did not stop on SIGSTOP"));
}

void ScratchServer::resume()
{
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGCONT);
}

void ScratchServer::rootSql(const QString& sql) const
{
    QProcess p;
    p.start(QStringLiteral("mariadb"),
        {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_dir.filePath(QStringLiteral("mysqld.sock")),
            QStringLiteral("-u") + osUser(), QStringLiteral("--default-character-set=utf8mb4")});
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        fail(QStringLiteral("SQL failed: ") + QString::fromLocal8Bit(p.readAllStandardError()));
}

void ScratchServer::createSchemaDatabase(const QString& name) const
{
    QFile schema(QStringLiteral(VELMORA_SOURCE_DIR "/db/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read db/schema.sql"));
    // The schema text follows USE, so its statements create tables in the new database.
    rootSql(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;"
                           "GRANT ALL PRIVILEGES ON `%1`.* TO 'velmora'@'localhost', 'velmora'@'127.0.0.1';"
                           "USE `%1`;\n")
                .arg(name)
        + QString::fromUtf8(schema.readAll()));
}

Settings ScratchServer::settings(const QString& database) const
{
    Settings s;
    // Every profile gets the same connection values.
    for (NetProfileSettings& p : s.profile) {
        p.userName = b64(user());
        p.password = b64(password());
        p.server = b64(QStringLiteral("127.0.0.1"));
        p.database = b64(database);
        p.port = b64(QString::number(m_port));
        p.httpHost = b64(QStringLiteral("127.0.0.1"));
        p.httpPort = b64(QStringLiteral("80"));
        p.ftpHost = b64(QStringLiteral("127.0.0.1"));
        p.ftpPort = b64(QStringLiteral("21"));
        p.unsafeNoTls = true;
    }
    // Output files go under the server's own temporary directory.
    s.outputBase = m_dir.filePath(QStringLiteral("out"));
    return s;
}

QString ScratchServer::writeConfig(const QString& database) const
{
    // There is one file per database, for example "velmora-x.ini".
    const QString path = m_dir.filePath(QStringLiteral("velmora-%1.ini").arg(database));
    writeSettingsFile(settings(database), path);
    return path;
}

ScratchServer& ScratchServer::shared()
{
    // Built on first use and shared by the whole test program until it exits.
    static ScratchServer server;
    return server;
}

void ScratchServer::ensureAnswering()
{
    // A running server may be paused, so it is resumed either way.
    if (!running())
        start();
    resume();
}
