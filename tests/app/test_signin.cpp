// Sign-in through the dialog and the menu permissions, against the real database.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "DialogRecorder.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "account/UnitAnnPrewiew.h"
#include "account/UnitCheckauthorization.h"
#include "account/UpdateCheck.h"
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
        // Cost factor 4 keeps hashing cheap. Every seeded user gets this same hash, so "Secret-1"
        // is the right password for all of them, and a refusal can come only from role, activity
        // or the stored hash's form.
        const QString hash = TBCrypt::HashPassword("Secret-1", 4);
        // User 10 is the active coordinator (role 3, area 5). User 11 is the same but with
        // isActive 0, and user 12 is active with role 7. User 13 has role 3 with a fixed hash
        // string in the 2y form. Names are stored through b64, so the sign-in must decode them to
        // build the full name. The %5 version row for role 3 equals the program's own version.
        db = std::make_unique<TestDb>(QString(
            "INSERT INTO tkz_areas (id, name) VALUES (5, 'Район')"
            ";\n"
            "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, email, password, areaID, isActive) VALUES"
            " (10, 3, '%1', '%2', '%3', 'coord@x.ru', '%4', 5, 1),"
            " (11, 3, '%1', '%2', '%3', 'blocked@x.ru', '%4', 5, 0),"
            " (12, 7, '%1', '%2', '%3', 'school@x.ru', '%4', 5, 1),"
            " (13, 3, '%1', '%2', '%3', 'y@x.ru', '$2y$04$abcdefghijklmnopqrstuu5Zy7mIhmwvJZBk7j5s7a1Fe0hYVCfO', 5, 1);\n"
            // The program is up to date: no update offer at first show.
            "INSERT INTO tkz_updatearm (roleID, Version) VALUES (3, '%5')")
                                          .arg(b64("Сидорова"), b64("Анна"), b64("Петровна"), hash,
                                              UpdateCheck::ownVersion()));
        // The window was declared openLater, so it is built only here, once the database and its
        // config file exist. processEvents lets queued start-up work finish before a test body
        // runs.
        main.open([&] { return createMainWindow(db->writeConfig()); });
        QApplication::processEvents();
    }
    // Undoes SetUp in reverse order: the window is released first, then the database is dropped.
    void TearDown() override
    {
        main.release();
        db.reset();
    }

    // Types into the dialog and presses OK (or Cancel), as the user would
    // after choosing "Авторизация"; the announcement, when the test expects
    // one after the sign-in, is read and closed with its button.
    void signIn(const QString& login, const QString& password, bool ok = true, bool announcement = false)
    {
        // The handler is queued before the menu choice that opens the dialog. It fills login and
        // password, then presses BitBtn1 (OK) or BitBtn2 (Cancel).
        ModalDialog::next<TFormCheckauthorization>([=](TFormCheckauthorization* dialog) {
            dialog->Edit1->setText(login);
            dialog->Edit2->setText(password);
            (ok ? dialog->BitBtn1 : dialog->BitBtn2)->click();
        });
        // Queued after the sign-in handler, in the order the two dialogs appear. The announcement
        // handler is added only when the test expects an announcement.
        if (announcement)
            ModalDialog::next<TFormAnnPrewiew>([this](TFormAnnPrewiew* shown) {
                // The count and the text are taken before the button closes the dialog.
                ++announcements;
                announcementText = shown->RichEdit1->toPlainText();
                shown->BitBtn1->click();
            });
        // N2 is the "Авторизация" item that opens the sign-in dialog.
        chooseFromMenu(main->MainMenu1(), "N2");
    }
    // Looks the item up by its object name in the main menu and reports its current enabled state.
    bool enabled(const char* item) { return main->FindMnuItem(main->MainMenu1(), item)->isEnabled(); }

    // Held in a unique_ptr so SetUp can build it after the hash exists, and TearDown can drop it
    // after the window.
    std::unique_ptr<TestDb> db;
    WindowFixture<TFormMainMC> main {openLater};
    // Filled only by the announcement handler. Tests that loop over cases reset both before each
    // sign-in.
    int announcements = 0;
    QString announcementText;
};

// A single permission row (role 3, N45, 0) turns N45 off. Items without a row, such as N32 and N7,
// stay on after user 10 signs in.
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
    // Sign-in stores the date of entry, so today's date must be in the user's row.
    EXPECT_EQ(db->scalar("SELECT dateLastEnter FROM tkz_users WHERE id=10").toDate(), QDate::currentDate());
    EXPECT_FALSE(enabled("N45"));
    EXPECT_TRUE(enabled("N32"));
    EXPECT_TRUE(enabled("N7"));
    EXPECT_EQ(announcements, 0);   // no announcement row
}

TEST_F(SignInTest, AnnouncementOnlyWhenActive)
{
    // Stored as the site stores it: one 8-bit character per byte of code page 1251.
    const QString body = QString::fromLatin1("\xcf\xf0\xe8\xb8\xec \xe7\xe0\xff\xe2\xee\xea \xee\xf2\xea\xf0\xfb\xf2");
    // The cases build on one another. An active row for role 4 is not shown to a coordinator, and
    // an active role-3 row is shown. Setting that row's isActive to 2, then to 0, hides it again,
    // so only the value 1 counts as active.
    struct {
        QString fixture;
        int shown;
    } cases[] = {
        {"INSERT INTO tkz_advertisement1 (roleID, isActive, BodyAdv) VALUES (4, 1, 'pupils')", 0},
        {QString("INSERT INTO tkz_advertisement1 (roleID, isActive, BodyAdv) VALUES (3, 1, '%1')").arg(body), 1},
        {"UPDATE tkz_advertisement1 SET isActive=2 WHERE roleID=3", 0},
        {"UPDATE tkz_advertisement1 SET isActive=0 WHERE roleID=3", 0},
    };
    // Each fixture runs on top of the previous ones, so the two UPDATEs change the row that the
    // second case inserted.
    for (const auto& c : cases) {
        db->exec(c.fixture);
        announcements = 0;
        announcementText.clear();
        DialogRecorder rec;
        // c.shown converts to bool here, so the announcement handler is queued only in the case
        // that expects one.
        signIn("coord@x.ru", "Secret-1", true, c.shown);
        ASSERT_EQ(DataMC->userID, 10) << c.fixture.toStdString();
        EXPECT_EQ(announcements, c.shown) << c.fixture.toStdString();
        if (c.shown) {
            EXPECT_EQ(announcementText, QString("Приём заявок открыт"));
        }
        EXPECT_EQ(rec.count(), 0) << rec.texts().join("|").toStdString();
    }
}

// Each case first signs in as user 10, so every failure is seen signing out a signed-in user. The
// unknown login, the inactive user 11 and the role-7 user 12 all get the login message. A wrong
// password for a valid login gets the other message.
TEST_F(SignInTest, FailuresSignOutWithTheirMessage)
{
    struct {
        const char* login;
        const char* password;
        const char* message;
    } cases[] = {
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
        // A refused sign-in resets the identity to userID -1 and areaID 0 and puts the signed-out
        // text in the status panel.
        EXPECT_EQ(DataMC->userID, -1) << c.login;
        EXPECT_EQ(DataMC->areaID, 0);
        EXPECT_EQ(main->statusPanel(0)->text(), QString("Не авторизованный пользователь"));
        EXPECT_FALSE(enabled("N32")) << c.login;
        // N2 stays on after the sign-out, so the user can try again.
        EXPECT_TRUE(enabled("N2"));
    }
}

// The stored 2y-form hash of user 13 makes the check throw. The general handler shows the
// exception text under the program title, and identity, menu and status keep the earlier sign-in.
TEST_F(SignInTest, ErrorsOnTheWayChangeNothing)
{
    struct {
        const char* name;
        const char* login;
        QString message;
    } cases[] = {
        {"stored 2y hash", "y@x.ru", "Invalid hash string"},
    };
    for (const auto& c : cases) {
        signIn("coord@x.ru", "Secret-1");
        ASSERT_EQ(DataMC->userID, 10);
        DialogRecorder rec;
        signIn(c.login, "whatever");
        ASSERT_EQ(rec.count(), 1) << c.name;
        // Shown by the general error handler.
        EXPECT_EQ(rec.last().text, c.message) << c.name;
        EXPECT_EQ(rec.last().title, QString("Velmora")) << c.name;
        EXPECT_EQ(DataMC->userID, 10) << c.name;
        EXPECT_EQ(DataMC->areaID, 5) << c.name;
        EXPECT_TRUE(enabled("N32")) << c.name;
        EXPECT_EQ(main->statusPanel(0)->text(), QString("МK: Сидорова Анна Петровна")) << c.name;
        // Each case ends by checking that a connection can still be made, so the next case's
        // sign-in starts connected.
        ASSERT_TRUE(DataMC->connectDB());
    }
}

TEST_F(SignInTest, CancelKeepsTheSignedInState)
{
    signIn("coord@x.ru", "Secret-1");
    // The ok flag is false, so Cancel is pressed. Whatever was typed, user 10 stays signed in with
    // the same menu and status.
    signIn("nobody@x.ru", "x", /*ok=*/false);
    EXPECT_EQ(DataMC->userID, 10);
    EXPECT_TRUE(enabled("N32"));
    EXPECT_EQ(main->statusPanel(0)->text(), QString("МK: Сидорова Анна Петровна"));
}

TEST_F(SignInTest, DialogLimitsAndTexts)
{
    // notShown builds the dialog without showing it, so its static properties are read before the
    // show-time reset below.
    WindowFixture<TFormCheckauthorization> dlg {notShown};
    EXPECT_EQ(dlg->windowTitle(), QString("Авторизация (Вход в АРМ муниципального координатора)"));
    EXPECT_EQ(dlg->Edit1->maxLength(), 128);
    EXPECT_EQ(dlg->Edit2->maxLength(), 25);
    EXPECT_EQ(dlg->Edit2->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg->Edit1->placeholderText(), QString("Поле для ввода логина администратора"));
    EXPECT_EQ(dlg->Edit2->placeholderText(), QString("Поле для ввода пароля администратора"));
    // The login's hint has always been the password's.
    EXPECT_EQ(dlg->Edit1->toolTip(), QString("Поле для ввода пароля"));
    EXPECT_EQ(dlg->Edit2->toolTip(), QString("Поле для ввода пароля"));
    struct {
        const char* label;
        const char* text;
        QWidget* field;
    } labels[] = {
        {"Label1", "Логин (E-Mail):", dlg->Edit1},
        {"Label2", "Пароль:", dlg->Edit2},
    };
    for (const auto& l : labels) {
        auto* label = dlg->findChild<QLabel*>(l.label);
        ASSERT_NE(label, nullptr) << l.label;
        EXPECT_EQ(label->text(), QString(l.text));
        EXPECT_EQ(label->buddy(), l.field) << l.label;
    }
    EXPECT_EQ(dlg->findChild<QPushButton*>("BitBtn1"), dlg->BitBtn1);
    EXPECT_EQ(dlg->BitBtn1->toolTip(), QString("Вход в кабинет"));
    EXPECT_EQ(dlg->findChild<QPushButton*>("BitBtn2"), dlg->BitBtn2);
    EXPECT_EQ(dlg->BitBtn2->text(), QString("Отмена"));
    EXPECT_EQ(dlg->BitBtn2->toolTip(), QString("Отмена"));
    // QLineEdit::setText truncates to maxLength, so 40 characters become 25.
    dlg->Edit2->setText(QString(40, 'x'));
    EXPECT_EQ(dlg->Edit2->text().size(), 25);

    // Showing the dialog empties the password and puts the cursor in the login.
    dlg->Edit1->setText("coord@x.ru");
    // Only showing the dialog clears the password. The login typed before stays, and focus goes to
    // it.
    dlg->show();
    EXPECT_TRUE(dlg->Edit2->text().isEmpty());
    EXPECT_EQ(dlg->Edit1->text(), QString("coord@x.ru"));
    EXPECT_EQ(dlg->focusWidget(), dlg->Edit1);
    dlg->close();
}

TEST_F(SignInTest, PermissionTableCases)
{
    // Each case refills the table, then calls enableMenu directly, without a sign-in.
    struct Case {
        const char* rows;   // VALUES of tkz_permissionuser for role 3
        bool signedIn;
        QStringList off;   // items expected disabled among those checked
        QStringList on;   // items expected enabled
    };
    // Some cases need reading. A lowercase 'n45' does not match N45, so N45 stays on. Permission 5
    // leaves N45 on, NULL turns N44 off, and an unknown item name changes nothing. When signed
    // out, a row can also turn off N2.
    const Case cases[] = {
        {"", true, {}, {"N45", "N32", "N7", "N2"}},
        {"(3,'N45',0)", true, {"N45"}, {"N44", "N7", "N32", "N2"}},
        {"(3,'N2',0)", false, {"N2", "N45"}, {"N3", "N1"}},
        {"(3,'N2',0)", true, {"N2"}, {"N45", "N3"}},
        {"(3,'n45',0)", true, {}, {"N45"}},
        {"(3,'N8',0)", true, {"N8"}, {"N51", "N53", "N54", "N52"}},
        {"(3,'N45',5),(3,'N44',NULL),(3,'NoSuch',0)", true, {"N44"}, {"N45", "N43"}},
        {"(3,'N45',0)", false, {"N45", "N32"}, {"N2", "N10", "onLine1"}},
        // Rows of other roles are not the coordinators'.
        {"(4,'N32',0),(7,'N45',0)", true, {}, {"N32", "N45"}},
    };
    for (const Case& c : cases) {
        // The table is cleared for each case, so rows from earlier cases never add up.
        db->exec("DELETE FROM tkz_permissionuser");
        // An empty rows string means no INSERT, which leaves the table empty for that case.
        if (*c.rows)
            db->exec(QString("INSERT INTO tkz_permissionuser (roleID, MenuItem, permission) VALUES ") + c.rows);
        main->enableMenu(c.signedIn);
        for (const QString& item : c.off)
            EXPECT_FALSE(main->FindMnuItem(main->MainMenu1(), item)->isEnabled())
                << c.rows << " " << item.toStdString();
        for (const QString& item : c.on)
            EXPECT_TRUE(main->FindMnuItem(main->MainMenu1(), item)->isEnabled()) << c.rows << " " << item.toStdString();
    }
}

}   // namespace

namespace {

// Windows opened for one coordinator show (and would write into) that area's
// rows: they go as soon as the identity changes, and stay while it does not.
TEST_F(SignInTest, ChildWindowsCloseWhenTheIdentityChanges)
{
    DialogRecorder rec;
    signIn("coord@x.ru", "Secret-1");
    ASSERT_EQ(DataMC->userID, 10);
    // Triggers N32 and lets the event loop show the subwindow it opens.
    const auto openList = [this] {
        main->FindMnuItem(main->MainMenu1(), "N32")->trigger();
        QApplication::processEvents();
    };
    openList();
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);

    // The ok flag is false, so Cancel is pressed; the same coordinator remains and the window
    // stays.
    signIn("coord@x.ru", "Secret-1", false);   // cancelled: the same coordinator goes on
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    // A successful sign-in with the same identity is not a change, so the window is kept.
    signIn("coord@x.ru", "Secret-1");   // the same identity again
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);

    // Only the failed sign-in changes the identity: it signs out, and the child window must go.
    signIn("coord@x.ru", "wrong");   // a failed sign-in signs out
    EXPECT_EQ(rec.texts(), QStringList {"Не верный пароль или учетная запись заблокирована"});
    // Closed subwindows are deleted later, so deferred deletes are run before counting them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DataMC->userID, -1);
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

}   // namespace
