#include "forms/Registration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/SqlCatalog.h"
#include "data/TextFiles.h"
#include "data/Transaction.h"
#include "security/Bcrypt.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"

namespace Registration {

namespace {

const QString kRecordFolder = QStringLiteral("Экстренная регистрация");

// Two workstations registering one login must not both find it free: the
// check and the insert of one registration run while it holds a server lock
// named after the login (as the server compares logins: case and accents
// aside), so the second waits and then finds the account.  A
// cluster's node grants its own locks only; every workstation writes through
// the same node (the profile's first synced server), so the lock holds there
// as on one server.
class LoginLock {
public:
    LoginLock(const QString& connection, const QString& login) : m_connection(connection)
    {
        Dataset q(nullptr, connection);
        q.setSqlText(QStringLiteral(
            "SELECT GET_LOCK(CONCAT('velmora.login.', SHA1(WEIGHT_STRING(CONVERT(:login USING utf8mb4) COLLATE utf8mb4_general_ci))), 30) AS got"));
        q.setParam(QStringLiteral("login"), login);
        q.open();
        if (q.recordCount() == 0 || q.value(0, QStringLiteral("got")).toInt() != 1)
            throw AppError(QStringLiteral("Логин занят другой регистрацией, повторите попытку позже"));
        m_login = login;
    }
    ~LoginLock()
    {
        try {
            Dataset q(nullptr, m_connection);
            q.setSqlText(QStringLiteral(
                "SELECT RELEASE_LOCK(CONCAT('velmora.login.', SHA1(WEIGHT_STRING(CONVERT(:login USING utf8mb4) COLLATE utf8mb4_general_ci)))) AS done"));
            q.setParam(QStringLiteral("login"), m_login);
            q.open();
        } catch (...) {
            // The server drops the lock with the session anyway.
        }
    }
    LoginLock(const LoginLock&) = delete;
    LoginLock& operator=(const LoginLock&) = delete;

private:
    QString m_connection;
    QString m_login;
};

int insertedId(const Dataset& q, const QString& connection)
{
    bool ok = false;
    const int id = q.lastInsertId().toInt(&ok);
    if (ok && id > 0)
        return id;
    // The driver did not report it: the server's own value for this session.
    Dataset last(nullptr, connection);
    last.setSqlText(QStringLiteral("SELECT LAST_INSERT_ID() AS id"));
    last.open();
    const int fromServer = last.value(0, QStringLiteral("id")).toInt();
    if (fromServer <= 0)
        throw AppError(QStringLiteral("Не удалось определить номер новой учетной записи"));
    return fromServer;
}

QString padded(const QString& label, int width)
{
    return label.rightJustified(width, QLatin1Char(' '));
}

QString shortDate(const QDate& d)
{
    return QLocale().toString(d, QLocale::ShortFormat);
}

// The account with its dependent rows; returns the new account's id.
int writeAccount(const Account& a, const QString& hash, const QString& connection,
    const std::function<void(int)>& afterAccountInsert)
{
    const Person& p = a.person;
    const bool pupil = a.roleID == 4;
    Dataset user(nullptr, connection);
    user.setSql(SqlCatalog::lines(pupil ? QStringLiteral("INSuser4") : QStringLiteral("INScoord")));
    user.setParam(QStringLiteral("surname"), TDataMC::encode(TDataMC::my_ucfirst(p.surname)));
    user.setParam(QStringLiteral("name"), TDataMC::encode(TDataMC::my_ucfirst(p.name)));
    user.setParam(QStringLiteral("patronymic"), TDataMC::encode(TDataMC::my_ucfirst(p.patronymic)));
    user.setParam(QStringLiteral("phone"), TDataMC::encode(p.phone));
    user.setParam(QStringLiteral("email"), p.login.trimmed());
    user.setParam(QStringLiteral("areaID"), a.areaID);
    user.setParam(QStringLiteral("schoolID"), a.schoolID);
    if (pupil) {
        user.setParam(QStringLiteral("PASSWORDHASH"), hash);
    } else {
        user.setParam(QStringLiteral("roleID"), a.roleID);
        user.setParam(QStringLiteral("PASSWORDC"), hash);
        user.setParam(QStringLiteral("dateCreate"), a.today);
        user.setParam(QStringLiteral("dateLastEnter"), a.today);
        user.setParam(QStringLiteral("isActive"), 1);
    }
    user.exec();
    const int id = insertedId(user, connection);

    if (afterAccountInsert)
        afterAccountInsert(id);

    if (pupil) {
        Dataset add(nullptr, connection);
        add.setSql(SqlCatalog::lines(QStringLiteral("INSuser4add")));
        add.setParam(QStringLiteral("CLASSSTUDY"), a.classStudy);
        add.setParam(QStringLiteral("BIRTHDAY"), placeholderBirthday(a.today, a.classStudy));
        // The catalogue's text names the account by LAST_INSERT_ID(); bind
        // the id when a text names it as a parameter instead.
        if (add.paramNames().contains(QStringLiteral("usersID"), Qt::CaseInsensitive))
            add.setParam(QStringLiteral("usersID"), id);
        add.exec();
    } else {
        Dataset emptySQL(nullptr, connection);
        emptySQL.setSqlText(QStringLiteral("INSERT INTO `tkz_users3add`(`placeWork`, `postWork`, `user_id`) "
                                           "VALUES ('Не определено','Не определена',%1)")
                                .arg(id));
        emptySQL.exec();
        if (!a.subjects.isEmpty()) {
            QStringList values;
            for (int s : a.subjects)
                values << QStringLiteral("(%1,%2)").arg(id).arg(s);
            emptySQL.setSql({QStringLiteral("INSERT INTO `tkz_userseducation`(`usersID`, `educationListID`) VALUES "),
                values.join(QLatin1Char(','))});
            emptySQL.exec();
        }
    }
    return id;
}

}   // namespace

QString loginTakenText()
{
    return QStringLiteral("Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо.");
}

QString failedText()
{
    return QStringLiteral("Ошибка регистрации.");
}

QString recordNotWrittenText(const QString& who, const QString& surname)
{
    return who + QLatin1Char(' ') + surname
        + QStringLiteral(" зарегистрирован в БД, но файл с логином и паролем не записан в папку \"") + kRecordFolder
        + QStringLiteral("\".\n\rСообщите логин и пароль пользователю иным способом.");
}

std::optional<Missing> firstMissing(const Person& p)
{
    const std::pair<Field, const QString*> order[] = {
        {Field::Surname, &p.surname},
        {Field::Name, &p.name},
        {Field::Patronymic, &p.patronymic},
        {Field::Login, &p.login},
        {Field::Password, &p.password},
    };
    static const QString texts[] = {
        QStringLiteral("Не введена фамилия"),
        QStringLiteral("Не введено имя"),
        QStringLiteral("Не введено отчество"),
        QStringLiteral("Не введен логин (E-Mail)"),
        QStringLiteral("Не введен пароль"),
    };
    for (const auto& [field, text] : order)
        if (text->trimmed().isEmpty())
            return Missing {field, texts[int(field)]};
    return std::nullopt;
}

bool loginExists(const QString& login, const QString& connection)
{
    Dataset q(nullptr, connection);
    q.setSql(SqlCatalog::lines(QStringLiteral("ExistsMail")));
    q.setParam(QStringLiteral("login"), login.trimmed());
    q.open();
    const bool exists = q.recordCount() > 0 && q.value(0, QStringLiteral("em")).toInt() > 0;
    q.close();
    return exists;
}

QDate placeholderBirthday(const QDate& today, int classStudy)
{
    return today.addMonths(-12 * (classStudy + 6));
}

int insertAccount(const Account& a, const QString& connection, const std::function<void(int)>& afterAccountInsert)
{
    const Person& p = a.person;
    const QString login = p.login.trimmed();
    // Hashing takes a while: done before the lock, so the lock is held briefly.
    const QString hash = TBCrypt::HashPassword(p.password.trimmed());

    LoginLock lock(connection, login);
    int id = 0;
    // A deadlock (or a cluster's node refusing the commit for a write through
    // another node) rolls the whole registration back: run again, it reads
    // the accounts afresh and stops on one of the same login.
    Transaction::run(
        [&] {
            id = 0;
            if (loginExists(login, connection))
                return;
            id = writeAccount(a, hash, connection, afterAccountInsert);
        },
        3, connection);
    return id;
}

// ---- the record file

QStringList staffRecordLines(const Person& p, const QString& roleName, const QDate& date)
{
    return {
        padded(QStringLiteral("Дата регистрации: "), 29) + shortDate(date),
        padded(QStringLiteral("Роль в АИС: "), 29) + roleName,
        padded(QStringLiteral("Фамилия: "), 29) + TDataMC::my_ucfirst(p.surname),
        padded(QStringLiteral("Имя: "), 29) + TDataMC::my_ucfirst(p.name),
        padded(QStringLiteral("Отчество: "), 29) + TDataMC::my_ucfirst(p.patronymic),
        QString(96, QLatin1Char('_')),
        // The credentials as they were stored, so that they sign in.
        padded(QStringLiteral("Логин (E-Mail): "), 16) + p.login.trimmed(),
        padded(QStringLiteral("Пароль: "), 16) + p.password.trimmed(),
    };
}

QStringList participantRecordLines(const Person& p, int classStudy, const QString& schoolName, const QDate& date)
{
    return {
        padded(QStringLiteral("Дата экстренной регистрации: "), 29) + shortDate(date),
        padded(QStringLiteral("Фамилия: "), 29) + TDataMC::my_ucfirst(p.surname),
        padded(QStringLiteral("Имя: "), 29) + TDataMC::my_ucfirst(p.name),
        padded(QStringLiteral("Отчество: "), 29) + TDataMC::my_ucfirst(p.patronymic),
        padded(QStringLiteral("Класс обучения: "), 29) + QString::number(classStudy),
        padded(QStringLiteral("Образовательная организация: "), 29) + schoolName,
        QString(96, QLatin1Char('_')),
        padded(QStringLiteral("Логин (E-Mail): "), 16) + p.login.trimmed(),
        padded(QStringLiteral("Пароль: "), 16) + p.password.trimmed(),
    };
}

QString recordFileName(const Person& p, int number)
{
    const QString base =
        TextFiles::safeFileName(p.surname + QLatin1Char(' ') + p.name + QLatin1Char(' ') + p.patronymic);
    return number > 0 ? base + QStringLiteral(" (%1).txt").arg(number) : base + QStringLiteral(".txt");
}

// The folder of the record files: they hold passwords, so only its owner may
// list or open what is in it.  One made by an earlier version is closed too.
static bool ensureRecordFolder(const QString& path)
{
    const QFileInfo fi(path);
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (fi.isSymLink())
        return false;
    if (!fi.exists())
        return QDir().mkdir(path, ownerOnly);
    return fi.isDir() && QFile::setPermissions(path, ownerOnly);
}

QString writeRecordFile(const Person& p, const QStringList& lines)
{
    if (!DataMC || !ensureRecordFolder(DataMC->outputFolder(kRecordFolder)))
        return QString();
    const QDir folder(DataMC->outputFolder(kRecordFolder));
    // A namesake's file stays: it holds another account's login and password.
    QString path;
    for (int number = 0;; ++number) {
        path = folder.filePath(recordFileName(p, number));
        const QFileInfo taken(path);
        if (!taken.exists() && !taken.isSymLink())
            break;
    }
    if (QFileInfo(path).absolutePath() != folder.absolutePath())
        return QString();

    try {
        TextFiles::writeCp1251Lines(path, lines, TextFiles::Unencodable::Replace, /*ownerOnly=*/true);
    } catch (const std::exception&) {
        return QString();
    }
    return path;
}

// ---- the window side

// The record file is windows-1251: a character it cannot hold would be
// written as "?", and the login or password of the file would not sign in.
// Such a login or password is refused (the field focused) before anything is stored.
static bool fitsRecordFile(QWidget* owner, QLineEdit* login, QLineEdit* password)
{
    const std::pair<QLineEdit*, QString> handedOver[] = {
        {login, QStringLiteral("Логин (E-Mail)")}, {password, QStringLiteral("Пароль")}};
    for (const auto& [edit, what] : handedOver) {
        const QString outside = TextFiles::outsideCp1251(edit->text().trimmed());
        if (outside.isEmpty())
            continue;
        Dialogs::error(what + QStringLiteral(" содержит символы, которые нельзя записать в файл регистрации: ")
                + outside + QStringLiteral("\n\rИспользуйте латинские или русские буквы, цифры и обычные знаки."),
            owner);
        edit->setFocus();
        return false;
    }
    return true;
}

bool checkRequired(
    QWidget* owner, QLineEdit* surname, QLineEdit* name, QLineEdit* patronymic, QLineEdit* login, QLineEdit* password)
{
    const Person p {surname->text(), name->text(), patronymic->text(), QString(), login->text(), password->text()};
    const std::optional<Missing> m = firstMissing(p);
    if (!m)
        return fitsRecordFile(owner, login, password);
    QLineEdit* const edits[] = {surname, name, patronymic, login, password};
    Dialogs::error(m->message, owner);
    edits[int(m->field)]->setFocus();
    return false;
}

int registerAndReport(QWidget* owner, QLineEdit* loginEdit, const Account& a,
    const std::function<QStringList()>& recordLines, const QString& successText, const QString& who)
{
    if (loginExists(a.person.login)) {
        Dialogs::error(loginTakenText(), owner);
        loginEdit->setFocus();
        return 0;
    }
    int id = 0;
    try {
        id = insertAccount(a);
    } catch (const std::exception&) {
        Dialogs::error(failedText(), owner);
        return 0;
    }
    if (id == 0) {
        // Another registration took the login after the check above.
        Dialogs::error(loginTakenText(), owner);
        loginEdit->setFocus();
        return 0;
    }
    if (writeRecordFile(a.person, recordLines()).isEmpty())
        Dialogs::warning(recordNotWrittenText(who, a.person.surname), owner);
    else
        Dialogs::information(successText, owner);
    return id;
}

void readSchools(Dataset* schools, DbLookupCombo* combo)
{
    schools->close();
    schools->setParam(QStringLiteral("areaID"), DataMC ? DataMC->areaID : 0);
    schools->open();
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

QLabel* requiredMark(QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("*"), parent);
    l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    return l;
}

FieldGrid::FieldGrid(QWidget* owner) : m_owner(owner), m_grid(new QGridLayout)
{
    m_grid->setColumnMinimumWidth(1, 320);
}

void FieldGrid::add(const QString& caption, QWidget* field, bool required, QWidget* extra)
{
    // A read-only label is announced by its accessible name, not as a buddy.
    QWidget* buddy = qobject_cast<QLabel*>(field) ? nullptr : field;
    m_grid->addWidget(Controls::makeLabel(m_owner, QString(), caption, buddy), m_row, 0);
    m_grid->addWidget(field, m_row, 1);
    if (extra)
        m_grid->addWidget(extra, m_row, 2);
    if (required)
        m_grid->addWidget(requiredMark(m_owner), m_row, 3);
    ++m_row;
}

}   // namespace Registration
