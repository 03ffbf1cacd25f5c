// Registering experts, school coordinators and pupils as the coordinator
// does it: the rows, their encodings, the hash, the record file; the checks;
// and the registration's writes as one transaction.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QToolButton>
#include <functional>

#include "Oracles.h"
#include "RegistrationSupport.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "participants/UnitEmergencyAppend.h"
#include "forms/Registration.h"
#include "staff/UnitRegistrCoord.h"
#include "staff/UnitRegistrExpert.h"
#include "ui/DbLookupCombo.h"

namespace {

// Fixture on RegistrationDbTest with lookups by login and the paths of record files. Logins are
// spliced into the SQL, so the ones used here hold no quote.
class RegisterAccountTest : public RegistrationDbTest {
protected:
    QString folder() const { return db->outputDir() + "/Экстренная регистрация"; }
    QString recordPath(const QString& fileName) const { return folder() + "/" + fileName; }
    // Counts exact `email` matches: 0 after a refusal, 1 after a registration, including after a
    // race.
    int accounts(const QString& login) const
    {
        return number(QString("SELECT COUNT(*) FROM tkz_users WHERE email='%1'").arg(login));
    }
    // Keys the follow-up queries on `tkz_users` and its dependent tables after a successful
    // registration.
    int idOf(const QString& login) const
    {
        return number(QString("SELECT id FROM tkz_users WHERE email='%1'").arg(login));
    }
};

// `names` may be shorter than the full edit lists: the pupil test fills five edits and leaves the
// generated password alone.
void fill(QWidget* w, const QStringList& names, const QStringList& values)
{
    for (int i = 0; i < names.size(); ++i)
        w->findChild<QLineEdit*>(names.at(i))->setText(values.at(i));
}

// Order is surname, name, patronymic, login, password, phone; every values list below follows it,
// and `mid(0, 5)` drops the phone.
const QStringList kStaffEdits = {"Editsurname", "Editname", "Editpatronymic", "EditEMail", "EditPassword", "EditPhone"};
// The pupil window spells these names with different capitals, for example `EditSurName`.
const QStringList kPupilEdits = {"EditSurName", "EditName", "EditPatronymic", "EditEMail", "EditPassword", "EditPhone"};

TEST_F(RegisterAccountTest, ExpertWithTwoSubjects)
{
    WindowFixture<TFormRegistrExpert> w;
    DialogRecorder& rec = w.dialogs();
    EXPECT_EQ(w->windowTitle(), "Регистрация экспертов");
    // The subject boxes come from the subjects' list, by name.
    QStringList boxes;
    // Records each box as objectName=text, for example check_1=Математика, so both the key and the
    // label are checked.
    for (QCheckBox* c : w->ScrollBox1->findChildren<QCheckBox*>())
        boxes << c->objectName() + "=" + c->text();
    EXPECT_EQ(boxes, QStringList({"check_1=Математика", "check_2=Физика", "check_3=Химия"}));
    // These are the defaults before the test picks its own values below.
    EXPECT_EQ(w->DBLookupComboBox1->keyValue().toInt(), 10);   // the first level
    EXPECT_EQ(w->DBLookupComboBox3->currentText(), "Гимназия №2");   // the first school by name

    // Combo 1 decides the stored roleID (11) and combo 3 the schoolID (2); the ASSERT guards the
    // row checks below.
    ASSERT_TRUE(w->DBLookupComboBox1->setKeyValue(11));
    ASSERT_TRUE(w->DBLookupComboBox3->setKeyValue(2));
    w->findChild<QCheckBox*>("check_1")->setChecked(true);
    w->findChild<QCheckBox*>("check_3")->setChecked(true);
    // The values show the normalisation. Names are trimmed and capitalised (иванова-петрова
    // becomes Иванова-Петрова, SERGEEVNA becomes Sergeevna), the login and password are trimmed,
    // and the phone is left empty.
    fill(w.get(), kStaffEdits, {"  иванова-петрова ", "анна", "SERGEEVNA", "  expert@x.ru ", " Пароль 1 ", ""});
    button(w.get(), "BitBtn2")->click();

    ASSERT_EQ(rec.count(), 1) << rec.texts().join(" | ").toStdString();
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    // The message keeps the surname exactly as typed, blanks included, between the fixed words.
    EXPECT_EQ(rec.last().text, "Пользователь   иванова-петрова  успешно зарегистрирован в БД");

    const int id = idOf("expert@x.ru");
    ASSERT_GT(id, 5);
    QSqlQuery q(db->db());
    ASSERT_TRUE(
        q.exec(QString("SELECT roleID, surname, name, patronymic, phone, areaID, schoolID, dateCreate, dateLastEnter,"
                       " isActive, password FROM tkz_users WHERE id=%1")
                   .arg(id)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 11);
    // Names are stored as the Base64 of their normalised form.
    EXPECT_EQ(q.value(1).toString(), b64("Иванова-Петрова"));
    EXPECT_EQ(q.value(2).toString(), b64("Анна"));
    EXPECT_EQ(q.value(3).toString(), b64("Sergeevna"));
    EXPECT_EQ(q.value(4).toString(), "");   // Base64 of nothing
    EXPECT_EQ(q.value(5).toInt(), 1);
    EXPECT_EQ(q.value(6).toInt(), 2);
    EXPECT_EQ(q.value(7).toDate(), QDate::currentDate());
    EXPECT_EQ(q.value(8).toDate(), QDate::currentDate());
    EXPECT_EQ(q.value(9).toInt(), 1);
    const QString hash = q.value(10).toString();
    // The prefix is a bcrypt hash at cost 10. Only the trimmed password verifies; the padded one
    // is rejected.
    EXPECT_TRUE(hash.startsWith("$2a$10$"));
    EXPECT_TRUE(bcryptAccepts("Пароль 1", hash));
    EXPECT_FALSE(bcryptAccepts(" Пароль 1 ", hash));

    // An expert gets one `tkz_users3add` row with placeholder workplace and post, plus one subject
    // row per ticked box: check_1 and check_3 give 1,3.
    EXPECT_EQ(text(QString("SELECT CONCAT(placeWork, '|', postWork) FROM tkz_users3add WHERE user_id=%1").arg(id)),
        "Не определено|Не определена");
    EXPECT_EQ(text(QString("SELECT GROUP_CONCAT(educationListID ORDER BY educationListID) FROM tkz_userseducation"
                           " WHERE usersID=%1")
                       .arg(id)),
        "1,3");

    // The file is named as typed, holds the names normalised and the
    // credentials as stored, and only its owner may read it.
    const QString path = recordPath("  иванова-петрова  анна SERGEEVNA.txt");
    ASSERT_TRUE(QFileInfo::exists(path)) << QDir(folder()).entryList().join(",").toStdString();
    // Only the group and other read/write bits are checked; all of them must be clear.
    EXPECT_EQ(
        QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
    // Eight lines: labels right-aligned on their colons, a rule of 96 underscores, then the login
    // and password as stored, that is trimmed.
    EXPECT_EQ(cp1251Lines(path),
        QStringList({
            "           Дата регистрации: " + today(),
            "                 Роль в АИС: Эксперт школьного этапа",
            "                    Фамилия: Иванова-Петрова",
            "                        Имя: Анна",
            "                   Отчество: Sergeevna",
            QString(96, '_'),
            "Логин (E-Mail): expert@x.ru",
            "        Пароль: Пароль 1",
        }));

    // Pressing again is refused: the login exists now.
    rec.clear();
    // The same filled window is pressed again, and the duplicate-login check refuses it before any
    // insert.
    button(w.get(), "BitBtn2")->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо.");
    EXPECT_EQ(accounts("expert@x.ru"), 1);
}

TEST_F(RegisterAccountTest, SchoolCoordinator)
{
    WindowFixture<TFormRegistrCoord> w;
    DialogRecorder& rec = w.dialogs();
    // Only the area's active schools are listed; without a choice the stored school is 1.
    EXPECT_EQ(w->DBLookupComboBox3->count(), 2);   // the active schools of the area
    fill(w.get(), kStaffEdits, {"Петров", "Пётр", "Петрович", "coord@x.ru", "secret", " +7 (900) 1 "});
    button(w.get(), "BitBtn2")->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Пользователь Петров успешно зарегистрирован в БД");
    const int id = idOf("coord@x.ru");
    // Role 7. The coordinator gets a `tkz_users3add` row but no subject rows.
    EXPECT_EQ(number(QString("SELECT roleID FROM tkz_users WHERE id=%1").arg(id)), 7);
    EXPECT_EQ(number(QString("SELECT schoolID FROM tkz_users WHERE id=%1").arg(id)), 1);
    // The phone is stored as typed, blanks included.
    EXPECT_EQ(text(QString("SELECT phone FROM tkz_users WHERE id=%1").arg(id)), b64(" +7 (900) 1 "));
    EXPECT_EQ(number(QString("SELECT COUNT(*) FROM tkz_users3add WHERE user_id=%1").arg(id)), 1);
    EXPECT_EQ(number(QString("SELECT COUNT(*) FROM tkz_userseducation WHERE usersID=%1").arg(id)), 0);
    EXPECT_TRUE(bcryptAccepts("secret", text(QString("SELECT password FROM tkz_users WHERE id=%1").arg(id))));
    const QStringList lines = cp1251Lines(recordPath("Петров Пётр Петрович.txt"));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.at(1), "                 Роль в АИС: Школьный координатор");
    EXPECT_EQ(lines.at(7), "        Пароль: secret");
}

TEST_F(RegisterAccountTest, PupilWithClassAndPlaceholderBirthday)
{
    WindowFixture<TFormEmergencyAppend> w;
    DialogRecorder& rec = w.dialogs();
    // The class defaults to 1.
    EXPECT_EQ(w->RadioClassStudy->classStudy(), 1);
    // SpeedButton1 puts a seven-letter password drawn from A–Y in the edit and shows it in clear
    // text; the test then registers it unchanged.
    w->SpeedButton1->click();
    const QString generated = w->EditPassword->text();
    EXPECT_TRUE(QRegularExpression("^[A-Y]{7}$").match(generated).hasMatch()) << generated.toStdString();
    EXPECT_EQ(w->EditPassword->echoMode(), QLineEdit::Normal);

    ASSERT_TRUE(w->DBLookupComboBox3->setKeyValue(2));
    w->findChild<QRadioButton*>("RadioClassStudy9")->setChecked(true);
    fill(w.get(), {"EditSurName", "EditName", "EditPatronymic", "EditEMail", "EditPhone"},
        {"сидоров", "иван", "иванович", "pupil@x.ru", "89001112233"});
    button(w.get(), "BitBtn2")->click();
    ASSERT_EQ(rec.count(), 1);
    // Pupils are announced as "Участник", and the surname again appears as typed.
    EXPECT_EQ(rec.last().text, "Участник сидоров успешно зарегистрирован в БД");

    const int id = idOf("pupil@x.ru");
    QSqlQuery q(db->db());
    ASSERT_TRUE(q.exec(QString("SELECT roleID, surname, schoolID, areaID, DATE(dateCreate), isActive, password, phone"
                               " FROM tkz_users WHERE id=%1")
                           .arg(id)));
    ASSERT_TRUE(q.next());
    // Pupils get role 4.
    EXPECT_EQ(q.value(0).toInt(), 4);
    EXPECT_EQ(q.value(1).toString(), b64("Сидоров"));
    EXPECT_EQ(q.value(2).toInt(), 2);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toDate(), QDate::currentDate());
    EXPECT_EQ(q.value(5).toInt(), 1);
    EXPECT_TRUE(bcryptAccepts(generated, q.value(6).toString()));
    EXPECT_EQ(q.value(7).toString(), b64("89001112233"));
    ASSERT_TRUE(q.exec(QString("SELECT classStudy, birthday FROM tkz_users4add WHERE usersID=%1").arg(id)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 9);
    // Class 9 gives a placeholder birthday 15 years back, that is 9 plus 6.
    EXPECT_EQ(q.value(1).toDate(), QDate::currentDate().addYears(-15));
    // A pupil gets a `tkz_users4add` row instead of a `tkz_users3add` row.
    EXPECT_EQ(number(QString("SELECT COUNT(*) FROM tkz_users3add WHERE user_id=%1").arg(id)), 0);

    // The file name keeps the names as typed, in lower case, while the lines hold them
    // capitalised. There is no role line; the class and the school name follow the names.
    EXPECT_EQ(cp1251Lines(recordPath("сидоров иван иванович.txt")),
        QStringList({
            "Дата экстренной регистрации: " + today(),
            "                    Фамилия: Сидоров",
            "                        Имя: Иван",
            "                   Отчество: Иванович",
            "             Класс обучения: 9",
            "Образовательная организация: МБОУ СОШ №1",
            QString(96, '_'),
            "Логин (E-Mail): pupil@x.ru",
            "        Пароль: " + generated,
        }));
}

TEST(RegistrationRules, PlaceholderBirthdayIsClassPlusSixYearsBack)
{
    // Class plus six years: class 1 on 2024-09-01 gives 2017, and class 11 gives 2007.
    EXPECT_EQ(Registration::placeholderBirthday(QDate(2024, 9, 1), 1), QDate(2017, 9, 1));
    EXPECT_EQ(Registration::placeholderBirthday(QDate(2024, 9, 1), 11), QDate(2007, 9, 1));
}

// Each window reports the first empty field only, in the same order, and
// focuses it; the expert window checks the subjects first.
TEST_F(RegisterAccountTest, ChecksRunInOrderAndStopAtTheFirst)
{
    struct Case {
        const char* window;
        QStringList values;   // surname, name, patronymic, login, password
        bool subject;   // (expert) a subject checked
        QString message;
        // Holds a key from `keys`; its position there selects the edit in `names`.
        const char* focused;   // index into the window's edit names, or null
    };
    // The first case has everything empty and no subject, yet the subject is reported first.
    // Blank-only values such as "  " count as empty.
    const QList<Case> cases = {
        {"expert", {"", "", "", "", ""}, false, "Не определена предметная область", nullptr},
        {"expert", {"  ", "", "", "", ""}, true, "Не введена фамилия", "surname"},
        {"expert", {"Ф", " ", "", "", ""}, true, "Не введено имя", "name"},
        {"expert", {"Ф", "И", "", "", ""}, true, "Не введено отчество", "patronymic"},
        {"expert", {"Ф", "И", "О", "  ", ""}, true, "Не введен логин (E-Mail)", "login"},
        {"expert", {"Ф", "И", "О", "l@x.ru", "   "}, true, "Не введен пароль", "password"},
        {"coordinator", {"", "И", "О", "l@x.ru", "p"}, false, "Не введена фамилия", "surname"},
        {"coordinator", {"Ф", "И", "О", "l@x.ru", ""}, false, "Не введен пароль", "password"},
        {"pupil", {"Ф", "", "", "", ""}, false, "Не введено имя", "name"},
        {"pupil", {"Ф", "И", "О", "", "p"}, false, "Не введен логин (E-Mail)", "login"},
        {"pupil", {"Ф", "И", "О", "l@x.ru", " "}, false, "Не введен пароль", "password"},
    };
    const QStringList keys = {"surname", "name", "patronymic", "login", "password"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + ": " + c.message.toStdString());
        const QString window = c.window;
        const QStringList names = window == "pupil" ? kPupilEdits.mid(0, 5) : kStaffEdits.mid(0, 5);
        // The factory captures the case by reference and ticks check_2 only when the case asks for
        // a subject.
        WindowFixture<QWidget> w([&]() -> QWidget* {
            if (window == "expert") {
                auto* e = new TFormRegistrExpert;
                e->findChild<QCheckBox*>("check_2")->setChecked(c.subject);
                return e;
            }
            if (window == "coordinator")
                return new TFormRegistrCoord;
            return new TFormEmergencyAppend;
        });
        DialogRecorder& rec = w.dialogs();
        fill(w.get(), names, c.values);
        button(w.get(), "BitBtn2")->click();
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
        EXPECT_EQ(rec.last().text, c.message);
        if (c.focused) {
            EXPECT_EQ(w->focusWidget(), w->findChild<QLineEdit*>(names.at(keys.indexOf(c.focused))));
        }
        // The fixture's two accounts stay the only ones: a refused check inserts nothing.
        EXPECT_EQ(number("SELECT COUNT(*) FROM tkz_users"), 2);
    }
}

TEST_F(RegisterAccountTest, ExistingLoginIsRefusedWhateverItsCaseAndBlanks)
{
    WindowFixture<TFormRegistrCoord> w;
    DialogRecorder& rec = w.dialogs();
    // Upper case and surrounding blanks still match the login already present in the fixture's
    // data.
    fill(w.get(), kStaffEdits, {"Петров", "Пётр", "Петрович", "  TAKEN@x.ru ", "secret", ""});
    button(w.get(), "BitBtn2")->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_EQ(rec.last().text, "Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо.");
    EXPECT_EQ(w->focusWidget(), w->EditEMail);
    EXPECT_EQ(number("SELECT COUNT(*) FROM tkz_users"), 2);
    // The folder is never even created, because the refusal comes before any file work.
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST_F(RegisterAccountTest, FailedSubjectsLeaveNoAccount)
{
    // The trigger makes every subject insert fail, to show that the account and its other rows
    // roll back with it.
    db->exec("CREATE TRIGGER fail_subjects BEFORE INSERT ON tkz_userseducation FOR EACH ROW"
             " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'subjects refused'");
    WindowFixture<TFormRegistrExpert> w;
    DialogRecorder& rec = w.dialogs();
    w->findChild<QCheckBox*>("check_1")->setChecked(true);
    fill(w.get(), kStaffEdits, {"Петров", "Пётр", "Петрович", "expert@x.ru", "secret", ""});
    button(w.get(), "BitBtn2")->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    // A failure inside the transaction gives this generic text and no record file.
    EXPECT_EQ(rec.last().text, "Ошибка регистрации.");
    EXPECT_EQ(accounts("expert@x.ru"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM tkz_users3add"), 0);
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

// Another workstation (or the site) registers someone between our account
// and its dependent rows: they still go to our account.
TEST_F(RegisterAccountTest, DependentRowsGoToTheAccountTheInsertMade)
{
    // Role 10 takes a `tkz_users3add` row and subjects; role 4 takes a `tkz_users4add` row. Both
    // paths must key on their own id.
    for (int role : {10, 4}) {
        SCOPED_TRACE(role);
        Registration::Account a;
        a.roleID = role;
        a.person = {"Наш", "Пользователь", "Тестович", "", QString("ours%1@x.ru").arg(role), "pw"};
        a.areaID = 1;
        a.schoolID = 1;
        a.subjects = {2};
        a.classStudy = 5;
        int otherId = 0;
        // The hook passed as the third argument runs between the account insert and its dependent
        // rows. It inserts a foreign row, so the table's newest id is no longer ours.
        const int id = Registration::insertAccount(a, QString(), [&](int) {
            QSqlQuery other(db->db());
            ASSERT_TRUE(other.exec(
                QString("INSERT INTO tkz_users (roleID, email, areaID) VALUES (4, 'site%1@x.ru', 1)").arg(role)))
                << other.lastError().text().toStdString();
            otherId = other.lastInsertId().toInt();
        });
        ASSERT_EQ(id, idOf(QString("ours%1@x.ru").arg(role)));
        // The foreign row came later, so its id is higher. The dependent rows must still carry
        // `id`.
        ASSERT_GT(otherId, id);
        const QString dependent = role == 4 ? "tkz_users4add WHERE usersID=%1" : "tkz_users3add WHERE user_id=%1";
        EXPECT_EQ(db->count(dependent.arg(id)), 1);
        EXPECT_EQ(db->count(dependent.arg(otherId)), 0);
        if (role == 10) {
            EXPECT_EQ(db->count(QString("tkz_userseducation WHERE usersID=%1 AND educationListID=2").arg(id)), 1);
            EXPECT_EQ(db->count(QString("tkz_userseducation WHERE usersID=%1").arg(otherId)), 0);
        }
    }
}

// Two workstations register the same login at the same moment: one account.
TEST_F(RegisterAccountTest, SimultaneousRegistrationsOfOneLoginLeaveOneAccount)
{
    // Taken before the threads start, because each thread opens its own connection to this
    // database by name.
    const QString dbName = db->name();
    // Four rounds give the race more chances to overlap, each round with a new login.
    for (int round = 0; round < 4; ++round) {
        const QString login = QString("twice%1@x.ru").arg(round);
        // -1 marks a thread that never got a result; `errors` stays empty unless opening the
        // connection fails or `insertAccount` throws.
        int results[2] = {-1, -1};
        QString errors[2];
        QList<QThread*> threads;
        for (int t = 0; t < 2; ++t) {
            // Each thread uses its own uniquely named connection, because a Qt SQL connection
            // belongs to the thread that made it.
            threads << QThread::create([&, t] {
                const QString conn = QString("reg-thread-%1-%2").arg(round).arg(t);
                {
                    QSqlDatabase d = QSqlDatabase::addDatabase("QMYSQL", conn);
                    d.setHostName(TestDb::host());
                    d.setPort(TestDb::port());
                    d.setUserName(TestDb::user());
                    d.setPassword(TestDb::password());
                    d.setDatabaseName(dbName);
                    if (!d.open()) {
                        errors[t] = d.lastError().text();
                    } else {
                        Registration::Account a;
                        a.roleID = 7;
                        a.person = {"Дубль", "Дубль", "Дубль", "", login, "pw"};
                        a.areaID = 1;
                        a.schoolID = 1;
                        try {
                            results[t] = Registration::insertAccount(a, conn);
                        } catch (const std::exception& e) {
                            errors[t] = QString::fromUtf8(e.what());
                        }
                    }
                }
                QSqlDatabase::removeDatabase(conn);
            });
        }
        for (QThread* th : threads)
            th->start();
        for (QThread* th : threads) {
            th->wait();
            delete th;
        }
        // The losing registration must report no error.
        EXPECT_TRUE(errors[0].isEmpty() && errors[1].isEmpty()) << errors[0].toStdString() << errors[1].toStdString();
        EXPECT_EQ(accounts(login), 1);
        // Exactly one thread gets a positive id; the loser returns a value that is not positive.
        EXPECT_TRUE((results[0] > 0) != (results[1] > 0)) << results[0] << " " << results[1];
        // The winning account has exactly one `tkz_users3add` row, and the loser left no stray
        // row.
        EXPECT_EQ(number(QString("SELECT COUNT(*) FROM tkz_users3add A JOIN tkz_users U ON U.id=A.user_id"
                                 " WHERE U.email='%1'")
                             .arg(login)),
            1);
    }
}

TEST_F(RegisterAccountTest, TypedNamesNeverLeaveTheRecordFolder)
{
    WindowFixture<TFormRegistrCoord> w;
    DialogRecorder& rec = w.dialogs();
    // The typed path pieces are turned into plain characters: each ".." becomes "_", and each "/"
    // or "\" becomes "_". So "../../Петров" gives "____Петров", and ".." alone gives "_".
    fill(w.get(), kStaffEdits, {"../../Петров", "a/b\\c", "..", "far@x.ru", "secret", ""});
    button(w.get(), "BitBtn2")->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    const QStringList inFolder = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_EQ(inFolder.size(), 1) << inFolder.join(",").toStdString();
    EXPECT_EQ(inFolder.first(), "____Петров a_b_c _.txt");
    EXPECT_FALSE(inFolder.first().contains('/'));
    EXPECT_FALSE(inFolder.first().contains(".."));
    // Nothing was written beside the folder or above the output base.
    EXPECT_EQ(QDir(db->outputDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList({"Экстренная регистрация"}));
    const QStringList lines = cp1251Lines(folder() + "/" + inFolder.first());
    // Inside the file the surname stays as typed; only the file name is changed.
    EXPECT_EQ(lines.at(2), "                    Фамилия: ../../Петров");
}

TEST_F(RegisterAccountTest, UnwritableFolderIsReportedNotSuccess)
{
    // A file where the folder should be: the folder can be neither found nor made.
    QFile blocker(folder());
    // A file holding the folder's path means the folder can be neither found nor created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WindowFixture<TFormEmergencyAppend> w;
    DialogRecorder& rec = w.dialogs();
    fill(w.get(), kPupilEdits, {"Сидоров", "Иван", "Иванович", "pupil@x.ru", "secret", ""});
    button(w.get(), "BitBtn2")->click();
    ASSERT_EQ(rec.count(), 1);
    // The account is still stored, but the result is a warning that asks for the credentials to be
    // handed over another way, not the success message.
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Warning);
    EXPECT_EQ(rec.last().text,
        "Участник Сидоров зарегистрирован в БД, но файл с логином и паролем не записан в папку "
        "\"Экстренная регистрация\".\n\rСообщите логин и пароль пользователю иным способом.");
    EXPECT_EQ(accounts("pupil@x.ru"), 1);
}

}   // namespace
