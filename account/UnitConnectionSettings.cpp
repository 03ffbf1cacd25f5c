/*
 * Edits the workstation's connection settings file in a modal dialog. The constructor reads the
 * file at m_path into m_stored, then builds two profile tabs (indices 0 and 1), each with a
 * database group and a file server group, plus a mail tab at index 2. It keeps every field's
 * pointer in m_db, m_files and m_mail. current() rebuilds a ConnectionSettings from a copy of
 * m_stored overlaid with the fields, and every check button and save() work from it, so checks
 * test what is typed, not what is stored. save() validates ports and server lists with
 * checkFields, writes the file, then accepts.
 */
#include "account/UnitConnectionSettings.h"

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/ConnectionCheck.h"
#include "data/Errors.h"
#include "forms/Guard.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/WrapCheckBox.h"

namespace {

// Placeholder of a password field when a password is stored. The field's text stays empty, which
// current() reads as "keep the stored one".
const QString kStored = QStringLiteral("сохранён");
// Certificate extensions come first, then a catch-all, for the CA file chooser.
const QString kCaFilter = QStringLiteral("Сертификаты (*.pem *.crt *.cer);;Все файлы (*)");

// Index 0 gets the first name and every other index gets the second. The tab caption adds the
// index, so profile 1 is captioned with its name followed by "(профиль 1)".
QString profileName(int i)
{
    return i == 0 ? QStringLiteral("Интернет") : QStringLiteral("Локальная сеть");
}

// Appends the profile index to an object name, so named("EditServer", 1) is "EditServer1" and the
// two profile tabs' widgets have distinct names.
QString named(const char* base, int i)
{
    return QLatin1String(base) + QString::number(i);
}

QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& text, bool on, const QString& hint)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setChecked(on);
    c->setToolTip(hint);
    return c;
}

// A group of rows with its "Проверить" button below them.
QGroupBox* group(QWidget* parent, const QString& title, QFormLayout* rows, QPushButton* checkButton)
{
    // The rows layout goes into the box's column, with the check button in its own row beneath
    // them.
    auto* box = new QGroupBox(title, parent);
    auto* column = new QVBoxLayout(box);
    column->addLayout(rows);
    column->addLayout(Controls::buttonRow({checkButton}));
    return box;
}

QPushButton* checkButton(QWidget* parent, const QString& name, const QString& what)
{
    QPushButton* b = Controls::makeButton(parent, name, QStringLiteral("Проверить"),
        QStringLiteral("Подключиться с этими настройками и сказать, что получилось"));
    b->setAccessibleName(QStringLiteral("Проверить: ") + what);
    // Not auto-default, so Enter in a field still goes to the default Save button rather than to a
    // check button that had the focus.
    b->setAutoDefault(false);
    return b;
}

}   // namespace

// m_path and m_stored are declared before the field structs, so both are set before the pages
// below read m_stored to fill their fields.
TFormConnectionSettings::TFormConnectionSettings(const QString& path, QWidget* parent)
    : QDialog(parent), m_path(path), m_stored(ConnectionSettings::read(path))
{
    setObjectName(QStringLiteral("FormConnectionSettings"));
    setWindowTitle(QStringLiteral("Настройки подключения"));

    QLabel* where = Controls::makeLabel(
        this, QStringLiteral("LabelPath"), QStringLiteral("Файл настроек: ") + QDir::toNativeSeparators(path));
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    where->setWordWrap(true);

    // Other code relies on the tab order: profile i sits at index i and mail at index 2, which
    // checkFields uses to bring forward the tab holding a bad field.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (int i = 0; i < 2; ++i)
        PageControl1->addTab(profilePage(i), QStringLiteral("%1 (профиль %2)").arg(profileName(i)).arg(i));
    PageControl1->addTab(mailPage(), QStringLiteral("Почта"));

    BitBtn1 = Controls::makeButton(
        this, QStringLiteral("BitBtn1"), QStringLiteral("Сохранить"), QStringLiteral("Записать настройки в файл"));
    BitBtn1->setDefault(true);
    BitBtn2 = Controls::makeButton(
        this, QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QStringLiteral("Закрыть окно, ничего не записывая"));
    // Save goes through save(), which may refuse and keep the window open; Cancel rejects without
    // writing anything.
    connect(BitBtn1, &QPushButton::clicked, this, Guard::slot(this, [this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    Controls::column(this, {where, PageControl1, Controls::buttonRow({BitBtn1, BitBtn2})});
    setMinimumWidth(900);
}

// edit is an out-parameter. The caller's field pointer is set here, before the chooser's lambda
// copies it into target, so the lambda holds the edit itself rather than a reference to the
// caller's member.
QWidget* TFormConnectionSettings::caFileRow(QLineEdit*& edit, const QString& name)
{
    auto* row = new QWidget(this);
    edit = Controls::makeEdit(row, name, Controls::kAnyLength,
        QStringLiteral("Файл сертификатов центра сертификации (PEM); относительный путь — от папки файла настроек"),
        QStringLiteral("системный набор сертификатов"));
    // The button's name drops the first four letters of the edit's name, so every name passed must
    // start with Edit. For example, EditCaFile0 gives BtnCaFile0 and EditMailCaFile gives
    // BtnMailCaFile.
    QPushButton* choose = Controls::makeButton(
        row, QStringLiteral("Btn") + name.mid(4), QStringLiteral("…"), QStringLiteral("Выбрать файл сертификатов"));
    choose->setAccessibleName(QStringLiteral("Выбрать файл сертификатов"));
    choose->setAutoDefault(false);
    choose->setFixedWidth(choose->fontMetrics().horizontalAdvance(choose->text()) + 24);
    QLineEdit* target = edit;
    connect(choose, &QPushButton::clicked, this, Guard::slot(this, [this, target] {
        // The chooser opens at the typed file, resolved against the settings file's folder, or at
        // that folder itself when this yields nothing.
        const QString start = Settings::besideIni(m_path, target->text());
        const QString file = Dialogs::openFile(QStringLiteral("Файл сертификатов центра сертификации"), kCaFilter, this,
            start.isEmpty() ? QFileInfo(m_path).absolutePath() : start);
        // A cancelled chooser returns an empty name and leaves the field as it was.
        if (!file.isEmpty())
            target->setText(file);
    }));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(edit, 1);
    line->addWidget(choose);
    return row;
}

// The field always starts empty; only its hint and placeholder depend on whether stored is empty,
// so a stored password is never put into the widget.
QLineEdit* TFormConnectionSettings::passwordEdit(const QString& name, const QString& stored)
{
    QLineEdit* e = Controls::makePasswordEdit(this, name, Controls::kAnyLength,
        stored.isEmpty() ? QStringLiteral("Пароль")
                         : QStringLiteral("Пароль сохранён; оставьте поле пустым, чтобы он остался прежним"),
        stored.isEmpty() ? QString() : kStored);
    return e;
}

QWidget* TFormConnectionSettings::profilePage(int i)
{
    auto* page = new QWidget(this);
    page->setObjectName(named("TabProfile", i));
    // d is only read, to fill the fields; db keeps the field pointers that current() and
    // checkFields read back for this profile.
    const DbEndpoint& d = m_stored.db[i];
    DbFields& db = m_db[i];
    db.server = Controls::makeEdit(page, named("EditServer", i), Controls::kAnyLength,
        QStringLiteral("Сервер или серверы одного кластера по порядку: host[:port],host[:port]"),
        QStringLiteral("host[:port],host[:port]"));
    db.port = Controls::makeEdit(
        page, named("EditPort", i), 5, QStringLiteral("Порт сервера базы данных"), QStringLiteral("3306"));
    db.database = Controls::makeEdit(page, named("EditDatabase", i), Controls::kAnyLength, QString());
    db.user = Controls::makeEdit(page, named("EditUser", i), Controls::kAnyLength, QString());
    db.password = passwordEdit(named("EditPassword", i), d.password);
    QWidget* dbCa = caFileRow(db.caFile, named("EditCaFile", i));
    // Off by an explicit choice only, and marked so that nobody takes it lightly.
    db.noTls = new WrapCheckBox(
        QStringLiteral("Без шифрования — НЕБЕЗОПАСНО: пароли и личные данные пойдут по сети открытыми"), page);
    // The box starts as the file has it, so an earlier choice to go without TLS shows ticked.
    db.noTls->setObjectName(named("CheckNoTls", i));
    db.noTls->setChecked(d.unsafeNoTls);
    db.noTls->setToolTip(QStringLiteral("Только для сервера, который не умеет TLS, в сети под вашим контролем"));
    QPalette warning = db.noTls->palette();
    // Dark red and bold mark the unencrypted option on each profile page.
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0, 0));
    db.noTls->setPalette(warning);
    QFont bold = db.noTls->font();
    bold.setBold(true);
    db.noTls->setFont(bold);
    db.server->setText(d.server);
    db.port->setText(d.port);
    db.database->setText(d.database);
    db.user->setText(d.user);
    db.caFile->setText(d.caFile);

    auto* dbRows = new QFormLayout;
    Controls::addFormRow(dbRows, named("LabelServer", i), QStringLiteral("Серверы:"), db.server);
    Controls::addFormRow(dbRows, named("LabelPort", i), QStringLiteral("Порт:"), db.port);
    Controls::addFormRow(dbRows, named("LabelDatabase", i), QStringLiteral("База данных:"), db.database);
    Controls::addFormRow(dbRows, named("LabelUser", i), QStringLiteral("Учётная запись:"), db.user);
    Controls::addFormRow(dbRows, named("LabelPassword", i), QStringLiteral("Пароль:"), db.password);
    // The form row holds the container with the chooser button, so the label's buddy is set to the
    // edit itself, where its focus belongs.
    Controls::addFormRow(dbRows, named("LabelCaFile", i), QStringLiteral("Файл ЦС:"), dbCa)->setBuddy(db.caFile);
    dbRows->addRow(db.noTls);
    QPushButton* checkDb = checkButton(page, named("BtnCheckDb", i), QStringLiteral("база данных"));
    // The check runs on current(), so it tries the unsaved edits and the stored password behind an
    // empty field. i is captured by value, so each page checks its own profile.
    connect(checkDb, &QPushButton::clicked, this, Guard::slot(this, [this, i, checkDb] {
        check(checkDb, [this, i](const ConnectionSettings& s) {
            // The timeouts come from the settings as read, since no field here edits them.
            return ConnectionCheck::database(s.db[i], s.dbTimeouts, m_path);
        });
    }));

    const FileServerEndpoint& f = m_stored.files[i];
    FileFields& files = m_files[i];
    files.httpHost = Controls::makeEdit(page, named("EditHttpHost", i), Controls::kAnyLength, QString());
    files.httpPort = Controls::makeEdit(page, named("EditHttpPort", i), 5, QString(), QStringLiteral("80"));
    files.httpTls = makeCheck(page, named("CheckHttpTls", i), QStringLiteral("HTTPS"), f.httpTls,
        QStringLiteral("Передавать работы по https:// с проверкой сертификата"));
    files.ftpHost = Controls::makeEdit(page, named("EditFtpHost", i), Controls::kAnyLength, QString());
    files.ftpPort = Controls::makeEdit(page, named("EditFtpPort", i), 5, QString(), QStringLiteral("21"));
    files.ftpUser = Controls::makeEdit(page, named("EditFtpUser", i), Controls::kAnyLength, QString());
    files.ftpPassword = passwordEdit(named("EditFtpPassword", i), f.ftpPassword);
    files.ftpTls = makeCheck(page, named("CheckFtpTls", i), QStringLiteral("FTP через TLS"), f.ftpTls,
        QStringLiteral("Явный FTP через TLS с проверкой сертификата"));
    QWidget* fileCa = caFileRow(files.caFile, named("EditFileCaFile", i));
    files.httpHost->setText(f.httpHost);
    files.httpPort->setText(f.httpPort);
    files.ftpHost->setText(f.ftpHost);
    files.ftpPort->setText(f.ftpPort);
    files.ftpUser->setText(f.ftpUser);
    files.caFile->setText(f.caFile);

    auto* fileRows = new QFormLayout;
    Controls::addFormRow(fileRows, named("LabelHttpHost", i), QStringLiteral("HTTP-сервер:"), files.httpHost);
    Controls::addFormRow(fileRows, named("LabelHttpPort", i), QStringLiteral("Порт HTTP:"), files.httpPort);
    fileRows->addRow(files.httpTls);
    Controls::addFormRow(fileRows, named("LabelFtpHost", i), QStringLiteral("FTP-сервер:"), files.ftpHost);
    Controls::addFormRow(fileRows, named("LabelFtpPort", i), QStringLiteral("Порт FTP:"), files.ftpPort);
    Controls::addFormRow(fileRows, named("LabelFtpUser", i), QStringLiteral("Учётная запись FTP:"), files.ftpUser);
    Controls::addFormRow(fileRows, named("LabelFtpPassword", i), QStringLiteral("Пароль FTP:"), files.ftpPassword);
    fileRows->addRow(files.ftpTls);
    Controls::addFormRow(fileRows, named("LabelFileCaFile", i), QStringLiteral("Файл ЦС:"), fileCa)
        ->setBuddy(files.caFile);
    QPushButton* checkFiles = checkButton(page, named("BtnCheckFiles", i), QStringLiteral("файловый сервер"));
    connect(checkFiles, &QPushButton::clicked, this, Guard::slot(this, [this, i, checkFiles] {
        check(checkFiles, [this, i](const ConnectionSettings& s) {
            // The file server's timeout is kept per profile and indexed like the endpoint.
            return ConnectionCheck::fileServer(s.files[i], s.fileServerTimeoutSec[i], m_path);
        });
    }));

    // The database and file server groups sit side by side with equal stretch, both top-aligned so
    // that unequal heights leave space below the shorter one.
    auto* columns = new QHBoxLayout(page);
    columns->addWidget(group(page, QStringLiteral("База данных"), dbRows, checkDb), 1, Qt::AlignTop);
    columns->addWidget(group(page, QStringLiteral("Файловый сервер"), fileRows, checkFiles), 1, Qt::AlignTop);
    return page;
}

QWidget* TFormConnectionSettings::mailPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabMail"));
    const MailEndpoint& m = m_stored.mail;
    m_mail.host = Controls::makeEdit(page, QStringLiteral("EditMailHost"), Controls::kAnyLength, QString());
    m_mail.port = Controls::makeEdit(page, QStringLiteral("EditMailPort"), 5, QString(), QStringLiteral("587"));
    m_mail.user = Controls::makeEdit(page, QStringLiteral("EditMailUser"), Controls::kAnyLength, QString());
    m_mail.password = passwordEdit(QStringLiteral("EditMailPassword"), m.password);
    m_mail.fromName = Controls::makeEdit(page, QStringLiteral("EditMailFromName"), Controls::kAnyLength, QString());
    m_mail.fromAddress = Controls::makeEdit(page, QStringLiteral("EditMailFromAddress"), Controls::kAnyLength,
        QString(), QStringLiteral("как учётная запись"));
    QWidget* ca = caFileRow(m_mail.caFile, QStringLiteral("EditMailCaFile"));
    m_mail.host->setText(m.host);
    m_mail.port->setText(m.port);
    m_mail.user->setText(m.user);
    m_mail.fromName->setText(m.fromName);
    m_mail.fromAddress->setText(m.fromAddress);
    m_mail.caFile->setText(m.caFile);

    auto* rows = new QFormLayout;
    Controls::addFormRow(rows, QStringLiteral("LabelMailHost"), QStringLiteral("Сервер SMTP:"), m_mail.host);
    Controls::addFormRow(rows, QStringLiteral("LabelMailPort"), QStringLiteral("Порт:"), m_mail.port);
    Controls::addFormRow(rows, QStringLiteral("LabelMailUser"), QStringLiteral("Учётная запись:"), m_mail.user);
    Controls::addFormRow(rows, QStringLiteral("LabelMailPassword"), QStringLiteral("Пароль:"), m_mail.password);
    Controls::addFormRow(
        rows, QStringLiteral("LabelMailFromName"), QStringLiteral("Имя отправителя:"), m_mail.fromName);
    Controls::addFormRow(
        rows, QStringLiteral("LabelMailFromAddress"), QStringLiteral("Адрес отправителя:"), m_mail.fromAddress);
    Controls::addFormRow(rows, QStringLiteral("LabelMailCaFile"), QStringLiteral("Файл ЦС:"), ca)
        ->setBuddy(m_mail.caFile);
    QPushButton* checkMail = checkButton(page, QStringLiteral("BtnCheckMail"), QStringLiteral("почта"));
    connect(checkMail, &QPushButton::clicked, this, Guard::slot(this, [this, checkMail] {
        check(checkMail,
            [this](const ConnectionSettings& s) { return ConnectionCheck::mail(s.mail, s.mailTimeoutSec, m_path); });
    }));

    auto* column = new QVBoxLayout(page);
    column->addWidget(group(page, QStringLiteral("Почта для писем с паролями"), rows, checkMail));
    // The stretch keeps the mail group at the top of the tab.
    column->addStretch(1);
    return page;
}

// Starting from a copy of m_stored keeps every value that no field edits, such as the timeouts,
// unchanged. Text fields are trimmed, except passwords and the sender's display name, which are
// taken as typed. Example: with stored password x, an empty field gives x and a field holding y
// gives y.
ConnectionSettings TFormConnectionSettings::current() const
{
    // A password field left empty keeps the stored password.
    auto password = [](const QLineEdit* e, const QString& stored) { return e->text().isEmpty() ? stored : e->text(); };
    ConnectionSettings s = m_stored;
    for (int i = 0; i < 2; ++i) {
        DbEndpoint& d = s.db[i];
        const DbFields& db = m_db[i];
        d.server = db.server->text().trimmed();
        d.port = db.port->text().trimmed();
        d.database = db.database->text().trimmed();
        d.user = db.user->text().trimmed();
        d.password = password(db.password, m_stored.db[i].password);
        d.caFile = db.caFile->text().trimmed();
        d.unsafeNoTls = db.noTls->isChecked();
        FileServerEndpoint& f = s.files[i];
        const FileFields& files = m_files[i];
        f.httpHost = files.httpHost->text().trimmed();
        f.httpPort = files.httpPort->text().trimmed();
        f.ftpHost = files.ftpHost->text().trimmed();
        f.ftpPort = files.ftpPort->text().trimmed();
        f.ftpUser = files.ftpUser->text().trimmed();
        f.ftpPassword = password(files.ftpPassword, m_stored.files[i].ftpPassword);
        f.caFile = files.caFile->text().trimmed();
        f.httpTls = files.httpTls->isChecked();
        f.ftpTls = files.ftpTls->isChecked();
    }
    MailEndpoint& m = s.mail;
    m.host = m_mail.host->text().trimmed();
    m.port = m_mail.port->text().trimmed();
    m.user = m_mail.user->text().trimmed();
    m.password = password(m_mail.password, m_stored.mail.password);
    m.fromName = m_mail.fromName->text();
    m.fromAddress = m_mail.fromAddress->text().trimmed();
    m.caFile = m_mail.caFile->text().trimmed();
    return s;
}

// The busy guard lives only inside the try, so it ends before either box is shown. Only AppError
// is caught and shown as an error; when a check returns, its outcome text is shown as information.
// Nothing is saved either way.
void TFormConnectionSettings::check(QPushButton* button, const std::function<QString(const ConnectionSettings&)>& run)
{
    QString outcome;
    try {
        Guard::Busy busy(button);
        outcome = run(current());
    } catch (const AppError& e) {
        Dialogs::error(e.message(), this);
        return;
    }
    Dialogs::information(outcome, this);
}

// Ports are checked first, in tab order: profile 0's database, HTTP and FTP ports, then profile
// 1's, then mail. The first bad one stops the check. Only after that are both profiles' server
// lists parsed.
bool TFormConnectionSettings::checkFields()
{
    struct Port {
        int page;
        QLineEdit* edit;
        QString what;
    };
    QList<Port> ports;
    for (int i = 0; i < 2; ++i)
        ports << Port {i, m_db[i].port, QStringLiteral("базы данных")}
              << Port {i, m_files[i].httpPort, QStringLiteral("HTTP")}
              << Port {i, m_files[i].ftpPort, QStringLiteral("FTP")};
    ports << Port {2, m_mail.port, QStringLiteral("почтового сервера")};
    // Switching to the tab first makes the field visible before it takes the focus; returning
    // false lets callers return refuse's result directly.
    auto refuse = [this](int page, QLineEdit* edit, const QString& text) {
        PageControl1->setCurrentIndex(page);
        edit->setFocus();
        Dialogs::error(text, this);
        return false;
    };
    for (const Port& p : ports)
        if (!ConnectionSettings::isPort(p.edit->text()))
            return refuse(p.page, p.edit,
                QStringLiteral("Порт %1 должен быть числом от 1 до 65535, а указано «%2».")
                    .arg(p.what, p.edit->text()));
    for (int i = 0; i < 2; ++i) {
        try {
            // The parsed hosts are discarded: the call only proves that the list parses, with 3306
            // as the port of any host that names none, and its AppError message becomes the box's
            // text.
            parseDbHosts(m_db[i].server->text(), 3306);
        } catch (const AppError& e) {
            return refuse(i, m_db[i].server, e.message());
        }
    }
    return true;
}

// accept() runs only after write returns, so a refused check or a write that throws leaves the
// dialog unaccepted. write also receives m_stored, the settings as read.
void TFormConnectionSettings::save()
{
    if (!checkFields())
        return;
    current().write(m_path, m_stored);
    accept();
}

bool TFormConnectionSettings::edit(const QString& path, QWidget* parent)
{
    // The window is deleted when edit returns. In this code only save() calls accept, so true
    // means the file was written.
    auto window = std::make_unique<TFormConnectionSettings>(path, parent);
    return window->exec() == QDialog::Accepted;
}

void TFormConnectionSettings::N180Click(QWidget* parent)
{
    // DataMC may not exist yet; then the path is empty and the action throws an AppError instead
    // of opening the window.
    const QString path = DataMC ? DataMC->settings().path : QString();
    if (path.isEmpty())
        throw AppError(QStringLiteral("Программа запущена без файла настроек."));
    // The box is shown only after a save; Cancel ends the action silently.
    if (edit(path, parent))
        Dialogs::information(QStringLiteral("Настройки сохранены в файле «%1».\n\rПрограмма подключится с ними "
                                            "при следующем запуске.")
                                 .arg(QDir::toNativeSeparators(path)),
            parent);
}
