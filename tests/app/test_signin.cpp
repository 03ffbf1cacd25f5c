// Sign-in through the dialog and the menu permissions, against the real database.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "DialogRecorder.h"
#include "TestDb.h"
#include "account/UnitCheckauthorization.h"
#include "app/MenuTree.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "data/AUnitDataMC.h"
#include "security/Bcrypt.h"

namespace {

class SignInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString hash = TBCrypt::HashPassword("Secret-1", 4);
        db = std::make_unique<TestDb>(QString(
            "INSERT INTO tkz_areas (id, name) VALUES (5, 'Район')" ";\n"
            "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, email, password, areaID, isActive) VALUES"
            " (10, 3, '%1', '%2', '%3', 'coord@x.ru', '%4', 5, 1),"
            " (11, 3, '%1', '%2', '%3', 'blocked@x.ru', '%4', 5, 0),"
            " (12, 7, '%1', '%2', '%3', 'school@x.ru', '%4', 5, 1),"
            " (13, 3, '%1', '%2', '%3', 'y@x.ru', '$2y$04$abcdefghijklmnopqrstuu5Zy7mIhmwvJZBk7j5s7a1Fe0hYVCfO', 5, 1)")
            .arg(b64("Сидорова"), b64("Анна"), b64("Петровна"), hash));
        main = createMainWindow(db->writeConfig());
        main->setAnnouncementViewer([this](QWidget*) { ++announcements; });
        main->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete main;
        DataMC = nullptr;
        db.reset();
    }

    // Types into the dialog and presses OK (or Cancel), as the user would after Alt+Z.
    void signIn(const QString& login, const QString& password, bool ok = true)
    {
        // The dialog opens modally inside the click; act once it is on screen.
        std::function<void()> fill = [=, &fill] {
            if (!FormCheckauthorization || !FormCheckauthorization->isVisible()) {
                QTimer::singleShot(5, fill);
                return;
            }
            FormCheckauthorization->Edit1->setText(login);
            FormCheckauthorization->Edit2->setText(password);
            (ok ? FormCheckauthorization->BitBtn1 : FormCheckauthorization->BitBtn2)->click();
        };
        QTimer::singleShot(0, fill);
        QAction* n2 = main->FindMnuItem(main->MainMenu1(), "N2");
        QMetaObject::invokeMethod(n2, "trigger", Qt::QueuedConnection);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    bool enabled(const char* item) { return main->FindMnuItem(main->MainMenu1(), item)->isEnabled(); }

    std::unique_ptr<TestDb> db;
    TFormMainMC* main = nullptr;
    int announcements = 0;
};

TEST_F(SignInTest, SuccessSetsIdentityStatusLastEnterAndMenu)
{
    DialogRecorder rec;
    db->exec("INSERT INTO tkz_permissionuser (roleID, MenuItem, permission) VALUES (3, 'N45', 0)");
    signIn("coord@x.ru", "Secret-1");
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("|").toStdString();
    EXPECT_EQ(DataMC->userID, 10);
    EXPECT_EQ(DataMC->areaID, 5);
    EXPECT_EQ(DataMC->FIO, QString("Сидорова Анна Петровна"));
    EXPECT_EQ(DataMC->LoginUser, QString("coord@x.ru"));
    EXPECT_EQ(main->statusPanel(0)->text(), QString("МK: Сидорова Анна Петровна"));
    EXPECT_EQ(db->scalar("SELECT dateLastEnter FROM tkz_users WHERE id=10").toDate(), QDate::currentDate());
    EXPECT_FALSE(enabled("N45"));
    EXPECT_TRUE(enabled("N32"));
    EXPECT_TRUE(enabled("N7"));
    EXPECT_EQ(announcements, 0);   // no announcement row
}

TEST_F(SignInTest, AnnouncementOnlyWhenActive)
{
    struct { const char* fixture; int shown; } cases[] = {
        {"INSERT INTO tkz_advertisement1 (roleID, isActive, BodyAdv) VALUES (3, 1, 'text')", 1},
        {"UPDATE tkz_advertisement1 SET isActive=2 WHERE roleID=3", 0},
        {"UPDATE tkz_advertisement1 SET isActive=0 WHERE roleID=3", 0},
    };
    for (const auto& c : cases) {
        db->exec(c.fixture);
        announcements = 0;
        signIn("coord@x.ru", "Secret-1");
        EXPECT_EQ(announcements, c.shown) << c.fixture;
    }
}

TEST_F(SignInTest, FailuresSignOutWithTheirMessage)
{
    struct { const char* login; const char* password; const char* message; } cases[] = {
        {"nobody@x.ru", "Secret-1", "Не верный логин"},
        {"blocked@x.ru", "Secret-1", "Не верный логин"},
        {"school@x.ru", "Secret-1", "Не верный логин"},
        {"coord@x.ru", "wrong", "Не верный пароль или учетная запись заблокирована"},
    };
    for (const auto& c : cases) {
        signIn("coord@x.ru", "Secret-1");
        ASSERT_EQ(DataMC->userID, 10);
        DialogRecorder rec;
        signIn(c.login, c.password);
        ASSERT_EQ(rec.count(), 1) << c.login;
        EXPECT_EQ(rec.last().text, QString::fromUtf8(c.message)) << c.login;
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
        EXPECT_EQ(DataMC->userID, -1) << c.login;
        EXPECT_EQ(DataMC->areaID, 0);
        EXPECT_EQ(main->statusPanel(0)->text(), QString("Не авторизованный пользователь"));
        EXPECT_FALSE(enabled("N32")) << c.login;
        EXPECT_TRUE(enabled("N2"));
    }
}

TEST_F(SignInTest, UnreadableStoredHashChangesNothing)
{
    signIn("coord@x.ru", "Secret-1");
    DialogRecorder rec;
    signIn("y@x.ru", "whatever");
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, QString("Invalid hash string"));
    EXPECT_EQ(DataMC->userID, 10);
    EXPECT_TRUE(enabled("N32"));
    EXPECT_EQ(main->statusPanel(0)->text(), QString("МK: Сидорова Анна Петровна"));
}

TEST_F(SignInTest, CancelKeepsTheSignedInState)
{
    signIn("coord@x.ru", "Secret-1");
    signIn("nobody@x.ru", "x", /*ok=*/false);
    EXPECT_EQ(DataMC->userID, 10);
    EXPECT_TRUE(enabled("N32"));
}

TEST_F(SignInTest, DialogLimitsAndTexts)
{
    TFormCheckauthorization dlg;
    EXPECT_EQ(dlg.windowTitle(), QString("Авторизация (Вход в АРМ муниципального координатора)"));
    EXPECT_EQ(dlg.Edit1->maxLength(), 128);
    EXPECT_EQ(dlg.Edit2->maxLength(), 25);
    EXPECT_EQ(dlg.Edit2->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.Edit1->placeholderText(), QString("Поле для ввода логина администратора"));
    EXPECT_EQ(dlg.Edit2->placeholderText(), QString("Поле для ввода пароля администратора"));
    dlg.Edit2->setText(QString(40, 'x'));
    EXPECT_EQ(dlg.Edit2->text().size(), 25);
}

TEST_F(SignInTest, PermissionTableCases)
{
    struct Case {
        const char* rows;          // VALUES of tkz_permissionuser for role 3
        bool signedIn;
        QStringList off;           // items expected disabled among those checked
        QStringList on;            // items expected enabled
    };
    const Case cases[] = {
        {"", true, {}, {"N45", "N32", "N7", "N2"}},
        {"(3,'N45',0)", true, {"N45"}, {"N44", "N7", "N32", "N2"}},
        {"(3,'N2',0)", false, {"N2", "N45"}, {"N3", "N1"}},
        {"(3,'N2',0)", true, {"N2"}, {"N45", "N3"}},
        {"(3,'n45',0)", true, {}, {"N45"}},
        {"(3,'N8',0)", true, {"N8"}, {"N51", "N53", "N54", "N52"}},
        {"(3,'N45',5),(3,'N44',NULL),(3,'NoSuch',0)", true, {"N44"}, {"N45", "N43"}},
        {"(3,'N45',0)", false, {"N45", "N32"}, {"N2", "N10", "onLine1"}},
    };
    for (const Case& c : cases) {
        db->exec("DELETE FROM tkz_permissionuser");
        if (*c.rows)
            db->exec(QString("INSERT INTO tkz_permissionuser (roleID, MenuItem, permission) VALUES ") + c.rows);
        main->enableMenu(c.signedIn);
        for (const QString& item : c.off)
            EXPECT_FALSE(main->FindMnuItem(main->MainMenu1(), item)->isEnabled()) << c.rows << " " << item.toStdString();
        for (const QString& item : c.on)
            EXPECT_TRUE(main->FindMnuItem(main->MainMenu1(), item)->isEnabled()) << c.rows << " " << item.toStdString();
    }
}

}  // namespace
