// The coordinator's own account: personal data, place of work, a new password
// and the reset of a forgotten one, driven through the dialogs against the
// real database and a real SMTP server on loopback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <arpa/inet.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "DialogRecorder.h"
#include "TestDb.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "account/UnitChangePassword.h"
#include "account/UnitForgotPassword.h"
#include "account/UnitGeneralData.h"
#include "account/UnitWorkPost.h"
#include "data/AUnitDataMC.h"
#include "data/Settings.h"
#include "security/Bcrypt.h"
#include "tests/net/SmtpTestServer.h"

namespace {

using smtptest::SmtpTestServer;

// User 1's address, and the LoginUser that startDataModule sets for every test.
const char* const kCoordMail = "coord@area.test";
// The address of user 3, the only seeded account with role 4.
const char* const kPupilMail = "pupil@school.test";
// The plain text behind oldHash, which every seeded account stores as its password.
const char* const kOldPassword = "Old-Secret-1";

// A menu action.
const auto& fromMenu = runAsMenuAction;

// Both SMTP servers live for the whole suite, while each test gets a fresh database and data
// module. The servers keep letters across tests, so lettersBefore snapshots them at SetUp and
// sentNow reports only this test's letters.
class OwnAccountTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // plainSmtp differs from smtp only by its Options and serves as the target in the
        // no-STARTTLS failure case.
        smtp = new SmtpTestServer;
        plainSmtp = new SmtpTestServer(SmtpTestServer::Options {false});
    }
    static void TearDownTestSuite()
    {
        delete smtp;
        delete plainSmtp;
        // Both pointers are reset so nothing refers to the deleted servers after the suite.
        smtp = plainSmtp = nullptr;
    }

    void SetUp() override
    {
        // Cost 4 keeps seeding fast. Hashes written by the application are expected with the
        // "$2a$10$" prefix, so a seeded hash is never mistaken for a newly stored one.
        oldHash = TBCrypt::HashPassword(QString::fromLatin1(kOldPassword), 4);
        // %1 to %4 are user 1's surname, name, patronymic and phone, and %5 and %6 are the
        // surnames of users 2 and 3. %7 is the shared hash; addresses and hashes are stored as
        // they are, the other personal fields through b64. Users 1 and 2 share a role and area, so
        // tests can check that a change to user 1 leaves user 2 alone. Only user 1 has a
        // tkz_users3add row.
        db = std::make_unique<TestDb>(QStringLiteral(
            "INSERT INTO `tkz_users` (`id`,`roleID`,`surname`,`name`,`patronymic`,`phone`,`email`,`password`,`areaID`) VALUES "
            "(1,3,'%1','%2','%3','%4','coord@area.test','%7',5),"
            "(2,3,'%5','%2','%3',NULL,'second@area.test','%7',5),"
            "(3,4,'%6','%2','%3',NULL,'pupil@school.test','%7',5);\n"
            "INSERT INTO `tkz_users3add` (`user_id`,`placeWork`,`postWork`) VALUES (1,'Школа № 1','Учитель')")
                                          .arg(b64("Иванов"), b64("Иван"), b64("Иванович"), b64("+7 900 000-00-00"),
                                              b64("Петров"), b64("Сидоров"), oldHash));
        startDataModule(smtp->port());
        // Taken after the module starts, so letters from earlier tests are excluded from sentNow.
        lettersBefore = smtp->letters();
    }

    // Letters the server received during this test, oldest first.
    QStringList sentNow(const QString& recipient = QString()) const
    {
        QStringList out;
        // A letter counts as new only if its entry was absent from the snapshot; with a recipient
        // given, only letters to that address are listed.
        for (const QString& f : smtp->letters(recipient))
            if (!lettersBefore.contains(f))
                out << f;
        return out;
    }

    // The data module on this database, sending through the given port.
    void startDataModule(int mailPort, const QString& mailPassword = QString())
    {
        // The previous module is deleted first, so a mail-failure case can rebuild it mid-test on
        // another port or with another password.
        delete DataMC;
        Settings s = db->settings();
        s.mail.host = QStringLiteral("127.0.0.1");
        s.mail.port = mailPort;
        s.mail.user = smtp->user();
        // A null mailPassword means the server's own password. The wrong-password case passes a
        // non-null one with an extra "x".
        s.mail.password = mailPassword.isNull() ? smtp->password() : mailPassword;
        s.mail.caFile = smtp->certFile();
        s.mail.timeoutSec = 20;
        DataMC = new TDataMC(s);
        DataMC->DataModuleCreate();
        // User 1 in area 5, matching the seeded areaID, is the acting account the dialogs below
        // load and save.
        db->signIn(1, 5);
        DataMC->LoginUser = QString::fromLatin1(kCoordMail);
    }

    QString storedHash(int id) const
    {
        // Values are returned as stored, so personal fields come back encoded and are compared
        // against b64 of the expected text.
        return db->scalar(QStringLiteral("SELECT `password` FROM `tkz_users` WHERE `id`=%1").arg(id)).toString();
    }
    QString stored(const QString& field, int id = 1) const
    {
        return db->scalar(QStringLiteral("SELECT `%1` FROM `tkz_users` WHERE `id`=%2").arg(field).arg(id)).toString();
    }

    // Letters that fail on the way: no server, a server without STARTTLS,
    // a refused account password.
    struct MailFailure {
        const char* name;
        std::function<void(OwnAccountTest*)> arrange;
        const char* clientWords;   // part of the error box's text
    };
    // Each arrange rebuilds the data module: closedPort() gives a port nobody listens on,
    // plainSmtp has no STARTTLS, and the extra "x" spoils the account password. clientWords must
    // appear in the error box, e.g. 535, the SMTP reply to refused authentication.
    static std::vector<MailFailure> mailFailures()
    {
        return {
            {"no server", [](OwnAccountTest* t) { t->startDataModule(closedPort()); }, "connect"},
            {"no STARTTLS", [](OwnAccountTest* t) { t->startDataModule(plainSmtp->port()); }, "STARTTLS"},
            {"wrong account password",
                [](OwnAccountTest* t) { t->startDataModule(smtp->port(), smtp->password() + QLatin1Char('x')); },
                "535"},
        };
    }
    // The one box of a failed letter: the general handler's, with the client's words.
    static void expectMailErrorBox(const DialogRecorder& rec, const char* clientWords)
    {
        // Exactly one box is expected, so no success message may follow the error.
        ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
        EXPECT_EQ(rec.last().title, "Velmora");
        EXPECT_TRUE(rec.last().text.contains(QString::fromUtf8(clientWords), Qt::CaseInsensitive))
            << rec.last().text.toStdString();
    }
    // Only plainSmtp is checked here, since sentNow already covers smtp. An empty list proves that
    // the no-STARTTLS case sent nothing over the plain connection.
    static bool noLetterAnywhere() { return plainSmtp->letters().isEmpty(); }

    static SmtpTestServer* smtp;
    static SmtpTestServer* plainSmtp;   // offers no STARTTLS
    std::unique_ptr<TestDb> db;
    QString oldHash;
    QStringList lettersBefore;
};
SmtpTestServer* OwnAccountTest::smtp = nullptr;
SmtpTestServer* OwnAccountTest::plainSmtp = nullptr;

// ------------------------------------------------------------ personal data

TEST_F(OwnAccountTest, PersonalDataAreShownDecodedAndStoredEncodedWithCapitals)
{
    DialogRecorder rec;
    QStringList shown;
    // The lambda is registered before N102Click opens the dialog. It records the shown values,
    // types new ones and saves.
    ModalDialog::next<TFormGeneralData>([&](TFormGeneralData* d) {
        EXPECT_EQ(d->windowTitle(), "Редактирование основных личных данных муниципального координатора");
        EXPECT_EQ(d->focusWidget()->objectName(), "Editsurname");
        for (const char* name : {"Editsurname", "Editname", "Editpatronymic", "EditPhone"})
            shown << d->findChild<QLineEdit*>(name)->text();
        shown << d->findChild<QLabel*>("LabelEmail")->text();
        // Worked normalisation from the checks below: "Петров-водкин" is stored as "Петров-Водкин"
        // with a capital after the hyphen, "анна" becomes "Анна", " сергеевна " is trimmed and
        // capitalised, and the phone is only trimmed.
        d->findChild<QLineEdit*>("Editsurname")->setText("Петров-водкин");
        d->findChild<QLineEdit*>("Editname")->setText("анна");
        d->findChild<QLineEdit*>("Editpatronymic")->setText(" сергеевна ");
        d->findChild<QLineEdit*>("EditPhone")->setText("  +7 (912) 345-67-89 ");
        d->findChild<QPushButton*>("BitBtn1")->click();
    });
    TFormGeneralData::N102Click(nullptr);

    EXPECT_EQ(shown, QStringList({"Иванов", "Иван", "Иванович", "+7 900 000-00-00", kCoordMail}));
    EXPECT_EQ(stored("surname"), b64("Петров-Водкин"));
    EXPECT_EQ(stored("name"), b64("Анна"));
    EXPECT_EQ(stored("patronymic"), b64("Сергеевна"));
    EXPECT_EQ(stored("phone"), b64("+7 (912) 345-67-89"));
    // User 2 shares user 1's name and patronymic, so only the surname shows whether the update
    // touched a single row.
    EXPECT_EQ(stored("surname", 2), b64("Петров")) << "another account was changed";
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    EXPECT_EQ(rec.last().text, "Данные обновлены.");
    EXPECT_FALSE(isOpen<TFormGeneralData>());
}

TEST_F(OwnAccountTest, LatinLetterInSurnameKeepsTheDialogOpen)
{
    DialogRecorder rec;
    bool stayedOpen = false;
    QString focused;
    bool savingWhileRed = true, redShown = false;
    ModalDialog::next<TFormGeneralData>([&](TFormGeneralData* d) {
        auto* surname = d->findChild<QLineEdit*>("Editsurname");
        auto* save = d->findChild<QPushButton*>("BitBtn1");
        surname->setText("Петрoв");   // the "o" is Latin
        // Both are read right after the surname edit, so the red style and the disabled save must
        // follow each change of that field.
        redShown = surname->styleSheet().contains("red");
        savingWhileRed = save->isEnabled();
        // Editing the phone re-checks only the patronymic, which is valid.
        d->findChild<QLineEdit*>("EditPhone")->setText("8 900 1");
        // Save is enabled again while the surname still holds a Latin letter. The click below is
        // therefore what must refuse it.
        EXPECT_TRUE(save->isEnabled());
        // The click must show the surname error, keep the dialog visible and leave focus on
        // Editsurname. BitBtn2 then closes the dialog, and the stored values stay as seeded.
        save->click();
        stayedOpen = d->isVisible();
        focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        d->findChild<QPushButton*>("BitBtn2")->click();
    });
    TFormGeneralData::N102Click(nullptr);

    EXPECT_TRUE(redShown);
    EXPECT_FALSE(savingWhileRed);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(focused, "Editsurname");
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_EQ(rec.last().text, "В фамилии используются недопустимые символы");
    EXPECT_EQ(stored("surname"), b64("Иванов"));
    EXPECT_EQ(stored("phone"), b64("+7 900 000-00-00"));
}

TEST_F(OwnAccountTest, PersonalDataChecksComeInOrder)
{
    struct Case {
        const char *surname, *name, *patronymic;
        const char* message;   // nullptr: all checks pass
        const char* focus;
    };
    // The first failing check wins. {"Ivanov","",""} reports the Latin surname before the empty
    // name, and {"Иванов"," ","Lol"} reports the blank name, not the Latin patronymic. A blank of
    // spaces counts as empty.
    const Case cases[] = {
        {"", "", "", "Не введена фамилия", "Editsurname"},
        {"   ", "Иван", "Иванович", "Не введена фамилия", "Editsurname"},
        {"Ivanov", "", "", "В фамилии используются недопустимые символы", "Editsurname"},
        {"Иванов", " ", "Lol", "Не введено имя", "Editname"},
        {"Иванов", "Иваn", "", "В имени используются недопустимые символы", "Editname"},
        {"Иванов", "Иван", "", "Не введено отчество", "Editpatronymic"},
        {"Иванов", "Иван", "Ивановиch", "В отчестве используются недопустимые символы", "Editpatronymic"},
        {"12345", "Иван", "Иванович", nullptr, nullptr},   // digits are not Latin letters
        {"Салтыков-Щедрин", "Ёжик", "Оглы 2-й", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.surname) + "|" + c.name + "|" + c.patronymic);
        // A fresh, unshown dialog and recorder per case keep each case's boxes and focus apart.
        // checkParams is called directly instead of through the save button.
        WindowFixture<TFormGeneralData> d {notShown};
        DialogRecorder& rec = d.dialogs();
        d->Editsurname->setText(QString::fromUtf8(c.surname));
        d->Editname->setText(QString::fromUtf8(c.name));
        d->Editpatronymic->setText(QString::fromUtf8(c.patronymic));
        const bool ok = d->checkParams();
        EXPECT_EQ(ok, c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(rec.count(), 1);
            EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
            EXPECT_EQ(rec.last().text, QString::fromUtf8(c.message));
            // Focus must land on the field that the message names.
            EXPECT_EQ(d->focusWidget() ? d->focusWidget()->objectName() : QString(), c.focus);
        } else {
            EXPECT_EQ(rec.count(), 0);
        }
    }
}

// ------------------------------------------------------------ place of work

TEST_F(OwnAccountTest, PlaceOfWorkIsStoredAsTypedAndConfirmedEvenWithoutARow)
{
    struct Case {
        int user;
        const char* shownPlace;
        int rowsAfter;
    };
    // User 1 has a tkz_users3add row and user 2 has none. Saving for user 2 is expected to give
    // the same confirmation without adding a row.
    const Case cases[] = {{1, "Школа № 1", 1}, {2, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        // Each case signs in as its user, so the dialog loads that user's place of work.
        db->signIn(c.user, 5);
        DialogRecorder rec;
        QString shown;
        ModalDialog::next<TFormWorkPost>([&](TFormWorkPost* d) {
            shown = d->findChild<QLineEdit*>("EditplaceWork")->text();
            EXPECT_EQ(d->focusWidget()->objectName(), "EditplaceWork");
            // Leading and trailing spaces and quotes are kept. The final check expects this text
            // stored untrimmed, unlike the personal data.
            d->findChild<QLineEdit*>("EditplaceWork")->setText("  Лицей \"Интеллект\" ");
            d->findChild<QLineEdit*>("EditpostWork")->setText("Методист");
            d->findChild<QPushButton*>("BitBtn1")->click();
        });
        TFormWorkPost::N103Click(nullptr);

        EXPECT_EQ(shown, QString::fromUtf8(c.shownPlace));
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
        EXPECT_EQ(rec.last().text, "Данные обновлены.");
        EXPECT_EQ(db->count(QStringLiteral("`tkz_users3add` WHERE `user_id`=%1").arg(c.user)), c.rowsAfter);
    }
    // CONCAT with "|" puts both fields in one value and keeps the spaces around the place visible.
    EXPECT_EQ(db->scalar("SELECT CONCAT(`placeWork`,'|',`postWork`) FROM `tkz_users3add` WHERE `user_id`=1").toString(),
        "  Лицей \"Интеллект\" |Методист");
}

// ------------------------------------------------------------ new password

TEST_F(OwnAccountTest, NewPasswordIsStoredHashedAndMailedToTheLogin)
{
    DialogRecorder rec;
    ModalDialog::next<TFormChangePassword>([](TFormChangePassword* d) {
        auto* edit = d->findChild<QLineEdit*>("EditPassword");
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->maxLength(), 25);
        EXPECT_EQ(d->focusWidget(), edit);
        // The typed password has outer spaces and HTML-special characters. It must be stored
        // trimmed as "Нов<ый>&Pass9", appear escaped as &lt; &gt; &amp; in the HTML body, and
        // appear raw in the text part.
        edit->setText(" Нов<ый>&Pass9 ");
        d->findChild<QPushButton*>("BitBtn1")->click();
    });
    TFormChangePassword::N104Click(nullptr);

    const QString hash = storedHash(1);
    // "$2a$10$" is the bcrypt prefix for version 2a and cost 10.
    EXPECT_TRUE(hash.startsWith("$2a$10$")) << hash.toStdString();
    EXPECT_TRUE(TBCrypt::CheckPassword("Нов<ый>&Pass9", hash));
    EXPECT_EQ(storedHash(2), oldHash);
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    EXPECT_EQ(rec.last().text, "На электронную почту coord@area.test Вам отправлен новый пароль.");

    // The letter must go to the login address, kCoordMail, and exactly one letter is expected
    // there.
    const QStringList letters = sentNow(kCoordMail);
    ASSERT_EQ(letters.size(), 1);
    const QJsonObject got = smtptest::readLetter(letters.first());
    EXPECT_EQ(got["subject"].toString(), "Изменение пароля");
    EXPECT_EQ(got["from_name"].toString(), "Образовательный центр \"Тавелин\"");
    EXPECT_EQ(got["content_type_header"].toString(), "text/html; charset=windows-1251");
    EXPECT_TRUE(got["body"].toString().contains(
        "<P align=\"center\"><B>Ваш новый пароль:</B></P><P align=\"center\"><B><font size=\"+2\">Нов&lt;ый&gt;&amp;Pass9</font></B></P>"))
        << got["body"].toString().toStdString();
    EXPECT_TRUE(got["text"].toString().contains("Ваш новый пароль:Нов<ый>&Pass9"));
    // The letter travelled over TLS after the login.
    EXPECT_TRUE(got["received"].toString().contains("ESMTPSA")) << got["received"].toString().toStdString();
}

TEST_F(OwnAccountTest, BlankOrCancelledNewPasswordChangesNothing)
{
    struct Case {
        const char* typed;
        const char* button;
        int boxes;
    };
    // A blank password saved with BitBtn1 gives one error box; a real password cancelled with
    // BitBtn2 gives none. Both must leave the hash as seeded.
    for (const Case& c : {Case {"    ", "BitBtn1", 1}, Case {"Другой1", "BitBtn2", 0}}) {
        SCOPED_TRACE(c.button);
        DialogRecorder rec;
        ModalDialog::next<TFormChangePassword>([&](TFormChangePassword* d) {
            d->findChild<QLineEdit*>("EditPassword")->setText(QString::fromUtf8(c.typed));
            d->findChild<QPushButton*>(c.button)->click();
        });
        TFormChangePassword::N104Click(nullptr);
        ASSERT_EQ(rec.count(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
            EXPECT_EQ(rec.last().text, "Не введен новый пароль");
        }
        EXPECT_EQ(storedHash(1), oldHash);
    }
    // Checked once after both cases because sentNow spans the whole test.
    EXPECT_TRUE(sentNow().isEmpty());
}

TEST_F(OwnAccountTest, NewPasswordStaysStoredWhenTheLetterFails)
{
    int n = 0;
    for (const MailFailure& f : mailFailures()) {
        SCOPED_TRACE(f.name);
        f.arrange(this);
        // Each failure types its own password, so a hash stored in an earlier case cannot satisfy
        // this case's check.
        const QString typed = QStringLiteral("Kept-After-Failure-%1").arg(++n);
        DialogRecorder rec;
        ModalDialog::next<TFormChangePassword>([typed](TFormChangePassword* d) {
            d->findChild<QLineEdit*>("EditPassword")->setText(typed);
            d->findChild<QPushButton*>("BitBtn1")->click();
        });
        // The handler runs through fromMenu because the failure box is expected from the general
        // handler, as expectMailErrorBox checks.
        fromMenu([] { TFormChangePassword::N104Click(nullptr); });

        expectMailErrorBox(rec, f.clientWords);
        // The new hash must stay stored though the letter failed, the opposite of the
        // forgotten-password reset below.
        EXPECT_TRUE(TBCrypt::CheckPassword(typed, storedHash(1)));
        EXPECT_EQ(storedHash(2), oldHash);
        EXPECT_TRUE(sentNow().isEmpty());
        EXPECT_TRUE(noLetterAnywhere());
        EXPECT_FALSE(isOpen<TFormChangePassword>());
    }
}

// ------------------------------------------------------------ forgotten password

void resetFor(const QString& typed)
{
    // The checks are registered before N10Click opens the dialog: Edit1 takes up to 256 characters
    // and has focus, then the typed text is submitted with BitBtn1.
    ModalDialog::next<TFormForgotPassword>([typed](TFormForgotPassword* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("Edit1")->maxLength(), 256);
        EXPECT_EQ(d->focusWidget(), d->findChild<QLineEdit*>("Edit1"));
        d->findChild<QLineEdit*>("Edit1")->setText(typed);
        d->findChild<QPushButton*>("BitBtn1")->click();
    });
    TFormForgotPassword::N10Click(nullptr);
}

TEST_F(OwnAccountTest, ForgottenPasswordRefusesWhatIsNoKnownAddress)
{
    DataMC->userID = -1;   // nobody needs to be signed in
    struct Case {
        const char* typed;
        const char* message;
    };
    // Blank input counts as no login. "coord.area.test" lacks "@", and "coord@areatest" lacks a
    // dot in the domain. The unknown address keeps its leading space, so the expected message
    // shows two spaces before it.
    const Case cases[] = {
        {"", "Не введен логин "},
        {"   ", "Не введен логин "},
        {"coord.area.test", "Введенный логин не является адресом электронной почты"},
        {"coord@areatest", "Введенный логин не является адресом электронной почты"},
        {" nobody@area.test", "Пользователь с логином  nobody@area.test не найден в БД"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DialogRecorder rec;
        resetFor(QString::fromUtf8(c.typed));
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
        EXPECT_EQ(rec.last().text, QString::fromUtf8(c.message));
    }
    // Counts accounts whose hash differs from oldHash, so zero means no case reset any password.
    EXPECT_EQ(db->count(QStringLiteral("`tkz_users` WHERE `password`<>'%1'").arg(oldHash)), 0);
    EXPECT_TRUE(sentNow().isEmpty());
}

QString mailedPassword(const QString& eml)
{
    // The capitals after "Ваш пароль:" are taken from the text part. A missing match gives an
    // empty string, which then fails the eight-letter check.
    const QString text = smtptest::readLetter(eml)["text"].toString();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Ваш пароль:([A-Z]+)")).match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

TEST_F(OwnAccountTest, ForgottenPasswordOfAParticipantIsResetAndMailed)
{
    DataMC->userID = -1;
    DialogRecorder rec;
    resetFor(QString::fromLatin1(kPupilMail));

    ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    EXPECT_EQ(rec.last().text, "На электронную почту pupil@school.test Вам отправлен пароль.");
    const QStringList letters = sentNow(kPupilMail);
    ASSERT_EQ(letters.size(), 1);
    const QJsonObject got = smtptest::readLetter(letters.first());
    EXPECT_EQ(got["subject"].toString(), "Восстановление пароля");
    EXPECT_EQ(got["content_type_header"].toString(), "text/html; charset=windows-1251");
    const QString password = mailedPassword(letters.first());
    // The reset password must be exactly eight letters from A to Y.
    EXPECT_TRUE(QRegularExpression("^[A-Y]{8}$").match(password).hasMatch()) << password.toStdString();
    EXPECT_TRUE(TBCrypt::CheckPassword(password, storedHash(3)));
    // Only user 3's hash may change; users 1 and 2 keep the seeded one.
    EXPECT_EQ(storedHash(1), oldHash);
    EXPECT_EQ(storedHash(2), oldHash);
}

TEST_F(OwnAccountTest, LookAlikeAddressGetsNoLetterTheAccountsOwnAddressDoes)
{
    // The database's comparison takes "ö" for "o"; the typed domain is
    // another one, and must not receive the account's new password.
    DialogRecorder rec;
    resetFor(QStringLiteral("pupil@schöol.test"));
    ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.last().text, "На электронную почту pupil@school.test Вам отправлен пароль.");
    const QStringList all = sentNow();
    ASSERT_EQ(all.size(), 1);
    // The letter's entry must contain the account's own address, not the typed look-alike.
    EXPECT_TRUE(all.first().contains("/pupil@school.test/")) << all.first().toStdString();
    EXPECT_TRUE(TBCrypt::CheckPassword(mailedPassword(all.first()), storedHash(3)));
}

TEST_F(OwnAccountTest, AFailedLetterLeavesTheAccountWithItsPreviousPassword)
{
    for (const MailFailure& f : mailFailures()) {
        SCOPED_TRACE(f.name);
        f.arrange(this);
        DataMC->userID = -1;
        // Read after arrange in each case, so the comparison covers only this reset attempt.
        const QString before = storedHash(3);
        DialogRecorder rec;
        fromMenu([] { resetFor(QString::fromLatin1(kPupilMail)); });

        expectMailErrorBox(rec, f.clientWords);
        // Nobody learnt a new password, so none was kept.
        EXPECT_EQ(storedHash(3), before);
        // The seeded plain password still matches, so the hash was not replaced even with an equal
        // value.
        EXPECT_TRUE(TBCrypt::CheckPassword(QString::fromLatin1(kOldPassword), storedHash(3)));
        EXPECT_EQ(storedHash(1), oldHash);
        EXPECT_TRUE(sentNow().isEmpty());
        EXPECT_TRUE(noLetterAnywhere());
        EXPECT_FALSE(isOpen<TFormForgotPassword>());
    }
}

TEST_F(OwnAccountTest, AddressTheMailCannotTakeIsRefusedBeforeTheReset)
{
    // A local part in Cyrillic needs an extension of mail that the letter
    // cannot rely on; resetting first would leave a password nobody knows.
    db->exec(QStringLiteral("INSERT INTO `tkz_users` (`id`,`roleID`,`surname`,`email`,`password`,`areaID`) "
                            "VALUES (4,4,'%1','ученик@school.test','%2',5)")
                 .arg(b64("Ученик"), oldHash));
    DataMC->userID = -1;
    DialogRecorder rec;
    fromMenu([] { resetFor(QStringLiteral("ученик@school.test")); });

    ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_TRUE(rec.last().text.contains("ученик@school.test")) << rec.last().text.toStdString();
    // The old password still matching shows that the refusal came before any reset.
    EXPECT_TRUE(TBCrypt::CheckPassword(QString::fromLatin1(kOldPassword), storedHash(4))) << "the password was reset";
    EXPECT_TRUE(sentNow().isEmpty());
}

}   // namespace
