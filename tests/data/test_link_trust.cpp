// What the database link never gives away: the password to a server that asks
// for it in clear text (tests/data/mysql_standin.py plays that server), the
// values of an earlier run to a statement run again, another table to a name
// that looks quoted; and a transaction that cannot end cleanly ends its link
// instead of leaving the session in a transaction nobody commits.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "TestDb.h"
#include "TestSupport.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/MariaDbDriver.h"
#include "data/Settings.h"
#include "data/StreamedRead.h"
#include "data/Transaction.h"
#include "tests/net/SmtpTestServer.h"

namespace {

// A running tests/data/mysql_standin.py.
class Standin {
public:
    explicit Standin(const QStringList& args)
    {
        m_port = smtptest::startAndReadPort(m_process, smtptest::python(),
            QStringList {smtptest::sourceDir() + QStringLiteral("/tests/data/mysql_standin.py"),
                QStringLiteral("--port"), QStringLiteral("0")}
                + args);
    }
    ~Standin() { smtptest::stop(m_process); }
    Standin(const Standin&) = delete;
    Standin& operator=(const Standin&) = delete;
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

QString b64(int n)
{
    return QString::fromLatin1(QString::number(n).toUtf8().toBase64());
}

int execNote(const QString& note)
{
    Dataset q;
    q.setSqlText(QStringLiteral("INSERT INTO `marks` (`note`) VALUES (:note)"));
    q.setParam(QStringLiteral("note"), note);
    return q.exec();
}

class LinkTrustTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDb(QStringLiteral("CREATE TABLE `marks` (`id` INT AUTO_INCREMENT PRIMARY KEY, `note` VARCHAR(40));\n"
                                       "CREATE TABLE `odd` (`plain` INT);\n"
                                       "CREATE TABLE ```odd``` (`quoted` INT)"));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override { db->exec(QStringLiteral("DELETE FROM `marks`")); }
    void TearDown() override
    {
        delete DataMC;
        DataMC = nullptr;
    }
    static QSqlDatabase ours() { return QSqlDatabase::database(TDataMC::connectionName(), false); }
    static int marks(const QString& note) { return db->count(QStringLiteral("`marks` WHERE `note`='%1'").arg(note)); }

    static TestDb* db;
};
TestDb* LinkTrustTest::db = nullptr;

}   // namespace

TEST(LinkAuthentication, AServerAskingForThePasswordInAFormItCanReadGetsNothing)
{
    const QByteArray password = "Bait-Password-4711";
    struct Case {
        const char* plugin;
        bool inGreeting;
    };
    // caching_sha2_password's full authentication would have the client
    // fetch the server's public key, which anyone on a plain link replaces.
    const Case cases[] = {{"mysql_clear_password", false}, {"dialog", false}, {"mysql_clear_password", true},
        {"caching_sha2_password", false}};
    const QString name = QStringLiteral("clear_text_probe");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plugin) + (c.inGreeting ? " named in the greeting" : " asked for by a switch"));
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("received.bin"));
        QStringList args {QStringLiteral("--mode"), QStringLiteral("ask-auth=") + QLatin1String(c.plugin),
            QStringLiteral("--log"), log};
        if (c.inGreeting)
            args << QStringLiteral("--in-greeting");
        Standin server(args);
        {
            QSqlDatabase link = MariaDb::addDatabase(name);
            MariaDbLink options;
            options.tls = false;   // as on a profile that switched TLS off: nothing hides the password
            options.connectTimeoutSec = options.readTimeoutSec = options.writeTimeoutSec = 5;
            MariaDb::setLink(link, options);
            link.setHostName(QStringLiteral("127.0.0.1"));
            link.setPort(server.port());
            link.setUserName(QStringLiteral("velmora"));
            link.setPassword(QString::fromLatin1(password));
            link.setDatabaseName(QStringLiteral("velmora"));
            EXPECT_FALSE(link.open());
            // The client refused the method; the server never had to deny anything.
            EXPECT_NE(link.lastError().nativeErrorCode(), QStringLiteral("1045")) << link.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(name);
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray received = f.readAll();
        // Asked after the greeting, the client had answered it (a scramble, not the password).
        if (!c.inGreeting) {
            EXPECT_TRUE(received.contains("velmora"));
        }
        EXPECT_FALSE(received.contains(password));
    }
}

TEST_F(LinkTrustTest, AStatementRunAgainWithAnotherCountOfValuesIsRefused)
{
    db->startDataModule();
    QSqlQuery q(ours());
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT CONCAT('<', ?, '>')")));
    q.bindValue(0, QString(4000, QLatin1Char('x')));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().size(), 4002);
    // A value beyond the statement's one place: the run must not take the
    // earlier run's value from storage that is gone.
    q.bindValue(1, 7);
    EXPECT_FALSE(q.exec());
    EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("2031")) << q.lastError().text().toStdString();

    QSqlQuery two(ours());
    ASSERT_TRUE(two.prepare(QStringLiteral("SELECT ? + ?")));
    two.bindValue(0, 1);
    EXPECT_FALSE(two.exec());
    EXPECT_EQ(two.lastError().nativeErrorCode(), QStringLiteral("2031"));
}

TEST_F(LinkTrustTest, ANameIsAlwaysQuotedAsItStands)
{
    db->startDataModule();
    const QSqlDriver* driver = ours().driver();
    EXPECT_EQ(driver->escapeIdentifier(QStringLiteral("`odd`"), QSqlDriver::TableName), QStringLiteral("```odd```"));
    EXPECT_EQ(driver->escapeIdentifier(QStringLiteral("a`b"), QSqlDriver::FieldName), QStringLiteral("`a``b`"));
    // The table whose name has the backquotes, not the one without them.
    const QSqlRecord r = ours().record(QStringLiteral("`odd`"));
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.fieldName(0), QStringLiteral("quoted"));
}

TEST_F(LinkTrustTest, ALinkThatCannotReturnToAutocommitIsEndedAndTheNextWriteIsStored)
{
    // The stand-in passes everything to the test server but answers the
    // return to autocommit with an error of its own, the session staying.
    Standin proxy({QStringLiteral("--mode"), QStringLiteral("refuse-autocommit"), QStringLiteral("--upstream"),
        QString::number(TestDb::port())});
    Settings s = db->settings();
    s.profile[0].port = b64(proxy.port());
    s.profile[0].unsafeNoTls = true;
    s.profile[0].caFile.clear();
    DataMC = new TDataMC(s);
    DataMC->DataModuleCreate();
    ASSERT_TRUE(DataMC->connected());
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        const QString inside = commit ? QStringLiteral("kept") : QStringLiteral("dropped");
        const QString after = commit ? QStringLiteral("after-commit") : QStringLiteral("after-rollback");
        {
            Transaction t;
            EXPECT_EQ(execNote(inside), 1);
            if (commit)
                t.commit();
        }
        EXPECT_FALSE(DataMC->connected());
        EXPECT_FALSE(DataMC->inTransaction());
        // A new link, in autocommit: another session sees the row at once.
        EXPECT_EQ(execNote(after), 1);
        EXPECT_EQ(marks(after), 1);
        EXPECT_EQ(marks(inside), commit ? 1 : 0);
    }
}

TEST_F(LinkTrustTest, ATransactionWhoseRollbackMeetsItsLinkGoneEndsWithoutThrowing)
{
    db->startDataModule();
    QVector<QVector<QVariant>> rows;
    QStringList fields;
    StreamedRead::Stream read;
    // The read's owner takes the rest of its rows when the link is wanted, as a list does.
    read.onSettle = [&] {
        while (read.fetch(rows, 10000)) {
        }
    };
    {
        Transaction t;
        EXPECT_EQ(execNote(QStringLiteral("undone")), 1);
        Dataset id;
        id.setSqlText(QStringLiteral("SELECT CONNECTION_ID()"));
        id.open();
        const int session = id.value(0, 0).toInt();
        // More rows than the sockets hold, so the server is still sending when the session goes.
        ASSERT_TRUE(read.start(ours(), QStringLiteral("SELECT `seq` FROM seq_1_to_5000000"), 0, fields).ok);
        db->exec(QStringLiteral("KILL %1").arg(session));
    }   // the rollback settles the read first, which meets the lost link
    EXPECT_FALSE(DataMC->inTransaction());
    EXPECT_FALSE(DataMC->connected());
    EXPECT_LT(rows.size(), 5000000);
    EXPECT_EQ(marks(QStringLiteral("undone")), 0);
    // The next unit of work starts on a new link.
    Transaction::run([] { execNote(QStringLiteral("next")); });
    EXPECT_EQ(marks(QStringLiteral("next")), 1);
}
