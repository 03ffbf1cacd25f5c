// The support log through the program's own windows: failed actions leave
// their codes, statement names and boxes in it, and none of the personal
// values the database holds or the user typed; the menu's window shows it
// and copies it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>

#include "DialogRecorder.h"
#include "TestDb.h"
#include "Version.h"
#include "WindowFixture.h"
#include "account/UnitChangePassword.h"
#include "account/UnitCheckauthorization.h"
#include "account/UnitForgotPassword.h"
#include "account/UnitGeneralData.h"
#include "account/UpdateCheck.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "app/UnitSupportLog.h"
#include "data/AUnitDataMC.h"
#include "data/Settings.h"
#include "data/SupportLog.h"
#include "security/Bcrypt.h"

namespace {

// The log may name kLogin, because sign-in lines carry it. The three other constants must never
// appear in it.
const char* const kLogin = "coord@area.test";
const char* const kPassword = "Secret-1";
const char* const kMailUser = "centre.sender@centre.test";
const char* const kMailPassword = "Mail-Pass-77";

// SetUp redirects the support log into a temporary folder and seeds a database with every kind of
// personal value. It then writes a config whose mail section points at a port with no server and
// opens the main window on it. TearDown releases the window and database and restores the log
// folder.
class SupportLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log folder in use before the test is saved so that TearDown can put it back. Until
        // then, all logging goes into logDir, which is removed with the fixture.
        runFolder = SupportLog::folder();
        SupportLog::setFolder(logDir.path());
        // The area's coordinator, a colleague, pupils with their extra data,
        // a mentor and an accompanying person: every kind of personal value.
        const QString hash = TBCrypt::HashPassword(kPassword, 4);
        // QString::arg with several arguments fills the lowest remaining placeholders in order.
        // The first call fills %1 to %9, including %6, the shared hash, in all four user rows. The
        // second call fills %10 to %18, and the third fills %19 to %21: two SNILS values and the
        // version. Mentor and maintainer values are stored as plain text.
        db = std::make_unique<TestDb>(
            QStringLiteral(
                "INSERT INTO tkz_areas (id, name) VALUES (5, 'Район');\n"
                "INSERT INTO tkz_periods (id, name, active) VALUES (2, '2024-2025', 1);\n"
                "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, password, areaID,"
                " isActive) VALUES"
                " (10, 3, '%1', '%2', '%3', '%4', '%5', '%6', 5, 1),"
                " (11, 3, '%7', '%8', '%9', '%10', 'kolleg.brodsky@area.test', '%6', 5, 1),"
                " (20, 4, '%11', '%12', '%13', '%14', 'zhukova.pupil@school.test', '%6', 5, 1),"
                " (21, 4, '%15', '%16', '%17', '%18', 'tarasov.pupil@school.test', '%6', 5, 1);\n"
                "INSERT INTO tkz_users4add (usersID, classStudy, snils, INN) VALUES"
                " (20, 9, '%19', '500100732259'), (21, 10, '%20', '772811111111');\n"
                "INSERT INTO tkz_usersmentor (usersID, educationListID, periodsID, surname, name, patronymic,"
                " placeOfwork, phone, email) VALUES"
                " (20, 1, 2, 'Наставникова', 'Вероника', 'Игоревна', 'Гимназия Лучезарная', '+7 913 222-33-44',"
                " 'mentor.vero@school.test');\n"
                "INSERT INTO tkz_maintainer (areaID, surname, name, patronymic, eMail, phone) VALUES"
                " (5, 'Сопровождаев', 'Мирон', 'Львович', 'miron.escort@area.test', '+7 905 777-88-99');\n"
                "INSERT INTO tkz_updatearm (roleID, Version) VALUES (3, '%21')")
                .arg(b64("Сидорова"), b64("Анна"), b64("Петровна"), b64("+7 900 123-45-67"),
                    QString::fromLatin1(kLogin), hash, b64("Бродский"), b64("Лев"), b64("Маркович"))
                .arg(b64("+7 901 555-11-22"), b64("Жукова"), b64("Дарина"), b64("Олеговна"), b64("+7 902 100-20-30"),
                    b64("Тарасов"), b64("Всеволод"), b64("Ярославович"), b64("+7 903 400-50-60"))
                .arg(b64("123-456-789 01"), b64("987-654-321 00"), UpdateCheck::ownVersion()));
        // The settings are first written as the test database describes them, then their mail
        // group is overwritten below.
        const QString config = db->outputDir() + QStringLiteral("/log.ini");
        writeSettingsFile(db->settings(), config);
        {
            // The centre's mail server does not answer: letters fail at connecting.
            QSettings ini(config, QSettings::IniFormat);
            ini.beginGroup("mail");
            ini.setValue("Host", "127.0.0.1");
            ini.setValue("Port", closedPort());
            ini.setValue("User", kMailUser);
            // The mail password is stored base64-encoded in the file, but the check at the end
            // looks for its plain form in the log.
            ini.setValue("Password", QByteArray(kMailPassword).toBase64());
            ini.setValue("TimeoutSec", 10);
        }
        // config is captured by value, so the lambda keeps its own copy of the path.
        main.open([config] { return createMainWindow(config); });
        QApplication::processEvents();
    }
    void TearDown() override
    {
        main.release();
        db.reset();
        SupportLog::setFolder(runFolder);
    }

    // Same steps as the sign-in helper of the other fixture, without Cancel or an announcement.
    void signIn(const QString& login, const QString& password)
    {
        ModalDialog::next<TFormCheckauthorization>([=](TFormCheckauthorization* d) {
            d->Edit1->setText(login);
            d->Edit2->setText(password);
            d->BitBtn1->click();
        });
        chooseFromMenu(main->MainMenu1(), "N2");
    }

    // Every text value of the fixture's personal columns, as a person reads
    // it (encoded ones decoded), read from the database itself.
    QStringList personalValues() const
    {
        struct Column {
            const char* table;
            const char* column;
            bool encoded;
        };
        const Column columns[] = {
            {"tkz_users", "surname", true},
            {"tkz_users", "name", true},
            {"tkz_users", "patronymic", true},
            {"tkz_users", "phone", true},
            {"tkz_users", "email", false},
            {"tkz_users", "password", false},
            {"tkz_users4add", "snils", true},
            {"tkz_users4add", "INN", false},
            {"tkz_usersmentor", "surname", false},
            {"tkz_usersmentor", "name", false},
            {"tkz_usersmentor", "patronymic", false},
            {"tkz_usersmentor", "phone", false},
            {"tkz_usersmentor", "email", false},
            {"tkz_maintainer", "surname", false},
            {"tkz_maintainer", "name", false},
            {"tkz_maintainer", "patronymic", false},
            {"tkz_maintainer", "phone", false},
            {"tkz_maintainer", "eMail", false},
        };
        // Reads each listed column from every row. Encoded columns go through TDataMC::decode, and
        // the rest are taken as text.
        QStringList values;
        for (const Column& c : columns) {
            QSqlQuery q(db->db());
            // Backticks quote the column and table names in MySQL syntax.
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT `%1` FROM `%2`").arg(c.column, c.table)));
            while (q.next()) {
                const QString v = c.encoded ? TDataMC::decode(q.value(0)) : q.value(0).toString();
                // The coordinator's own login is what sign-in names.
                if (v.size() >= 3 && v != QString::fromLatin1(kLogin))
                    values << v;
            }
        }
        return values;
    }

    QTemporaryDir logDir;
    QString runFolder;   // the test program's own log folder
    std::unique_ptr<TestDb> db;
    WindowFixture<TFormMainMC> main {openLater};
};

TEST_F(SupportLogTest, FailedActionsAreLoggedByCodeAndNameWithoutPersonalValues)
{
    // The recorder holds every box shown. Each step clears it after its checks, so the next check
    // sees only its own box.
    DialogRecorder& rec = main.dialogs();
    const QString wrongPassword = QStringLiteral("Wrong-Pass-42");
    const QString typedSurname = QStringLiteral("Кузнецова");
    const QString typedPhone = QStringLiteral("+7 999 888-77-66");
    const QString unknownAddress = QStringLiteral("nobody.here@school.test");
    const QString newPassword = QStringLiteral("Fresh-Pass-9");

    // A wrong password, then the right one.
    signIn(kLogin, wrongPassword);
    ASSERT_EQ(rec.texts(), QStringList {"Не верный пароль или учетная запись заблокирована"});
    rec.clear();
    signIn(kLogin, kPassword);
    ASSERT_EQ(DataMC->userID, 10);

    // The database refuses the own personal data, and says so with the values.
    db->exec(QStringLiteral(
        "CREATE TRIGGER refuse_personal BEFORE UPDATE ON tkz_users FOR EACH ROW BEGIN"
        " DECLARE m VARCHAR(255); SET m = CONCAT('Отказано: ', CAST(FROM_BASE64(NEW.surname) AS CHAR CHARACTER SET"
        " utf8mb4), ' ', NEW.email); SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = m; END"));
    ModalDialog::next<TFormGeneralData>([&](TFormGeneralData* d) {
        d->Editsurname->setText(typedSurname);
        d->EditPhone->setText(typedPhone);
        d->BitBtn1->click();
    });
    chooseFromMenu(main->MainMenu1(), "N102");
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().title, "Velmora");
    // The box on screen may show the database's message with the typed surname. The log keeps only
    // the code and the statement name.
    EXPECT_TRUE(rec.last().text.contains(typedSurname)) << rec.last().text.toStdString();
    rec.clear();
    // The trigger is dropped so that later steps can update tkz_users again.
    db->exec(QStringLiteral("DROP TRIGGER refuse_personal"));

    // A forgotten password for an address nobody has: the box quotes it.
    ModalDialog::next<TFormForgotPassword>([&](TFormForgotPassword* d) {
        d->findChild<QLineEdit*>("Edit1")->setText(unknownAddress);
        d->findChild<QPushButton*>("BitBtn1")->click();
    });
    chooseFromMenu(main->MainMenu1(), "N10");
    // The box quotes the address in full. The expected log line for this box is cut at "…", before
    // the address.
    ASSERT_EQ(rec.texts(), QStringList {"Пользователь с логином " + unknownAddress + " не найден в БД"});
    rec.clear();

    // A new password whose letter cannot go: the mail server is not there.
    ModalDialog::next<TFormChangePassword>([&](TFormChangePassword* d) {
        d->findChild<QLineEdit*>("EditPassword")->setText(newPassword);
        d->findChild<QPushButton*>("BitBtn1")->click();
    });
    chooseFromMenu(main->MainMenu1(), "N104");
    ASSERT_EQ(rec.count(), 1) << rec.texts().join(" | ").toStdString();
    // The letter for the new password cannot be sent, so the box starts with "SMTP ".
    EXPECT_TRUE(rec.last().text.startsWith("SMTP ")) << rec.last().text.toStdString();
    rec.clear();

    QFile file(QDir(logDir.path()).filePath("velmora.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    // No read or write permission may be set for group or others on the log file.
    EXPECT_EQ(file.permissions()
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
        QFileDevice::Permissions());

    // (a) what support asks about is there, in the order it happened.
    const QStringList expected = {
        QString::asprintf("start: Velmora %d.%d.%d.%d, Qt ", VELMORA_VERSION_MAJOR, VELMORA_VERSION_MINOR,
            VELMORA_VERSION_PATCH, VELMORA_VERSION_BUILD),
        "link: connect done, profile 0, server 1 of 1",
        QStringLiteral("sign-in: refused: wrong password, login ") + kLogin,
        "box: Error \"Error\": Не верный пароль или учетная запись заблокирована",
        QStringLiteral("sign-in: signed in, login ") + kLogin + ", user 10, area 5",
        "sql: GeneralDataUPD failed, error 1644",
        "box: Error \"Velmora\" [database error 1644 in GeneralDataUPD]",
        "box: Error \"Error\": Пользователь с логином …",
        "transfer: SMTP letter failed, curl 7, sent 0 B, received 0 B, 1 recipient(s)",
        "box: Error \"Velmora\": SMTP …",
    };
    // Each line is searched from the end of the previous match, so the order is checked too. For
    // example, a 30-character line found at 20 moves the next search to 50. A missing line leaves
    // the position unchanged, so the lines after it are still checked.
    qsizetype at = 0;
    for (const QString& e : expected) {
        const qsizetype found = log.indexOf(e, at);
        EXPECT_GE(found, 0) << "missing after position " << at << ": " << e.toStdString() << "\n" << log.toStdString();
        if (found >= 0)
            at = found + e.size();
    }

    // (b) and no personal value: stored, typed or new.
    QStringList values = personalValues();
    values << wrongPassword << kPassword << newPassword << typedSurname << typedPhone << unknownAddress << kMailPassword
           << kMailUser;
    // The size check and the stored hash together show that the database query really returned its
    // rows, so an empty list cannot pass vacuously.
    EXPECT_GT(values.size(), 30);
    EXPECT_TRUE(values.contains(db->scalar("SELECT password FROM tkz_users WHERE id=10").toString()));
    for (const QString& v : values)
        EXPECT_FALSE(log.contains(v)) << "personal value in the log: " << v.toStdString();
}

TEST_F(SupportLogTest, MenuWindowShowsTheLogAndCopiesIt)
{
    // Reachable signed out: it is wanted most when signing in fails.
    signIn(kLogin, QStringLiteral("Not-Her-Password"));
    ASSERT_EQ(main.dialogs().count(), 1);
    ASSERT_EQ(DataMC->userID, -1);
    QString shown, copied, told;
    // The clipboard is cleared first, so the copied text can only come from BitBtnCopy.
    ModalDialog::next<TFormSupportLog>([&](TFormSupportLog* w) {
        EXPECT_EQ(w->windowTitle(), "Журнал работы");
        EXPECT_TRUE(w->Memo1->isReadOnly());
        shown = w->Memo1->toPlainText();
        QApplication::clipboard()->clear();
        w->BitBtnCopy->click();
        copied = QApplication::clipboard()->text();
        told = w->LabelCopied->text();
        // A screenshot is saved only when the environment variable names a folder.
        if (const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR"); !dir.isEmpty())
            w->grab().save(QDir(dir).filePath("support-log.png"));
        w->BitBtnClose->click();
    });
    chooseFromMenu(main->MainMenu1(), "supportLog1");

    // The window shows exactly what SupportLog::read returns. The text starts with today's date,
    // and its last line is the box from the refused sign-in, the last event logged before the
    // window opened.
    EXPECT_EQ(shown, SupportLog::read());
    EXPECT_TRUE(shown.startsWith(QDateTime::currentDateTime().toString("yyyy-MM-dd")));
    EXPECT_TRUE(shown.contains("start: Velmora"));
    EXPECT_TRUE(shown.trimmed().endsWith("box: Error \"Error\": Не верный пароль или учетная запись заблокирована"))
        << shown.toStdString();
    EXPECT_EQ(copied, shown);
    EXPECT_EQ(told, "Журнал скопирован в буфер обмена");
}

}   // namespace
