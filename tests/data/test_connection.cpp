// The database link under faults, caused for real: a session killed from a
// second connection, a server stopped, restarted or frozen (a test's own
// server), an idle time-out; and the encrypted link: the shared test server
// with its CA and with another CA, a server without TLS.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "DialogRecorder.h"
#include "ScratchServer.h"
#include "TestDb.h"
#include "TestSupport.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/Settings.h"
#include "data/Transaction.h"

namespace {

// The start of the box text shown when the server cannot be reached. Tests compare only this
// prefix, because the driver's own message follows after the blank line.
const char* const kNotAccessible = "DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n";

// Reads through a Dataset, so the statement uses the data module's link, including any reconnect
// it makes. An empty result gives an invalid QVariant instead of throwing; a failed read throws
// out of open().
QVariant scalar(const QString& sql)
{
    Dataset q;
    q.setSqlText(sql);
    q.open();
    return q.recordCount() ? q.value(0, 0) : QVariant();
}

// Returns what Dataset::exec returns; the tests expect 1 for one inserted row. The :note parameter
// is bound only when note is not a null QString. So statements without a parameter are run by
// leaving note out, while an empty but non-null string is still bound.
int execNote(const QString& sql, const QString& note = QString())
{
    Dataset q;
    q.setSqlText(sql);
    if (!note.isNull())
        q.setParam(QStringLiteral("note"), note);
    return q.exec();
}

// What the lamp of the main window shows, in order.
struct Lamp {
    // Every connectionChanged value in the order it was emitted. One drop followed by one
    // reconnect reads {false, true}; a link that stays down reads {false}.
    QList<bool> states;
    // Kept so the destructor can disconnect. The lambda captures this, so a signal after the Lamp
    // is gone would otherwise write into a destroyed object.
    QMetaObject::Connection c;
    // Connects to whichever module DataMC points at now. That is why tests that replace DataMC
    // build their Lamp only after the new TDataMC.
    Lamp()
    {
        c = QObject::connect(DataMC, &TDataMC::connectionChanged, [this](bool open) { states << open; });
    }
    ~Lamp() { QObject::disconnect(c); }
};

// One TestDb with a marks table serves the whole suite; each test empties the table, starts the
// data module and signs in again.
class LinkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDb(
            QStringLiteral("CREATE TABLE `marks` (`id` INT AUTO_INCREMENT PRIMARY KEY, `note` VARCHAR(200))"));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        // Rows are cleared before the module starts, so counts such as marks() begin at zero in
        // every test.
        db->exec(QStringLiteral("DELETE FROM `marks`"));
        db->startDataModule();
        // The user 10 given here is what the tests later check is still in userID after a
        // reconnect or a lost link.
        db->signIn(10, 5);
    }
    // Ends the data module's session from the test's own connection.
    static int killSession()
    {
        // The id is read over the module's own link, so this must come before the kill. The KILL
        // then goes over the test's connection, and the module's next statement meets a dead
        // session.
        const int id = scalar(QStringLiteral("SELECT CONNECTION_ID()")).toInt();
        db->exec(QStringLiteral("KILL %1").arg(id));
        return id;
    }
    // Counts through the suite's TestDb rather than a Dataset, so checking a result does not move
    // the module's Lamp.
    static int marks(const QString& note) { return db->count(QStringLiteral("`marks` WHERE `note`='%1'").arg(note)); }

    static TestDb* db;
};
TestDb* LinkTest::db = nullptr;

TEST_F(LinkTest, TheStackServerIsReachedEncryptedWithItsCa)
{
    ASSERT_FALSE(TestDb::caFile().isEmpty()) << "the test server's CA is not named (VELMORA_DB_CA)";
    // The stack profile must ask for TLS, so an encrypted session proves the CA was used, not that
    // encryption was skipped.
    EXPECT_FALSE(DataMC->settings().profile[0].unsafeNoTls);
    Dataset q;
    // The second column of this row is the cipher in use; it is empty on an unencrypted session.
    q.setSqlText(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_FALSE(q.value(0, 1).toString().isEmpty()) << "the session is not encrypted";
}

TEST_F(LinkTest, ACertificateOfAnotherCaIsRefused)
{
    // Removes the module SetUp started, so the new one with the other CA is the only one
    // connecting.
    delete DataMC;
    Settings s = db->settings();
    s.profile[0].caFile = QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/tls/other-ca.pem");
    DataMC = new TDataMC(s);
    Lamp lamp;
    try {
        DataMC->DataModuleCreate();
        ADD_FAILURE() << "connected with a certificate the CA did not sign";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("DBConnection Error. ")) << e.what();
        EXPECT_TRUE(e.message().contains("TLS/SSL")) << e.what();
    }
    EXPECT_FALSE(DataMC->connected());
    // A link that never opened emits no connectionChanged at all, not even false.
    EXPECT_TRUE(lamp.states.isEmpty());
}

TEST_F(LinkTest, LocalInfileIsNeverServed)
{
    // The server allows LOCAL INFILE; the client must not hand it a file.
    QTemporaryDir dir;
    QFile secret(dir.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("a line the server must not read\n");
    secret.close();
    // Precondition: the server itself would accept LOCAL INFILE, so the refusal can only come from
    // the client side.
    ASSERT_EQ(db->scalar("SELECT @@local_infile").toInt(), 1);
    EXPECT_THROW(
        execNote(QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE `marks` (`note`)").arg(secret.fileName())),
        DbError);
    // Counted through the test's own connection, which also shows that no partial row was stored.
    EXPECT_EQ(db->count("`marks`"), 0);
    // The link is still good.
    EXPECT_EQ(scalar("SELECT 1").toInt(), 1);
}

TEST_F(LinkTest, AKilledSessionIsReconnectedAndTheStatementRunOnce)
{
    // One statement kind. run performs the statement and its checks; note is the row it must leave
    // exactly once, or null for reads.
    struct Case {
        const char* name;
        std::function<void()> run;   // kills the session first where it says so
        const char* note;   // the row the statement writes, if any
        // The grid edit has to read its row while the link is alive, so that case kills the
        // session itself between the edit and the post. For the other cases the loop kills the
        // session before run.
        bool killsItself = false;
    };
    const Case cases[] = {
        {"read", [] { EXPECT_EQ(scalar("SELECT COUNT(*) FROM `marks`").toInt(), 0); }, nullptr},
        {"read with a parameter",
            [] {
                Dataset q;
                q.setSqlText("SELECT COUNT(*) FROM `marks` WHERE `note`=:note");
                q.setParam("note", "none");
                q.open();
                EXPECT_EQ(q.value(0, 0).toInt(), 0);
            },
            nullptr},
        {"read with a number written in",
            [] {
                Dataset q;
                q.setSqlText("SELECT COUNT(*) FROM `marks` WHERE `id`>:id");
                q.setParam("id", 0);
                q.open();
                EXPECT_EQ(q.value(0, 0).toInt(), 0);
            },
            nullptr},
        {"write with a parameter",
            [] { EXPECT_EQ(execNote("INSERT INTO `marks` (`note`) VALUES (:note)", "bound"), 1); }, "bound"},
        {"write without one", [] { EXPECT_EQ(execNote("INSERT INTO `marks` (`note`) VALUES ('plain')"), 1); }, "plain"},
        {"edit posted from a grid",
            [] {
                Dataset list;
                list.setSqlText("SELECT `id`, `note` FROM `marks` WHERE `note`='bound'");
                // Only note is writable, and rows are found by id, so the post is one UPDATE keyed
                // on id.
                list.setUpdateTable("marks", "id", {"note"});
                list.open();
                // Holds only because "write with a parameter" ran earlier in the same loop and
                // left one "bound" row; SetUp does not run between cases.
                ASSERT_EQ(list.recordCount(), 1);
                list.setValue(0, 1, "edited");
                // The kill falls between the edit and the post, so post() is the statement that
                // meets the dead link.
                killSession();
                list.post(0);
            },
            "edited", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session id before the kill; after the run a different id shows that a new session
        // was opened.
        const int before = scalar("SELECT CONNECTION_ID()").toInt();
        // A fresh Lamp and recorder per case, so the {false, true} check and the empty recorder
        // cover this case alone.
        Lamp lamp;
        DialogRecorder rec;
        if (!c.killsItself)
            killSession();
        c.run();
        EXPECT_EQ(rec.count(), 0);
        EXPECT_EQ(lamp.states, (QList<bool> {false, true}));
        EXPECT_NE(scalar("SELECT CONNECTION_ID()").toInt(), before);
        if (c.note) {
            // Exactly one row: the statement was retried after the reconnect but ran only once.
            EXPECT_EQ(marks(c.note), 1);
        }
        EXPECT_EQ(DataMC->userID, 10);
    }
}

TEST_F(LinkTest, AWriteCutOffWhileItRunsIsNotRunAgain)
{
    // The link goes while the server executes the write: whether it was
    // stored is unknown, so it must not be run a second time.
    const int id = scalar("SELECT CONNECTION_ID()").toInt();
    // The killer uses its own named QSqlDatabase because a Qt SQL connection is used only in the
    // thread that made it.
    std::thread killer([id] {
        {
            QSqlDatabase k = QSqlDatabase::addDatabase("QMYSQL", "killer");
            k.setHostName(TestDb::host());
            k.setPort(TestDb::port());
            k.setUserName(TestDb::user());
            k.setPassword(TestDb::password());
            k.setConnectOptions(TestDb::connectOptions());
            if (k.open()) {
                QSqlQuery q(k);
                // Polls up to 500 times, 20 ms apart, which is about ten seconds. It kills the
                // session only once the server lists it as running an INSERT, so the link goes
                // while the write executes.
                for (int i = 0; i < 500; ++i) {
                    q.exec(QStringLiteral(
                        "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=%1 AND INFO LIKE 'INSERT%'")
                               .arg(id));
                    if (q.next() && q.value(0).toInt() == 1) {
                        q.exec(QStringLiteral("KILL %1").arg(id));
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
        }
        QSqlDatabase::removeDatabase("killer");
    });
    Lamp lamp;
    try {
        // SLEEP(5) in the derived table keeps the INSERT running on the server for about five
        // seconds, which leaves the poller time to see it.
        execNote("INSERT INTO `marks` (`note`) SELECT :note FROM (SELECT SLEEP(5)) AS `pause`", "cut off");
        ADD_FAILURE() << "the write finished although its session was killed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("выполнен ли он, неизвестно")) << e.what();
    }
    // Joined before the count, so the kill and any retry are over when marks() looks.
    killer.join();
    EXPECT_EQ(marks("cut off"), 0) << "the write ran again";
    EXPECT_EQ(lamp.states, (QList<bool> {false, true}));   // the link is back for the next action
    EXPECT_EQ(scalar("SELECT 1").toInt(), 1);
}

TEST_F(LinkTest, ALinkIdlePastTheServersTimeoutIsReconnected)
{
    // Sets the timeout only on the module's session, through its own link.
    execNote("SET SESSION wait_timeout=1");
    // 2.5 s is longer than the one-second timeout, so the session is closed by the time of the
    // next statement.
    QThread::msleep(2500);   // the server closes the idle session meanwhile
    Lamp lamp;
    EXPECT_EQ(execNote("INSERT INTO `marks` (`note`) VALUES (:note)", "after idle"), 1);
    EXPECT_EQ(lamp.states, (QList<bool> {false, true}));
    EXPECT_EQ(marks("after idle"), 1);
}

TEST_F(LinkTest, ALinkLostInsideATransactionIsReportedNeverRetried)
{
    Lamp lamp;
    {
        Transaction t;
        execNote("INSERT INTO `marks` (`note`) VALUES (:note)", "first");
        // The kill lands between two statements of one open transaction.
        killSession();
        // Only what follows the kill is compared.
        lamp.states.clear();
        try {
            execNote("INSERT INTO `marks` (`note`) VALUES (:note)", "second");
            ADD_FAILURE() << "a statement ran after the transaction's link was lost";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains("ни одно из её изменений не сохранено")) << e.what();
        }
        // Nothing runs outside the transaction while it is still open.
        EXPECT_THROW(execNote("INSERT INTO `marks` (`note`) VALUES (:note)", "third"), DbError);
        EXPECT_THROW(t.commit(), DbError);
        // The drop is seen, but no reconnect happens while the transaction object still lives.
        EXPECT_EQ(lamp.states, QList<bool> {false});
    }
    // The scope has ended without a commit, and even "first", which ran before the kill, must be
    // absent.
    EXPECT_EQ(db->count("`marks`"), 0) << "half of the transaction was stored";
    // The next action reconnects.
    EXPECT_EQ(execNote("INSERT INTO `marks` (`note`) VALUES (:note)", "next"), 1);
    EXPECT_EQ(lamp.states, (QList<bool> {false, true}));
    EXPECT_EQ(marks("next"), 1);
    // The reconnect after the transaction keeps the signed-in user.
    EXPECT_EQ(DataMC->userID, 10);
}

TEST_F(LinkTest, ACommittedTransactionStoresAndAnUncommittedOneNothing)
{
    {
        Transaction t;
        execNote("INSERT INTO `marks` (`note`) VALUES (:note)", "kept");
        t.commit();
    }
    {
        // Left without commit: leaving the scope must discard the insert.
        Transaction t;
        execNote("INSERT INTO `marks` (`note`) VALUES (:note)", "dropped");
        // A second Transaction while one is open throws instead of nesting.
        EXPECT_THROW(Transaction(), AppError);   // one at a time
    }
    EXPECT_EQ(marks("kept"), 1);
    EXPECT_EQ(marks("dropped"), 0);
    EXPECT_FALSE(DataMC->inTransaction());
}

// ------------------------------------------------------------ a server of the test's own

class OwnServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One server shared by the suite that tests may stop, start or pause. Its links schema has
        // two rows, so each successful COUNT(*) read counts as one in openThreeLists.
        server = &ScratchServer::shared();
        server->createSchemaDatabase("links");
        server->rootSql("CREATE TABLE `links`.`marks` (`id` INT AUTO_INCREMENT PRIMARY KEY, `note` VARCHAR(200));"
                        "INSERT INTO `links`.`marks` (`note`) VALUES ('one'),('two')");
    }
    // A server that an earlier test left stopped or paused is made to answer again before each
    // test.
    void SetUp() override { server->ensureAnswering(); }
    void TearDown() override
    {
        // The module is removed after each test, so the next one starts from nothing.
        delete DataMC;
        DataMC = nullptr;
    }
    // Sets userID and areaID directly instead of signing in; failure tests check that a lost link
    // leaves these two values untouched.
    static void startDataModule(const Settings& s)
    {
        delete DataMC;
        DataMC = new TDataMC(s);
        DataMC->DataModuleCreate();
        DataMC->userID = 10;
        DataMC->areaID = 5;
    }
    // A window that reads three lists, each on its own, reporting what fails.
    static int openThreeLists()
    {
        int read = 0;
        for (int i = 0; i < 3; ++i) {
            try {
                read += scalar("SELECT COUNT(*) FROM `marks`").toInt() > 0;
            } catch (const std::exception& e) {
                Dialogs::showException(e);
            }
        }
        return read;
    }

    // The action of a user once the server answers again: every list read,
    // no box, the lamp lit again after it went out.
    static void expectListsReadSilently(const Lamp& lamp)
    {
        DialogRecorder rec;
        int read = -1;
        // The reads run as one menu action. The box count then shows how many boxes one action
        // produces, whatever the number of failed reads.
        runAsMenuAction([&] { read = openThreeLists(); });
        EXPECT_EQ(rec.count(), 0) << rec.texts().join('\n').toStdString();
        EXPECT_EQ(read, 3);
        EXPECT_EQ(lamp.states, (QList<bool> {false, true}));
    }

    static ScratchServer* server;
};
ScratchServer* OwnServerTest::server = nullptr;

TEST_F(OwnServerTest, APlainServerIsRefusedWhileTlsIsOnAndServedWhenItIsSwitchedOff)
{
    Settings s = server->settings("links");
    // The profile asks for TLS with a CA, but this scratch server serves no TLS, so the link must
    // be refused instead of falling back to clear text.
    s.profile[0].unsafeNoTls = false;
    s.profile[0].caFile = TestDb::caFile();
    DataMC = new TDataMC(s);
    try {
        DataMC->DataModuleCreate();
        ADD_FAILURE() << "connected in clear while the profile asks for TLS";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("DBConnection Error. Connection is not encrypted\r\n\r\n")) << e.what();
        EXPECT_TRUE(e.message().contains(" поднята ошибка, с сообщением : "));
    }
    EXPECT_FALSE(DataMC->connected());

    // The suite's settings switch TLS off, so the same server is now accepted.
    startDataModule(server->settings("links"));   // UnsafeNoTls=true
    EXPECT_TRUE(DataMC->connected());
    Dataset q;
    q.setSqlText("SHOW SESSION STATUS LIKE 'Ssl_cipher'");
    q.open();
    // An empty cipher confirms the session really is in clear.
    EXPECT_TRUE(q.value(0, 1).toString().isEmpty());
}

TEST_F(OwnServerTest, AServerDownGivesOneClassifiedBoxPerActionAndTheServerBackNone)
{
    startDataModule(server->settings("links"));
    Lamp lamp;
    // Stopped after the module connected, so every read meets a lost link, not a failed first
    // connection.
    server->stop();
    // Two actions: each must show exactly one box for its three failed reads.
    for (int action = 0; action < 2; ++action) {
        SCOPED_TRACE(action);
        DialogRecorder rec;
        int read = -1;
        runAsMenuAction([&] { read = openThreeLists(); });
        EXPECT_EQ(read, 0);
        ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
        EXPECT_TRUE(rec.last().text.startsWith(kNotAccessible)) << rec.last().text.toStdString();
        EXPECT_EQ(rec.last().title, "Velmora");
        EXPECT_FALSE(DataMC->connected());
        // Still only one false across both actions; a reconnect that keeps failing emits nothing
        // new.
        EXPECT_EQ(lamp.states, QList<bool> {false});
        EXPECT_EQ(DataMC->userID, 10);
        EXPECT_EQ(DataMC->areaID, 5);
    }
    // After the restart, expectListsReadSilently checks the whole Lamp history: one false from the
    // outage, then one true.
    server->start();
    expectListsReadSilently(lamp);
}

TEST_F(OwnServerTest, ARestartedServerIsReconnectedWithoutAWord)
{
    startDataModule(server->settings("links"));
    server->stop();
    // Restarted before any read, so the module only learns of the lost session on its next
    // statement.
    server->start();
    // Built after the restart, so the first read's drop and reconnect are the only entries.
    Lamp lamp;
    expectListsReadSilently(lamp);
}

TEST_F(OwnServerTest, AHalfOpenLinkFailsAfterTheTimeOutInsteadOfFreezing)
{
    Settings s = server->settings("links");
    // Two seconds for each of the three limits, so a frozen server is given up on within seconds.
    s.dbTimeouts = DbTimeouts {2, 2, 2};
    startDataModule(s);
    server->pause();   // the connection stays, nothing answers
    // Should the statement wait on regardless, the server wakes after a
    // minute and the statement succeeds: the test then fails, not hangs.
    std::atomic<bool> done {false}, woken {false};
    // Waits up to 600 × 100 ms, which is 60 s. If the reads are still blocked, it wakes the server
    // and sets woken, which turns a hang into a failed EXPECT.
    std::thread watchdog([&] {
        for (int i = 0; i < 600 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            woken = true;
            server->resume();
        }
    });
    DialogRecorder rec;
    int read = -1;
    runAsMenuAction([&] { read = openThreeLists(); });
    // Set before join, so the watchdog leaves within one 100 ms step.
    done = true;
    watchdog.join();
    // Resumed again in every case, so the second action below finds a server that answers.
    server->resume();
    EXPECT_FALSE(woken) << "the statement waited for the frozen server";
    EXPECT_EQ(read, 0);
    ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
    EXPECT_TRUE(rec.last().text.startsWith(kNotAccessible)) << rec.last().text.toStdString();

    // The server answering again, the next action works.
    DialogRecorder after;
    runAsMenuAction([&] { read = openThreeLists(); });
    // A separate recorder, so only the second action's boxes are counted.
    EXPECT_EQ(after.count(), 0) << after.texts().join('\n').toStdString();
    EXPECT_EQ(read, 3);
}

// Each way the first connection can fail, with the message the user reads.
TEST_F(OwnServerTest, EachConnectionFailureHasItsOwnMessage)
{
    // An account whose password has lapsed, and a database granted but gone.
    server->rootSql("CREATE USER IF NOT EXISTS 'lapsed'@'127.0.0.1' IDENTIFIED BY 'Lapsed-1';"
                    "GRANT ALL PRIVILEGES ON `links`.* TO 'lapsed'@'127.0.0.1';"
                    "ALTER USER 'lapsed'@'127.0.0.1' PASSWORD EXPIRE;"
                    "GRANT ALL PRIVILEGES ON `gone`.* TO 'velmora'@'127.0.0.1';");
    struct Case {
        const char* what;
        std::function<void(NetProfileSettings&)> change;
        QString message;
        // When set, only the start and the closing ")" are compared, because the system error
        // number varies.
        bool systemErrorNumber = false;   // the client library adds the system's " (errno)"
    };
    // Each case changes one thing in the working profile. The expected text is the classified
    // first line, a blank line, then the driver's message.
    const Case cases[] = {
        {"wrong password", [](NetProfileSettings& p) { p.password = b64("not-the-password"); },
            "DBConnection Error. User name or password are incorrect\r\n\r\n"
            "DbError поднята ошибка, с сообщением : "
            "Access denied for user 'velmora'@'127.0.0.1' (using password: YES)"},
        {"expired password",
            [](NetProfileSettings& p) {
                p.userName = b64("lapsed");
                p.password = b64("Lapsed-1");
            },
            "DBConnection Error. User password is expired\r\n\r\n"
            "DbError поднята ошибка, с сообщением : "
            "You must SET PASSWORD before executing this statement"},
        {"unknown database", [](NetProfileSettings& p) { p.database = b64("gone"); },
            "DBConnection Error. UnknownMistake\r\n\r\n"
            "DbError поднята ошибка, с сообщением : "
            "Unknown database 'gone'"},
        {"unreachable server", [](NetProfileSettings& p) { p.port = b64(QString::number(closedPort())); },
            "DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n"
            "DbError поднята ошибка, с сообщением : "
            + QStringLiteral("Can't connect to server on '127.0.0.1'"),
            true},
        {"missing CA file",
            [](NetProfileSettings& p) {
                p.unsafeNoTls = false;
                p.caFile = QStringLiteral("/nonexistent/velmora-ca.pem");
            },
            "DBConnection Error. UnknownMistake\r\n\r\n"
            "DbError поднята ошибка, с сообщением : "
            "Файл сертификатов ЦС недоступен: /nonexistent/velmora-ca.pem"},
    };
    // Each case builds its own module from the working settings with one change, and never signs
    // in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s = server->settings("links");
        c.change(s.profile[0]);
        // Any module left from the previous case or from another test is removed first.
        delete DataMC;
        DataMC = new TDataMC(s);
        try {
            DataMC->DataModuleCreate();
            ADD_FAILURE() << "connected";
        } catch (const DbError& e) {
            if (c.systemErrorNumber) {
                EXPECT_TRUE(e.message().startsWith(c.message + " (")) << e.what();
                EXPECT_TRUE(e.message().endsWith(")")) << e.what();
            } else {
                EXPECT_EQ(e.message(), c.message);
            }
        }
        EXPECT_FALSE(DataMC->connected());
        // Values of a module that never connected; the failed connection must not set them.
        EXPECT_EQ(DataMC->userID, -1);
        EXPECT_EQ(DataMC->areaID, 0);
    }
}

// ------------------------------------------------------------ settings

TEST(LinkSettings, TlsAndTimeOutsAreReadWithSafeDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("velmora.ini");
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue("profile0/CaFile", "/etc/velmora/ca.pem");
        ini.setValue("profile1/UnsafeNoTls", true);
        ini.setValue("database/ReadTimeoutSec", 7);
        // Zero is treated as absent, so 803 expects the default of 30.
        ini.setValue("database/WriteTimeoutSec", 0);   // none at all is not a time-out
    }
    const Settings s = Settings::load(path);
    EXPECT_EQ(s.profile[0].caFile, "/etc/velmora/ca.pem");
    // UnsafeNoTls not written reads as false, so TLS stays on unless a profile switches it off.
    EXPECT_FALSE(s.profile[0].unsafeNoTls);
    EXPECT_TRUE(s.profile[1].caFile.isEmpty());
    EXPECT_TRUE(s.profile[1].unsafeNoTls);
    // ConnectTimeoutSec not written gives 10.
    EXPECT_EQ(s.dbTimeouts.connectSec, 10);
    EXPECT_EQ(s.dbTimeouts.readSec, 7);
    EXPECT_EQ(s.dbTimeouts.writeSec, 30);
}

}   // namespace
