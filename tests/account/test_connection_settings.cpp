// The connection settings window: each group's "Проверить" tries the real
// servers (the test database, an FTP server, an SMTP server with STARTTLS and
// AUTH) and names what failed in plain words; saving writes the INI file the
// program reads, Base64 where it decodes Base64, keeping what the window does
// not edit, owner-only, and never shows a stored password.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cerrno>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DialogRecorder.h"
#include "TestDb.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "account/UnitConnectionSettings.h"
#include "data/Settings.h"
#include "tests/net/SmtpTestServer.h"
#include "tests/works/WorksServers.h"

namespace {

using smtptest::SmtpTestServer;
using workstest::FileServer;
using workstest::FtpOptions;
using Window = TFormConnectionSettings;

// An IPv4 loopback server reached by its IPv4-mapped IPv6 address: the same
// server under a name its certificate (127.0.0.1, localhost) does not carry.
const QString kOtherName = QStringLiteral("::ffff:127.0.0.1");

// Tells whether this machine carries the IPv4-mapped address to IPv4 loopback. It connects to a
// port where nothing listens. Only ECONNREFUSED proves the address reached loopback, while any
// other error, or no IPv6 socket at all, counts as not reachable.
bool mappedLoopbackWorks()
{
    const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in6 a {};
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(quint16(closedPort()));
    ::inet_pton(AF_INET6, "::ffff:127.0.0.1", &a.sin6_addr);
    const bool refused = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}

// Records a failure and returns null when the edit is missing. type() checks for null; other
// callers use the result directly.
QLineEdit* edit(QWidget* w, const QString& name)
{
    auto* e = w->findChild<QLineEdit*>(name);
    if (!e)
        ADD_FAILURE() << "no edit " << name.toStdString();
    return e;
}

void type(QWidget* w, const QString& name, const QString& text)
{
    if (QLineEdit* e = edit(w, name))
        e->setText(text);
}

// The ASSERT ends only this helper; the calling test goes on to its later checks.
void tick(QWidget* w, const QString& name, bool on)
{
    auto* c = w->findChild<QCheckBox*>(name);
    ASSERT_NE(c, nullptr) << name.toStdString();
    c->setChecked(on);
}

void click(QWidget* w, const QString& name)
{
    auto* b = w->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    b->click();
}

// Returns only the permission bits, e.g. 0600, or -1 when stat fails, for instance when the path
// does not exist.
int modeOf(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Every value the program's loader gives, one line each, to compare two loads.
QStringList loaded(const QString& path)
{
    const Settings s = Settings::load(path);
    QStringList out;
    for (const NetProfileSettings& p : s.profile)
        out << p.userName << p.password << p.server << p.database << p.port << p.httpHost << p.httpPort << p.ftpHost
            << p.ftpPort << p.ftpUser << p.ftpPassword << p.caFile << QString::number(p.unsafeNoTls)
            << QString::number(p.httpTls) << QString::number(p.ftpTls) << p.fileServerCaFile
            << QString::number(p.fileServerTimeoutSec);
    out << QString::number(s.dbTimeouts.connectSec) << QString::number(s.dbTimeouts.readSec)
        << QString::number(s.dbTimeouts.writeSec) << s.mail.host << QString::number(s.mail.port) << s.mail.user
        << s.mail.password << s.mail.fromName << s.mail.fromAddress << s.mail.caFile
        << QString::number(s.mail.timeoutSec) << s.outputBase << s.updater << s.siteUrl << s.noticePrefix;
    return out;
}

class ConnectionSettingsTest : public ::testing::Test {
protected:
    // The servers start once per suite. ftps is the TLS file server and bareFtp the one the "no
    // works folder" case points at. Teardown deletes them in reverse order of creation.
    static void SetUpTestSuite()
    {
        db = new TestDb;
        smtp = new SmtpTestServer;
        ftp = new FileServer;
        ftps = new FileServer({}, FtpOptions {true, false});
        bareFtp = new FileServer({}, FtpOptions {false, true});
    }
    static void TearDownTestSuite()
    {
        delete bareFtp;
        delete ftps;
        delete ftp;
        delete smtp;
        delete db;
        bareFtp = ftps = ftp = nullptr;
        smtp = nullptr;
        db = nullptr;
    }

    // Every group of profile 0 and the mail filled in so that it works.
    static void fillWorking(QWidget* w)
    {
        type(w, "EditServer0", TestDb::host());
        type(w, "EditPort0", QString::number(TestDb::port()));
        type(w, "EditDatabase0", db->name());
        type(w, "EditUser0", TestDb::user());
        type(w, "EditPassword0", TestDb::password());
        type(w, "EditCaFile0", TestDb::caFile());
        tick(w, "CheckNoTls0", false);
        type(w, "EditFtpHost0", "127.0.0.1");
        type(w, "EditFtpPort0", QString::number(ftp->ftpPort()));
        type(w, "EditFtpUser0", FileServer::ftpUser());
        type(w, "EditFtpPassword0", FileServer::ftpPassword());
        type(w, "EditFileCaFile0", QString());
        tick(w, "CheckFtpTls0", false);
        type(w, "EditMailHost", "127.0.0.1");
        type(w, "EditMailPort", QString::number(smtp->port()));
        type(w, "EditMailUser", smtp->user());
        type(w, "EditMailPassword", smtp->password());
        type(w, "EditMailCaFile", smtp->certFile());
    }

    static TestDb* db;
    static SmtpTestServer* smtp;
    static FileServer* ftp;
    static FileServer* ftps;
    static FileServer* bareFtp;
    // Each test gets its own temporary folder, removed after the test, so no test sees another's
    // INI file.
    QTemporaryDir dir;
};

TestDb* ConnectionSettingsTest::db = nullptr;
SmtpTestServer* ConnectionSettingsTest::smtp = nullptr;
FileServer* ConnectionSettingsTest::ftp = nullptr;
FileServer* ConnectionSettingsTest::ftps = nullptr;
FileServer* ConnectionSettingsTest::bareFtp = nullptr;

TEST_F(ConnectionSettingsTest, EachCheckTriesTheServerAndSaysWhatFailed)
{
    // The certificate cases of the database need a server that offers TLS, so without a CA file
    // the test stops here.
    ASSERT_FALSE(TestDb::caFile().isEmpty()) << "the test database server offers TLS";
    const QString bare = db->name() + "_bare";
    // An empty database with no tables, for the "table unreadable" case.
    db->exec(QString("CREATE DATABASE `%1`").arg(bare));
    // Two files on the plain server make its success message say 2. The TLS server has none, and
    // its message says 0.
    ftp->put("untestedwork", "MAT_1_2_3.pdf", "%PDF-1.4");
    ftp->put("untestedwork", "MAT_1_2_4.pdf", "%PDF-1.4");
    const QString dbAt = QString("%1:%2").arg(TestDb::host()).arg(TestDb::port());
    const QString foreignCa = ftps->caFile();   // a valid CA, but not the signer of the others
    const QString smtpAt = QString("127.0.0.1:%1").arg(smtp->port());
    const QString ftpsAt = QString("127.0.0.1:%1").arg(ftps->ftpPort());
    // A port with nothing listening, shared by every "nothing listening" case and by the cluster
    // case.
    const int closed = closedPort();

    // The database's client tells no name from no trust: one text for both.
    auto dbCertificate = [](const QString& at, const QString& ca) {
        return QString("Сертификат сервера базы данных %1 не принят: он выдан на другое имя сервера или подписан "
                       "центром сертификации, которого нет в файле «%2».")
            .arg(at, ca);
    };
    using Change = std::function<void(QWidget*)>;
    struct Case {
        const char* name;
        const char* button;
        Change change;
        Dialogs::Kind kind;
        QString text;
        bool otherName = false;   // needs the IPv4-mapped loopback
    };
    const auto ok = Dialogs::Kind::Information;
    const auto failed = Dialogs::Kind::Error;
    const Case cases[] = {
        {"database", "BtnCheckDb0", [](QWidget*) {}, ok,
            QString("Соединение с базой данных «%1» на сервере %2 установлено (шифрование TLS, сертификат проверен), "
                    "таблица учебных годов tkz_periods прочитана.")
                .arg(db->name(), dbAt)},
        {"database: the first server of a cluster is down", "BtnCheckDb0",
            [&](QWidget* w) { type(w, "EditServer0", QString("127.0.0.1:%1,%2").arg(closed).arg(dbAt)); }, ok,
            QString("Соединение с базой данных «%1» на сервере %2 установлено (шифрование TLS, сертификат проверен), "
                    "таблица учебных годов tkz_periods прочитана.")
                .arg(db->name(), dbAt)},
        {"database: unknown name", "BtnCheckDb0", [](QWidget* w) { type(w, "EditServer0", "db.velmora.invalid"); },
            failed,
            "Сервер базы данных не найден: имя «db.velmora.invalid» неизвестно (его нет в DNS). Проверьте имя "
            "сервера."},
        {"database: nothing listening", "BtnCheckDb0",
            [&](QWidget* w) { type(w, "EditPort0", QString::number(closed)); }, failed,
            QString("Сервер базы данных 127.0.0.1:%1 не принимает соединения: соединение отклонено или на этом порту "
                    "никто не ждёт подключений. Проверьте адрес и порт.")
                .arg(closed)},
        {"database: certificate of another name", "BtnCheckDb0", [](QWidget* w) { type(w, "EditServer0", kOtherName); },
            failed, dbCertificate(QString("%1:%2").arg(kOtherName).arg(TestDb::port()), TestDb::caFile()), true},
        {"database: certificate of an unknown signer", "BtnCheckDb0",
            [&](QWidget* w) { type(w, "EditCaFile0", foreignCa); }, failed, dbCertificate(dbAt, foreignCa)},
        {"database: wrong password", "BtnCheckDb0", [](QWidget* w) { type(w, "EditPassword0", "not-the-password"); },
            failed,
            QString("Сервер базы данных отклонил вход: неверная учётная запись «%1» или пароль.").arg(TestDb::user())},
        {"database: unknown database", "BtnCheckDb0",
            [&](QWidget* w) { type(w, "EditDatabase0", db->name() + "_none"); }, failed,
            QString("Базы данных «%1_none» на сервере нет. Проверьте имя базы данных.").arg(db->name())},
        {"database: table unreadable", "BtnCheckDb0", [&](QWidget* w) { type(w, "EditDatabase0", bare); }, failed,
            QString("Соединение установлено, но в базе данных «%1» нет таблицы tkz_periods: это не база данных "
                    "олимпиад.")
                .arg(bare)},

        {"file server", "BtnCheckFiles0", [](QWidget*) {}, ok,
            QString("FTP-сервер 127.0.0.1:%1 принял вход учётной записи «ftpu» (без шифрования), папка работ "
                    "«untestedwork/» прочитана: файлов в ней 2.")
                .arg(ftp->ftpPort())},
        {"file server over TLS", "BtnCheckFiles0",
            [](QWidget* w) {
                type(w, "EditFtpPort0", QString::number(ftps->ftpPort()));
                tick(w, "CheckFtpTls0", true);
                type(w, "EditFileCaFile0", ftps->caFile());
            },
            ok,
            QString("FTP-сервер %1 принял вход учётной записи «ftpu» (шифрование TLS), папка работ «untestedwork/» "
                    "прочитана: файлов в ней 0.")
                .arg(ftpsAt)},
        {"file server: unknown name", "BtnCheckFiles0",
            [](QWidget* w) { type(w, "EditFtpHost0", "files.velmora.invalid"); }, failed,
            "Сервер не найден: имя «files.velmora.invalid» неизвестно (его нет в DNS). Проверьте имя сервера."},
        {"file server: nothing listening", "BtnCheckFiles0",
            [&](QWidget* w) { type(w, "EditFtpPort0", QString::number(closed)); }, failed,
            QString("Сервер 127.0.0.1:%1 не принимает соединения: соединение отклонено или на этом порту никто не ждёт "
                    "подключений. Проверьте адрес и порт.")
                .arg(closed)},
        {"file server: wrong password", "BtnCheckFiles0",
            [](QWidget* w) { type(w, "EditFtpPassword0", "not-the-password"); }, failed,
            QString("Сервер 127.0.0.1:%1 отклонил вход: неверная учётная запись «ftpu» или пароль.")
                .arg(ftp->ftpPort())},
        {"file server: certificate of another name", "BtnCheckFiles0",
            [](QWidget* w) {
                type(w, "EditFtpHost0", kOtherName);
                type(w, "EditFtpPort0", QString::number(ftps->ftpPort()));
                tick(w, "CheckFtpTls0", true);
                type(w, "EditFileCaFile0", ftps->caFile());
            },
            failed,
            QString("Сертификат сервера выдан на другое имя, не на «%1»: подключайтесь по имени, на которое он выдан.")
                .arg(kOtherName),
            true},
        {"file server: certificate of an unknown signer", "BtnCheckFiles0",
            [](QWidget* w) {
                type(w, "EditFtpPort0", QString::number(ftps->ftpPort()));
                tick(w, "CheckFtpTls0", true);
            },
            failed,
            QString("Сертификат сервера %1 не принят: его подписал центр сертификации, которого нет в системном наборе "
                    "сертификатов; укажите файл ЦС.")
                .arg(ftpsAt)},
        {"file server: no works folder", "BtnCheckFiles0",
            [](QWidget* w) { type(w, "EditFtpPort0", QString::number(bareFtp->ftpPort())); }, failed,
            "Вход на FTP-сервер выполнен, но папки работ «untestedwork/» на нём нет или учётной записи «ftpu» она "
            "недоступна."},

        {"mail", "BtnCheckMail", [](QWidget*) {}, ok,
            QString("Почтовый сервер %1 принял шифрованное соединение (STARTTLS) и вход учётной записи «%2». Письмо "
                    "не отправлялось.")
                .arg(smtpAt, smtp->user())},
        {"mail: unknown name", "BtnCheckMail", [](QWidget* w) { type(w, "EditMailHost", "smtp.velmora.invalid"); },
            failed, "Сервер не найден: имя «smtp.velmora.invalid» неизвестно (его нет в DNS). Проверьте имя сервера."},
        {"mail: nothing listening", "BtnCheckMail",
            [&](QWidget* w) { type(w, "EditMailPort", QString::number(closed)); }, failed,
            QString("Сервер 127.0.0.1:%1 не принимает соединения: соединение отклонено или на этом порту никто не ждёт "
                    "подключений. Проверьте адрес и порт.")
                .arg(closed)},
        {"mail: wrong password", "BtnCheckMail", [](QWidget* w) { type(w, "EditMailPassword", "not-the-password"); },
            failed,
            QString("Сервер %1 отклонил вход: неверная учётная запись «%2» или пароль.").arg(smtpAt, smtp->user())},
        {"mail: certificate of another name", "BtnCheckMail", [](QWidget* w) { type(w, "EditMailHost", kOtherName); },
            failed,
            QString("Сертификат сервера выдан на другое имя, не на «%1»: подключайтесь по имени, на которое он выдан.")
                .arg(kOtherName),
            true},
        {"mail: certificate of an unknown signer", "BtnCheckMail",
            [&](QWidget* w) { type(w, "EditMailCaFile", foreignCa); }, failed,
            QString("Сертификат сервера %1 не принят: его подписал центр сертификации, которого нет ни в системном "
                    "наборе сертификатов, ни в файле «%2».")
                .arg(smtpAt, foreignCa)},
    };

    // Checked once. Cases needing the mapped address are reported as failures, not skipped, when
    // the machine cannot reach it.
    const bool otherNameReachable = mappedLoopbackWorks();
    // The INI path lies in the test's temporary folder and is never created by a check, as
    // verified after the loop.
    WindowFixture<Window> w([&] { return new Window(dir.filePath("velmora.ini")); });
    DialogRecorder& rec = w.dialogs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherName && !otherNameReachable) {
            ADD_FAILURE() << "this machine does not reach 127.0.0.1 as " << kOtherName.toStdString();
            continue;
        }
        fillWorking(w.get());
        c.change(w.get());
        click(w.get(), c.button);
        // Each press must raise exactly one message. The recorder is cleared after each case so
        // the next count starts from zero.
        ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
        EXPECT_EQ(rec.last().kind, c.kind);
        EXPECT_EQ(rec.last().text, c.text);
        rec.clear();
    }
    // Checking writes nothing and sends nothing.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("velmora.ini")));
    EXPECT_TRUE(smtp->letters().isEmpty());
    db->exec(QString("DROP DATABASE `%1`").arg(bare));
}

TEST_F(ConnectionSettingsTest, ANewFileGetsTheKeysTheProgramReads)
{
    // The folder is not there yet, as on a new workstation.
    const QString path = dir.filePath("config/Velmora/velmora.ini");
    // The folder of the path does not exist yet, so saving must create it.
    WindowFixture<Window> w([&] { return new Window(path); });
    DialogRecorder& rec = w.dialogs();
    EXPECT_EQ(w->windowTitle(), "Настройки подключения");
    // A new file has no stored passwords, so no password field shows the stored-password
    // placeholder.
    for (const char* name : {"EditPassword0", "EditFtpPassword0", "EditPassword1", "EditMailPassword"})
        EXPECT_EQ(edit(w.get(), name)->placeholderText(), "") << name;

    fillWorking(w.get());
    type(w.get(), "EditServer0", "db1.centre.example:17001,db2.centre.example");
    type(w.get(), "EditPort0", "17001");
    type(w.get(), "EditHttpHost0", "files.centre.example");
    type(w.get(), "EditHttpPort0", "17002");
    tick(w.get(), "CheckHttpTls0", true);
    type(w.get(), "EditServer1", "192.168.10.5");
    type(w.get(), "EditDatabase1", "olymp");
    type(w.get(), "EditUser1", "arm");
    type(w.get(), "EditPassword1", "Пароль-1");
    tick(w.get(), "CheckNoTls1", true);
    type(w.get(), "EditMailFromName", "Центр «Тавелин», отдел");
    // The CA file is chosen through the program's file chooser.
    const QString ca = dir.filePath("certs/centre-ca.pem");
    // Queues the answer for the next file chooser. The click below consumes it, and the test
    // checks that exactly one open-file request was made.
    rec.choose(ca);
    click(w.get(), "BtnCaFile1");
    ASSERT_EQ(rec.fileRequests().size(), 1);
    EXPECT_EQ(rec.fileRequests().first().kind, Dialogs::FileKind::OpenFile);
    EXPECT_EQ(edit(w.get(), "EditCaFile1")->text(), ca);

    // A port that is none: said, its page shown, nothing written.
    type(w.get(), "EditFtpPort1", "70000");
    click(w.get(), "BitBtn1");
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_EQ(rec.last().text, "Порт FTP должен быть числом от 1 до 65535, а указано «70000».");
    rec.clear();
    EXPECT_EQ(w->PageControl1->currentIndex(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(QFileInfo::exists(path));
    type(w.get(), "EditFtpPort1", "21");

    click(w.get(), "BitBtn1");
    EXPECT_EQ(rec.count(), 0) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_TRUE(QFileInfo(path).isFile());
    // The file is readable by its owner only, and the folder created for it is 0700.
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_EQ(modeOf(QFileInfo(path).absolutePath()), 0700);

    // The keys as the program keeps them: Base64 where it decodes Base64.
    QSettings raw(path, QSettings::IniFormat);
    // Profile values are Base64 except the CA file and the flags. Mail values are plain except the
    // password.
    const struct {
        const char* key;
        QString value;
    } keys[] = {
        {"profile0/Server", b64("db1.centre.example:17001,db2.centre.example")},
        {"profile0/Port", b64("17001")},
        {"profile0/Database", b64(db->name())},
        {"profile0/User_Name", b64(TestDb::user())},
        {"profile0/Password", b64(TestDb::password())},
        {"profile0/CaFile", TestDb::caFile()},
        {"profile0/HttpHost", b64("files.centre.example")},
        {"profile0/HttpPort", b64("17002")},
        {"profile0/HttpTls", "true"},
        {"profile0/FtpHost", b64("127.0.0.1")},
        {"profile0/FtpUser", b64("ftpu")},
        {"profile0/FtpPassword", b64(FileServer::ftpPassword())},
        {"profile1/Server", b64("192.168.10.5")},
        {"profile1/Password", b64("Пароль-1")},
        {"profile1/CaFile", ca},
        {"profile1/UnsafeNoTls", "true"},
        {"profile1/FtpPort", b64("21")},
        {"mail/Host", "127.0.0.1"},
        {"mail/User", smtp->user()},
        {"mail/Password", b64(smtp->password())},
        {"mail/FromName", "Центр «Тавелин», отдел"},
        {"mail/CaFile", smtp->certFile()},
    };
    for (const auto& k : keys)
        EXPECT_EQ(raw.value(k.key).toString(), k.value) << k.key;
    // An unticked box writes no key, and the program treats a missing key as off. An empty field
    // likewise writes nothing.
    EXPECT_FALSE(raw.contains("profile0/UnsafeNoTls"));   // off, as when the key is missing
    EXPECT_FALSE(raw.contains("profile1/FileServerCaFile"));   // nothing typed, nothing written

    // And the program reads them back.
    const Settings s = Settings::load(path);
    // The loader hands profile passwords back still in Base64, while the mail password comes back
    // decoded. The two lines here expect exactly that.
    EXPECT_EQ(s.profile[0].password, b64(TestDb::password()));
    EXPECT_FALSE(s.profile[0].unsafeNoTls);
    EXPECT_TRUE(s.profile[0].httpTls);
    EXPECT_TRUE(s.profile[1].unsafeNoTls);
    EXPECT_EQ(s.profile[1].caFile, ca);
    EXPECT_EQ(s.mail.password, smtp->password());
    EXPECT_EQ(s.mail.port, smtp->port());
    EXPECT_EQ(s.mail.fromName, "Центр «Тавелин», отдел");
}

TEST_F(ConnectionSettingsTest, AnExistingFileKeepsItsValuesAndItsPasswordsStayHidden)
{
    const QString path = dir.filePath("velmora.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The numbered placeholders are filled in order from the list below. %6 appears twice, so
        // the HTTP and FTP hosts are the same. FromName and NoticePrefix use INI quoting with
        // escaped inner quotes.
        f.write(QString(
            "[profile0]\n"
            "User_Name=%1\nPassword=%2\nServer=%3\nDatabase=%4\nPort=%5\n"
            "HttpHost=%6\nHttpPort=%7\nFtpHost=%6\nFtpPort=%8\nFtpUser=%9\nFtpPassword=%10\n"
            "CaFile=certs/centre.pem\nHttpTls=true\nFileServerTimeoutSec=45\n"
            "[profile1]\nServer=%11\nPassword=%2\nUnsafeNoTls=true\nFileServerCaFile=/etc/ssl/files.pem\n"
            "[database]\nConnectTimeoutSec=7\n"
            "[mail]\nHost=smtp.centre.example\nPort=2525\nUser=centre@example.org\nPassword=%12\n"
            "FromName=\"Центр \\\"Тавелин\\\", отдел\"\nFromAddress=noreply@example.org\nTimeoutSec=20\n"
            "[program]\nNoticePrefix=\"Образовательный центр \\\"Тавелин\\\", \"\nSite=https://centre.example/\n"
            "[extra]\nUnknown=kept as it was\n")
                    .arg(b64("arm"), b64("Db-Secret-1"), b64("db.centre.example:17001,10.0.0.7"), b64("olymp"),
                        b64("17001"), b64("files.centre.example"), b64("17002"), b64("17003"), b64("ftpu"),
                        b64("Ftp-Secret-2"), b64("192.168.0.10"), b64("Mail-Secret-3"))
                    .toUtf8());
        f.close();
        // The file starts world-readable, so the 0600 check after saving shows that saving
        // tightens the mode.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    }
    // A snapshot of everything the program reads, compared after an unchanged save.
    const QStringList before = loaded(path);
    const QStringList secrets {"Db-Secret-1", "Ftp-Secret-2", "Mail-Secret-3"};

    {
        WindowFixture<Window> w([&] { return new Window(path); });
        EXPECT_EQ(edit(w.get(), "EditServer0")->text(), "db.centre.example:17001,10.0.0.7");
        // A relative CA path is shown as written, not resolved.
        EXPECT_EQ(edit(w.get(), "EditCaFile0")->text(), "certs/centre.pem");   // as written: beside the file
        EXPECT_EQ(edit(w.get(), "EditMailFromName")->text(), "Центр \"Тавелин\", отдел");
        EXPECT_TRUE(w->findChild<QCheckBox*>("CheckNoTls1")->isChecked());
        // Stored passwords: an empty field that says so, never the password.
        for (const char* name : {"EditPassword0", "EditFtpPassword0", "EditPassword1", "EditMailPassword"}) {
            EXPECT_EQ(edit(w.get(), name)->text(), "") << name;
            EXPECT_EQ(edit(w.get(), name)->placeholderText(), "сохранён") << name;
        }
        EXPECT_EQ(edit(w.get(), "EditFtpPassword1")->placeholderText(), "");
        // The picture of the README, when asked for.
        if (const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR"); !shots.isEmpty())
            w->grab().save(QDir(shots).filePath("connection-settings.png"));
        // The plain secrets must appear in no edit's text, placeholder or tooltip. They are stored
        // in Base64, so a decoded password leaking anywhere would be caught here.
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            for (const QString& secret : secrets)
                EXPECT_FALSE(e->text().contains(secret) || e->placeholderText().contains(secret)
                    || e->toolTip().contains(secret))
                    << e->objectName().toStdString();
        // Saving without edits raises no message.
        click(w.get(), "BitBtn1");
        EXPECT_EQ(w.dialogs().count(), 0);
    }
    // Saved unchanged: the program reads the same, the rest is kept, and
    // the file is its owner's alone now.
    EXPECT_EQ(loaded(path), before);
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("extra/Unknown").toString(), "kept as it was");
    EXPECT_EQ(modeOf(path), 0600);

    {
        // A typed password replaces the stored one; an empty field keeps it.
        WindowFixture<Window> w([&] { return new Window(path); });
        // Only profile 0's password is typed. Profile 1, the FTP password and the mail password
        // must keep their stored values, since an empty field means "keep".
        type(w.get(), "EditPassword0", "New-Db-Secret");
        type(w.get(), "EditMailFromName", "Центр, отдел кадров");
        click(w.get(), "BitBtn1");
        EXPECT_EQ(w.dialogs().count(), 0);
    }
    const Settings s = Settings::load(path);
    EXPECT_EQ(s.profile[0].password, b64("New-Db-Secret"));
    EXPECT_EQ(s.profile[1].password, b64("Db-Secret-1"));
    EXPECT_EQ(s.profile[0].ftpPassword, b64("Ftp-Secret-2"));
    EXPECT_EQ(s.mail.password, "Mail-Secret-3");
    EXPECT_EQ(s.mail.fromName, "Центр, отдел кадров");
    // The quoted prefix, with its inner quotes and trailing space, survives both rewrites.
    EXPECT_EQ(s.noticePrefix, "Образовательный центр \"Тавелин\", ");

    // A link in the file's place is never written through.
    const QString elsewhere = dir.filePath("elsewhere.txt");
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("someone else's file\n");
    }
    {
        // The window is opened first, and only then is the file replaced by a link. So the check
        // happens at save time, not when the file is loaded.
        WindowFixture<Window> w([&] { return new Window(path); });
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::link(elsewhere, path));
        click(w.get(), "BitBtn1");
        // Exactly one refusal, the window stays open, and the target file keeps its content, as
        // checked below.
        ASSERT_EQ(w.dialogs().count(), 1);
        EXPECT_EQ(w.dialogs().last().text,
            QString("Файл \"%1\" не записан: на его месте символическая ссылка.\n\rЗапись через ссылку изменила бы "
                    "другой файл. Удалите ссылку и повторите.")
                .arg(path));
        EXPECT_TRUE(w->isVisible());
    }
    QFile f(elsewhere);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "someone else's file\n");
}

}   // namespace
