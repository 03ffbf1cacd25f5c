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
    void choose(const char* item, bool signInDialog = false, const QString& login = QStringLiteral("coord@x.ru"),
        const QString& password = QStringLiteral("Secret-1"))
    {
        if (signInDialog)
            ModalDialog::next<TFormCheckauthorization>([=](TFormCheckauthorization* dialog) {
                dialog->Edit1->setText(login);
                dialog->Edit2->setText(password);
                dialog->BitBtn1->click();
            });
        chooseFromMenu(main->MainMenu1(), item);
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
        DialogRecorder rec;
        start();
        ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
        EXPECT_TRUE(rec.last().text.startsWith(kNotAccessible)) << rec.last().text.toStdString();
        EXPECT_EQ(main->lampPicture(), 0);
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

TEST_F(LostLinkTest, TheSignedInCoordinatorWorksOnAcrossAServerRestart)
{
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
