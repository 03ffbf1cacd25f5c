// The workstation with its database server down at start, gone while a
// coordinator works, and back: no restart of the program is needed.  The
// server is a test's own (tests/common/ScratchServer), stopped and started
// for real.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

#include "DialogRecorder.h"
#include "ScratchServer.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "account/UnitCheckauthorization.h"
#include "account/UpdateCheck.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "data/AUnitDataMC.h"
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

    // Chooses the menu item as the user does; when the sign-in dialog opens,
    // fills it and presses OK.  Returns whether the dialog was shown.
    bool choose(const char* item)
    {
        bool shown = false;
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* dialog = openWindow<TFormCheckauthorization>();
            if (dialog && dialog->isVisible()) {
                shown = true;
                dialog->Edit1->setText("coord@x.ru");
                dialog->Edit2->setText("Secret-1");
                dialog->BitBtn1->click();
            }
        });
        watcher.start();
        QAction* a = main->FindMnuItem(main->MainMenu1(), item);
        QMetaObject::invokeMethod(a, "trigger", Qt::QueuedConnection);
        QApplication::processEvents();
        QApplication::processEvents();
        watcher.stop();
        return shown;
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
        EXPECT_FALSE(choose("N2"));
        ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
        EXPECT_TRUE(rec.last().text.startsWith(kNotAccessible)) << rec.last().text.toStdString();
        EXPECT_EQ(DataMC->userID, -1);
        EXPECT_EQ(main->lampPicture(), 0);
    }
    server->start();
    DialogRecorder rec;
    EXPECT_TRUE(choose("N2"));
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
    ASSERT_TRUE(choose("N2"));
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
    start();
    ASSERT_TRUE(choose("N2"));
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
}

}   // namespace
