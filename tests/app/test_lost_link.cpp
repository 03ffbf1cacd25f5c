// The workstation with its database server down at start, gone while a
// coordinator works, and back: no restart of the program is needed.  The
// server is a test's own (tests/common/ScratchServer), stopped and started
// for real.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

#include "DialogRecorder.h"
#include "ScratchServer.h"
#include "TestDb.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "account/UnitCheckauthorization.h"
#include "account/UpdateCheck.h"
#include "app/MenuTree.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/SupportLog.h"
#include "security/Bcrypt.h"

namespace {

const char* const kNotAccessible = "DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n";
const char* const kLatest = "У Вас установлена последняя версии программы.\n\rОбновление не требуется";

class LostLinkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = &ScratchServer::shared();
        server->createSchemaDatabase("arm");
        server->rootSql(QStringLiteral(
            "USE `arm`;"
            "INSERT INTO tkz_areas (id, name) VALUES (5, 'Район');"
            "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, email, password, areaID, isActive) VALUES"
            " (10, 3, '%1', '%2', '%3', 'coord@x.ru', '%4', 5, 1);"
            "INSERT INTO tkz_updatearm (roleID, Version) VALUES (3, '%5');")
                            .arg(b64("Сидорова"), b64("Анна"), b64("Петровна"), TBCrypt::HashPassword("Secret-1", 4),
                                UpdateCheck::ownVersion()));
    }
    void SetUp() override { server->ensureAnswering(); }
    void TearDown() override { main.release(); }

    void start()
    {
        // The test's server offers no TLS: its settings say so explicitly.
        main.open([&] { return createMainWindow(server->writeConfig("arm")); });
        QApplication::processEvents();
    }

    // Chooses the menu item as the user does; the sign-in dialog, when the
    // test expects it, is filled with the login and password and OK pressed.
    bool choose(const char* item, bool signInDialog = false, const QString& login = QStringLiteral("coord@x.ru"),
        const QString& password = QStringLiteral("Secret-1"))
    {
        if (signInDialog)
            ModalDialog::next<TFormCheckauthorization>([=](TFormCheckauthorization* dialog) {
                dialog->Edit1->setText(login);
                dialog->Edit2->setText(password);
                dialog->BitBtn1->click();
            });
        return chooseFromMenu(main->MainMenu1(), item);
    }
    // Which items of the menu are enabled.
    QMap<QString, bool> menuState() const
    {
        QMap<QString, bool> state;
        for (const MenuItemDef& d : menuTree())
            state.insert(d.name, main->FindMnuItem(main->MainMenu1(), d.name)->isEnabled());
        return state;
    }
    bool enabled(const char* item) { return main->FindMnuItem(main->MainMenu1(), item)->isEnabled(); }

    static ScratchServer* server;
    WindowFixture<TFormMainMC> main {openLater};
};
ScratchServer* LostLinkTest::server = nullptr;

TEST_F(LostLinkTest, SignInAfterAFailedStartConnectsFirst)
{
    server->stop();
    {
        // One box for the one failure: the first show does not ask the
        // server for the permission table again.
        DialogRecorder rec;
        start();
        ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
        EXPECT_TRUE(rec.last().text.startsWith(kNotAccessible)) << rec.last().text.toStdString();
        EXPECT_EQ(main->lampPicture(), 0);
        EXPECT_TRUE(enabled("N2"));
        EXPECT_FALSE(enabled("N45"));
    }
    {
        // Still down: one box, and no dialog asking for a password in vain.
        DialogRecorder rec;
        choose("N2");
        ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
        EXPECT_TRUE(rec.last().text.startsWith(kNotAccessible)) << rec.last().text.toStdString();
        EXPECT_EQ(DataMC->userID, -1);
        EXPECT_EQ(main->lampPicture(), 0);
    }
    server->start();
    DialogRecorder rec;
    choose("N2", true);
    EXPECT_EQ(rec.count(), 0) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(DataMC->userID, 10);
    EXPECT_EQ(main->lampPicture(), 1);
    EXPECT_TRUE(enabled("N32"));
}

// The permission table read on a lost link: the general error handler tells
// it, and the menu keeps what enableMenu gave it before the table; once the
// server is back the table applies again.
TEST_F(LostLinkTest, APermissionTableThatCannotBeReadIsTold)
{
    server->rootSql("USE `arm`; DELETE FROM tkz_permissionuser; "
                    "INSERT INTO tkz_permissionuser (roleID, MenuItem, permission) VALUES (3, 'N45', 0);");
    start();
    ASSERT_TRUE(choose("N2", true));
    ASSERT_FALSE(enabled("N45"));
    server->stop();
    {
        DialogRecorder rec;
        choose("N17");   // the link is found gone
        ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
    }
    QApplication::processEvents();   // that action has ended
    {
        DialogRecorder rec;
        main->enableMenu(true);
        ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
        EXPECT_EQ(rec.last().title, "Velmora");
        EXPECT_TRUE(rec.last().text.startsWith(kNotAccessible)) << rec.last().text.toStdString();
        EXPECT_TRUE(enabled("N45"));
        EXPECT_TRUE(enabled("N2"));
    }
    QApplication::processEvents();
    server->start();
    DialogRecorder rec;
    main->enableMenu(true);
    EXPECT_EQ(rec.count(), 0) << rec.texts().join('\n').toStdString();
    EXPECT_FALSE(enabled("N45"));
    EXPECT_TRUE(enabled("N32"));
    server->rootSql("USE `arm`; DELETE FROM tkz_permissionuser;");
}

TEST_F(LostLinkTest, TheSignedInCoordinatorWorksOnAcrossAServerRestart)
{
    // A log of this test's own, the program's folder given back however it ends.
    QTemporaryDir logDir;
    const std::shared_ptr<void> restore(nullptr, [was = SupportLog::folder()](void*) { SupportLog::setFolder(was); });
    SupportLog::setFolder(logDir.path());
    start();
    choose("N2", true);
    ASSERT_EQ(DataMC->userID, 10);
    server->stop();
    {
        DialogRecorder rec;
        choose("N17");
        ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
        EXPECT_TRUE(rec.last().text.startsWith(kNotAccessible)) << rec.last().text.toStdString();
        EXPECT_EQ(main->lampPicture(), 0);
        EXPECT_EQ(DataMC->userID, 10);
        EXPECT_EQ(DataMC->areaID, 5);
        EXPECT_TRUE(enabled("N32"));
    }
    server->start();
    DialogRecorder rec;
    choose("N17");
    ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.last().text, kLatest);
    EXPECT_EQ(main->lampPicture(), 1);
    EXPECT_EQ(DataMC->userID, 10);

    // The support log tells the link's story, the server by its place in the list.
    const QString log = SupportLog::read();
    qsizetype at = 0;
    for (const char* step : {"link: connect done, profile 0, server 1 of 1", "link: lost, error ",
             "link: reconnect failed, error ", "link: reconnect done, profile 0, server 1 of 1"}) {
        at = log.indexOf(QString::fromLatin1(step), at);
        ASSERT_GE(at, 0) << step << "\n" << log.toStdString();
    }
}

// The data module alone on the test's server, with the given settings.
struct OwnDataModule {
    explicit OwnDataModule(const Settings& s)
    {
        delete DataMC;
        DataMC = new TDataMC(s);
        DataMC->DataModuleCreate();
    }
    ~OwnDataModule()
    {
        delete DataMC;
        DataMC = nullptr;
    }
};

// Of the servers a profile names, the first that answers is taken; none
// answering gives one classified box that names each.
TEST_F(LostLinkTest, AProfileOfSeveralServersTakesTheFirstThatAnswers)
{
    const int silent = closedPort();
    Settings s = server->settings("arm");
    for (NetProfileSettings& p : s.profile)
        p.server = b64(QString("127.0.0.1:%1, 127.0.0.1:%2").arg(silent).arg(server->port()));
    {
        OwnDataModule dm(s);
        EXPECT_EQ(DataMC->currentHost().port, server->port());
        Dataset q;
        q.setSqlText("SELECT @@port AS p");
        q.open();
        EXPECT_EQ(q.value(0, "p").toInt(), server->port());
    }
    server->stop();
    try {
        OwnDataModule dm(s);
        FAIL() << "connected with no server answering";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(kNotAccessible)) << e.message().toStdString();
        for (int port : {silent, server->port()})
            EXPECT_TRUE(e.message().contains(QString("\r\n127.0.0.1:%1: ").arg(port))
                || e.message().contains(QString(" : 127.0.0.1:%1: ").arg(port)))
                << e.message().toStdString();
    }
}

// A statement that outlives the read time-out is stopped on the server before
// the action reports: a read does not keep running there, and a write waiting
// for a lock does not happen after its outcome was reported unknown.
TEST_F(LostLinkTest, AStatementPastTheReadTimeOutIsStoppedOnTheServer)
{
    Settings s = server->settings("arm");
    s.dbTimeouts = DbTimeouts {5, 2, 2};
    OwnDataModule dm(s);
    QSqlDatabase watch = QSqlDatabase::addDatabase("QMYSQL", "watch-timeout");
    watch.setHostName("127.0.0.1");
    watch.setPort(server->port());
    watch.setUserName(server->user());
    watch.setPassword(server->password());
    watch.setDatabaseName("arm");
    ASSERT_TRUE(watch.open()) << watch.lastError().text().toStdString();
    const auto running = [&](const QString& start) {
        QSqlQuery q(watch);
        q.prepare("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE CONCAT(?, '%')");
        q.addBindValue(start);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    };
    struct Case {
        const char* sql;
        bool write;
    };
    for (const Case& c :
        {Case {"SELECT SLEEP(40)", false}, Case {"UPDATE tkz_areas SET name='Перезаписано' WHERE id=5", true}}) {
        SCOPED_TRACE(c.sql);
        // The row the write needs is held by another session meanwhile.
        QSqlQuery hold(watch);
        ASSERT_TRUE(hold.exec("START TRANSACTION"));
        ASSERT_TRUE(hold.exec("SELECT name FROM tkz_areas WHERE id=5 FOR UPDATE"));
        QString error;
        try {
            Dataset q;
            q.setSqlText(c.sql);
            if (c.write)
                q.exec();
            else
                q.open();
        } catch (const DbError& e) {
            error = e.message();
        }
        EXPECT_FALSE(error.isEmpty());
        if (c.write) {
            EXPECT_TRUE(error.contains("неизвестно")) << error.toStdString();
        }
        // KILL QUERY returns before the statement has ended: a moment for it.
        int left = running(QString::fromUtf8(c.sql).left(12));
        for (int i = 0; i < 30 && left != 0; ++i) {
            QThread::msleep(100);
            left = running(QString::fromUtf8(c.sql).left(12));
        }
        EXPECT_EQ(left, 0);
        ASSERT_TRUE(hold.exec("ROLLBACK"));
    }
    QSqlQuery name(watch);
    ASSERT_TRUE(name.exec("SELECT name FROM tkz_areas WHERE id=5") && name.next());
    EXPECT_EQ(name.value(0).toString(), "Район");
    // The link is back for the next action.
    Dataset q;
    q.setSqlText("SELECT 1 AS one");
    q.open();
    EXPECT_EQ(q.value(0, "one").toInt(), 1);
    watch = QSqlDatabase();
    QSqlDatabase::removeDatabase("watch-timeout");
}

TEST(DbHosts, AProfilesServerTextNamesItsServersInOrder)
{
    struct Case {
        QString text;
        QList<DbHost> hosts;
    };
    const Case cases[] = {
        {"db.example", {{"db.example", 3306}}},
        {"10.0.0.1:17001", {{"10.0.0.1", 17001}}},
        {" a:1, b ,c:3 ", {{"a", 1}, {"b", 3306}, {"c", 3}}},
        {"[::1]:4000,[fe80::1],::2", {{"::1", 4000}, {"fe80::1", 3306}, {"::2", 3306}}},
        {"", {{"", 3306}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDbHosts(c.text, 3306), c.hosts) << c.text.toStdString();
    for (const char* bad : {"a:", "a:x", "a:70000", "[::1"})
        EXPECT_THROW(parseDbHosts(bad, 3306), AppError) << bad;
}

TEST_F(LostLinkTest, ASignInTriedWhileTheServerIsDownLeavesTheCoordinatorAndTheMenu)
{
    start();
    choose("N2", true);
    ASSERT_EQ(DataMC->userID, 10);
    const QMap<QString, bool> menu = menuState();
    ASSERT_TRUE(menu.value("N32"));
    server->stop();
    {
        // Another login, which would sign the coordinator out were it read as refused.
        DialogRecorder rec;
        choose("N2", true, QStringLiteral("nobody@x.ru"), QStringLiteral("whatever"));
        ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
        EXPECT_TRUE(rec.last().text.startsWith(kNotAccessible)) << rec.last().text.toStdString();
        EXPECT_EQ(rec.last().title, QString("Velmora"));
    }
    EXPECT_EQ(DataMC->userID, 10);
    EXPECT_EQ(DataMC->areaID, 5);
    EXPECT_EQ(DataMC->FIO, QString("Сидорова Анна Петровна"));
    EXPECT_EQ(DataMC->LoginUser, QString("coord@x.ru"));
    EXPECT_EQ(main->statusPanel(0)->text(), QString("МK: Сидорова Анна Петровна"));
    EXPECT_EQ(menuState(), menu);
}

}   // namespace
