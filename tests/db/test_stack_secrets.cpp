// The local stack keeps its secrets: its files are its owner's alone, the
// database account reaches only the workstation's and the tests' databases,
// and no password stands on a command line that every user can read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include "TestDb.h"

namespace {

// The stack's folder, found through the settings file it wrote.
QString stackFolder()
{
    const QString config = qEnvironmentVariable("VELMORA_CONFIG");
    return config.isEmpty() ? QString() : QFileInfo(config).absolutePath();
}

int mode(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

TEST(StackSecrets, FilesAreTheOwnersAlone)
{
    const QString run = stackFolder();
    ASSERT_FALSE(run.isEmpty()) << "VELMORA_CONFIG does not name the stack's settings";
    for (const char* name : {"db.secret", "smtp.secret", "ftp.secret", "velmora.ini", "stack.env",
             "mysql-tls/server-key.pem", "mysql-tls/ca-key.pem", "."}) {
        SCOPED_TRACE(name);
        const QString path = QDir(run).filePath(QString::fromLatin1(name));
        if (!QFileInfo::exists(path) && QString(name) == "smtp.secret")
            continue;   // a stack without the mail server
        const int m = mode(path);
        ASSERT_GE(m, 0) << "missing";
        EXPECT_EQ(m & 077, 0) << "mode " << QString::number(m, 8).toStdString();
    }
    EXPECT_EQ(mode(TestDb::clientOptionFile()), 0600);
}

TEST(StackSecrets, TheAccountReachesOnlyItsOwnDatabases)
{
    TestDb db;
    QSqlQuery q(db.db());
    ASSERT_TRUE(q.exec("SHOW GRANTS FOR CURRENT_USER()"));
    QStringList grants;
    while (q.next())
        grants << q.value(0).toString();
    for (const QString& g : grants) {
        EXPECT_FALSE(g.contains("WITH GRANT OPTION")) << g.toStdString();
        if (g.contains(" ON *.* ")) {
            EXPECT_TRUE(g.startsWith("GRANT USAGE ON *.*")) << g.toStdString();
        }
    }
    // The tests' own databases are its; the server's and any other are not.
    EXPECT_FALSE(q.exec("SELECT COUNT(*) FROM mysql.user"));
    EXPECT_FALSE(q.exec(QStringLiteral("CREATE DATABASE `outsider_%1`").arg(::getpid())));
    EXPECT_EQ(q.lastError().nativeErrorCode(), "1044");
}

TEST(StackSecrets, NoPasswordOnACommandLine)
{
    // The stack's servers read their passwords from files; none stands on
    // a command line, which every user of the machine can read.
    const QDir run(stackFolder());
    QList<QByteArray> secrets;
    for (const char* name : {"db.secret", "smtp.secret", "ftp.secret"}) {
        QFile f(run.filePath(QString::fromLatin1(name)));
        if (f.open(QIODevice::ReadOnly))
            secrets << f.readAll().trimmed();
    }
    ASSERT_FALSE(secrets.isEmpty());
    int servers = 0;
    for (const QString& pidFile : run.entryList({QStringLiteral("*.pid")}, QDir::Files)) {
        QFile pid(run.filePath(pidFile));
        if (!pid.open(QIODevice::ReadOnly))
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid.readAll().trimmed())));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;   // not running
        ++servers;
        const QByteArray args = cmdline.readAll();
        for (const QByteArray& secret : secrets)
            EXPECT_FALSE(args.contains(secret)) << pidFile.toStdString() << ": a password on the command line";
    }
    EXPECT_GT(servers, 0) << "no server of the stack is running";
}

}   // namespace
