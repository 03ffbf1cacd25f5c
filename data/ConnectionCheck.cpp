/*
 * Tries the database, FTP and mail settings a user has entered by really connecting with them, and
 * turns each failure into one plain Russian sentence thrown as AppError. Each public check follows
 * the same steps: it rejects empty required fields, resolves the port (falling back to a default),
 * resolves the CA file against the ini path, and performs one real operation. On success it
 * returns a sentence saying what was reached and whether the link is encrypted. The database check
 * opens its own named connection, CheckLink, which is removed when the check ends, so the
 * program's main connection is never touched. Network failures are classified by the MariaDB
 * native code or by the libcurl failure kind.
 */
#include "data/ConnectionCheck.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <optional>

#include "data/AUnitDataMC.h"
#include "data/Errors.h"
#include "data/FileServerPaths.h"
#include "data/MariaDbDriver.h"
#include "net/FtpClient.h"
#include "net/SmtpClient.h"

namespace ConnectionCheck {

namespace {

// MariaDB's codes of the failures told apart here.
enum DbCode {
    // Codes 1xxx are the server's error numbers and 2xxx the client library's. The switches below
    // compare native codes against these values.
    kAccessDeniedToDatabase = 1044,
    kAccessDenied = 1045,
    kUnknownDatabase = 1049,
    kTableAccessDenied = 1142,
    kNoSuchTable = 1146,
    kPasswordExpired = 1820,
    kPasswordExpiredOnServer = 1862,
    kLocalSocketFailed = 2002,
    kCannotConnect = 2003,
    kUnknownHost = 2005,
    kServerGone = 2006,
    kLostConnection = 2013,
    kTlsFailed = 2026,
};

// Blank or whitespace-only text gives the fallback. Anything else must pass
// ConnectionSettings::isPort, or it throws with the raw text quoted. For example, " 3307 " gives
// 3307, and "" for the database gives 3306.
int portOf(const QString& text, int fallback, const QString& what)
{
    if (text.trimmed().isEmpty())
        return fallback;
    if (!ConnectionSettings::isPort(text))
        throw AppError(QStringLiteral("Порт %1 должен быть числом от 1 до 65535, а указано «%2».").arg(what, text));
    return text.trimmed().toInt();
}

// The servers with their ports, or only their names.
QString hostList(const QList<DbHost>& hosts, bool withPorts = true)
{
    QStringList names;
    for (const DbHost& h : hosts)
        names << (withPorts ? h.text() : h.name);
    return names.join(QStringLiteral(", "));
}

// A named connection of the program's driver, removed when the check ends.
class CheckLink {
public:
    // The connection is registered under its own name, distinct from connectionName(), so the
    // check's login never replaces the program's open link.
    CheckLink() : m_db(MariaDb::addDatabase(name())) { }
    // m_db is reset before removeDatabase so that no handle to the named connection is still held
    // when it is removed.
    ~CheckLink()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name());
    }
    QSqlDatabase& db() { return m_db; }

private:
    static QString name() { return TDataMC::connectionName() + QStringLiteral("-check"); }
    QSqlDatabase m_db;
};

// Picks the sentence from the native code. Address problems list every server with its port, while
// login and database problems name the account or database. Codes that are not told apart fall to
// a generic sentence that carries the driver's own message.
QString dbFailure(
    const DbError& e, bool plainServer, const DbEndpoint& d, const QList<DbHost>& hosts, const QString& ca)
{
    const QString servers = hostList(hosts);
    switch (e.nativeCode()) {
    case kUnknownHost:
        return QStringLiteral("Сервер базы данных не найден: имя «%1» неизвестно (его нет в DNS). "
                              "Проверьте имя сервера.")
            .arg(hostList(hosts, false));
    case kCannotConnect:
    case kLocalSocketFailed:
        return QStringLiteral("Сервер базы данных %1 не принимает соединения: соединение отклонено "
                              "или на этом порту никто не ждёт подключений. Проверьте адрес и порт.")
            .arg(servers);
    case kServerGone:
    case kLostConnection:
        return QStringLiteral("Сервер %1 прервал соединение при подключении: на этом порту, "
                              "возможно, работает не сервер баз данных.")
            .arg(servers);
    // For a TLS failure, plainServer separates a server that offers no TLS at all from one whose
    // certificate was rejected for its name or its signing CA.
    case kTlsFailed:
        if (plainServer)
            return QStringLiteral("Сервер базы данных %1 не предлагает шифрованное соединение (TLS); "
                                  "без шифрования программа к нему не подключается.")
                .arg(servers);
        return QStringLiteral("Сертификат сервера базы данных %1 не принят: он выдан на другое имя сервера "
                              "или подписан центром сертификации, которого нет в файле «%2».")
            .arg(servers, ca);
    case kAccessDenied:
        return QStringLiteral("Сервер базы данных отклонил вход: неверная учётная запись «%1» или пароль.").arg(d.user);
    case kAccessDeniedToDatabase:
        return QStringLiteral("Учётной записи «%1» не разрешён доступ к базе данных «%2».").arg(d.user, d.database);
    case kUnknownDatabase:
        return QStringLiteral("Базы данных «%1» на сервере нет. Проверьте имя базы данных.").arg(d.database);
    case kPasswordExpired:
    case kPasswordExpiredOnServer:
        return QStringLiteral("Срок действия пароля учётной записи «%1» истёк: его нужно сменить на сервере.")
            .arg(d.user);
    default: return QStringLiteral("Подключиться к базе данных не удалось.\n\r%1").arg(e.message());
    }
}

// This runs only after the connection succeeded. A non-numeric native code converts to 0 and
// reaches the generic sentence, which includes the driver's text.
QString tableFailure(const QSqlError& e, const DbEndpoint& d)
{
    switch (e.nativeErrorCode().toInt()) {
    case kNoSuchTable:
        return QStringLiteral("Соединение установлено, но в базе данных «%1» нет таблицы tkz_periods: "
                              "это не база данных олимпиад.")
            .arg(d.database);
    case kTableAccessDenied:
        return QStringLiteral("Соединение установлено, но учётной записи «%1» не разрешено читать "
                              "таблицу tkz_periods.")
            .arg(d.user);
    default:
        return QStringLiteral("Соединение установлено, но прочитать таблицу tkz_periods не удалось.\n\r%1")
            .arg(e.text());
    }
}

// The plain words for a failed libcurl session; account names what logs in.
QString curlFailure(const CurlFailure& f, const QString& host, int port, const QString& ca, const QString& account,
    const QString& clientText)
{
    const QString server = QStringLiteral("%1:%2").arg(host).arg(port);
    switch (f.kind()) {
    case CurlFailure::Kind::UnknownHost:
        return QStringLiteral("Сервер не найден: имя «%1» неизвестно (его нет в DNS). Проверьте имя сервера.")
            .arg(host);
    case CurlFailure::Kind::Refused:
        return QStringLiteral("Сервер %1 не принимает соединения: соединение отклонено или на этом порту "
                              "никто не ждёт подключений. Проверьте адрес и порт.")
            .arg(server);
    case CurlFailure::Kind::TimedOut: return QStringLiteral("Сервер %1 не ответил вовремя.").arg(server);
    case CurlFailure::Kind::LoginDenied:
        return QStringLiteral("Сервер %1 отклонил вход: неверная учётная запись «%2» или пароль.").arg(server, account);
    case CurlFailure::Kind::CertificateName:
        return QStringLiteral("Сертификат сервера выдан на другое имя, не на «%1»: подключайтесь по имени, "
                              "на которое он выдан.")
            .arg(host);
    // With no CA file configured, only the system bundle was consulted, so the sentence asks the
    // user to supply one.
    case CurlFailure::Kind::CertificateSigner:
        if (ca.isEmpty())
            return QStringLiteral("Сертификат сервера %1 не принят: его подписал центр сертификации, которого нет "
                                  "в системном наборе сертификатов; укажите файл ЦС.")
                .arg(server);
        return QStringLiteral("Сертификат сервера %1 не принят: его подписал центр сертификации, которого нет ни "
                              "в системном наборе сертификатов, ни в файле «%2».")
            .arg(server, ca);
    case CurlFailure::Kind::NoTls:
        return QStringLiteral("Сервер %1 не предлагает шифрованное соединение (TLS).").arg(server);
    case CurlFailure::Kind::TlsFailed:
        return QStringLiteral("Шифрованное соединение (TLS) с сервером %1 установить не удалось.").arg(server);
    case CurlFailure::Kind::CaFileUnreadable:
        return QStringLiteral("Файл сертификатов центра сертификации «%1» не читается.").arg(ca);
    case CurlFailure::Kind::UnexpectedReply:
        return QStringLiteral("Сервер %1 ответил не так, как ожидалось: проверьте порт.").arg(server);
    default: return QStringLiteral("Проверка не удалась: %1").arg(clientText);
    }
}

}   // namespace

// Servers without their own port take the profile port, or 3306 if that is blank. linkFor throws
// DbError only when the CA file cannot be used; that error becomes a sentence naming either the
// file or the missing system bundle.
QString database(const DbEndpoint& d, const DbTimeouts& timeouts, const QString& iniPath)
{
    if (d.server.trimmed().isEmpty())
        throw AppError(QStringLiteral("Не указан сервер базы данных."));
    const QList<DbHost> hosts = parseDbHosts(d.server, portOf(d.port, 3306, QStringLiteral("базы данных")));

    NetProfileSettings profile;
    profile.caFile = Settings::besideIni(iniPath, d.caFile);
    profile.unsafeNoTls = d.unsafeNoTls;
    MariaDbLink link;
    try {
        link = TDataMC::linkFor(profile, timeouts);
    } catch (const DbError&) {
        throw AppError(profile.caFile.isEmpty()
                ? QStringLiteral("Системный набор сертификатов центров сертификации не найден: укажите файл ЦС.")
                : QStringLiteral("Файл сертификатов центра сертификации «%1» не найден или не читается.")
                      .arg(profile.caFile));
    }

    CheckLink check;
    QSqlDatabase& db = check.db();
    db.setUserName(d.user);
    db.setPassword(d.password);
    db.setDatabaseName(d.database);
    int at = -1;
    try {
        // This opens the link exactly as connectDB would, with the same TLS checks and the same
        // choice of the first qualifying server. It returns that server's index in hosts, which
        // the success sentence names.
        at = TDataMC::openWriter(db, hosts, link);
    } catch (const DbError& e) {
        // refusedPlainServer is queried on the failed connection so that kTlsFailed can be worded
        // correctly.
        throw AppError(dbFailure(e, MariaDb::refusedPlainServer(db), d, hosts, link.caFile));
    }
    QSqlQuery q(db);
    // Counting tkz_periods rows proves that the account can read the expected schema. Either a
    // failed exec or a missing result row is reported through tableFailure.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM `tkz_periods`")) || !q.next())
        throw AppError(tableFailure(q.lastError(), d));
    return QStringLiteral("Соединение с базой данных «%1» на сервере %2 установлено (%3), таблица учебных годов "
                          "tkz_periods прочитана.")
        .arg(d.database, hosts.at(at).text(),
            link.tls ? QStringLiteral("шифрование TLS, сертификат проверен")
                     : QStringLiteral("БЕЗ ШИФРОВАНИЯ — небезопасно"));
}

// The port defaults to 21. A timeout of zero or less becomes 60 seconds. The connect timeout is
// capped at 15 and the total equals the stall timeout: for example, 120 gives connect 15, stall
// 120 and total 120, while 10 gives 10 for all three.
QString fileServer(const FileServerEndpoint& e, int timeoutSec, const QString& iniPath)
{
    if (e.ftpHost.trimmed().isEmpty())
        throw AppError(QStringLiteral("Не указан FTP-сервер."));
    FtpSettings s;
    s.host = e.ftpHost.trimmed();
    s.port = portOf(e.ftpPort, 21, QStringLiteral("FTP"));
    s.user = e.ftpUser;
    s.password = e.ftpPassword;
    s.tls = e.ftpTls;
    s.transfer.caFile = Settings::besideIni(iniPath, e.caFile);
    s.transfer.stallTimeoutSec = timeoutSec > 0 ? timeoutSec : 60;
    s.transfer.connectTimeoutSec = qMin(s.transfer.stallTimeoutSec, 15);
    s.transfer.totalTimeoutSec = s.transfer.stallTimeoutSec;
    QStringList names;
    try {
        // Listing the works folder exercises both the login and the read rights. FolderRefused
        // means the login worked but the folder is missing or denied, which gets its own sentence
        // naming the folder and the account.
        names = FtpClient(s).listNames(FileServerPaths::kUntestedWorks);
    } catch (const FtpError& x) {
        if (x.failure().kind() == CurlFailure::Kind::FolderRefused)
            throw AppError(QStringLiteral("Вход на FTP-сервер выполнен, но папки работ «%1» на нём нет "
                                          "или учётной записи «%2» она недоступна.")
                               .arg(FileServerPaths::kUntestedWorks, s.user));
        throw AppError(curlFailure(x.failure(), s.host, s.port, s.transfer.caFile, s.user, x.text()));
    }
    return QStringLiteral("FTP-сервер %1:%2 принял вход учётной записи «%3» (%4), папка работ «%5» прочитана: "
                          "файлов в ней %6.")
        .arg(s.host)
        .arg(s.port)
        .arg(s.user, s.tls ? QStringLiteral("шифрование TLS") : QStringLiteral("без шифрования"),
            FileServerPaths::kUntestedWorks)
        .arg(names.size());
}

// Host and account are required, and the port defaults to 587. verify only connects, negotiates
// STARTTLS and logs in; the success sentence states that no message was sent.
QString mail(const MailEndpoint& e, int timeoutSec, const QString& iniPath)
{
    if (e.host.trimmed().isEmpty())
        throw AppError(QStringLiteral("Не указан сервер исходящей почты."));
    if (e.user.trimmed().isEmpty())
        throw AppError(QStringLiteral("Не указана учётная запись почты."));
    SmtpServerSettings s;
    s.host = e.host.trimmed();
    s.port = portOf(e.port, 587, QStringLiteral("почтового сервера"));
    s.user = e.user.trimmed();
    s.password = e.password;
    s.caFile = Settings::besideIni(iniPath, e.caFile);
    s.timeoutSec = timeoutSec;
    try {
        SmtpClient(s).verify();
    } catch (const SmtpError& x) {
        if (x.failure().code == 0)   // found before connecting: the client's own words
            throw AppError(x.text() + QLatin1Char('.'));
        // Failures that came from the connection itself are worded the same way as the FTP ones,
        // naming the server, the CA file and the account.
        throw AppError(curlFailure(x.failure(), s.host, s.port, s.caFile, s.user, x.text()));
    }
    return QStringLiteral("Почтовый сервер %1:%2 принял шифрованное соединение (STARTTLS) и вход учётной записи "
                          "«%3». Письмо не отправлялось.")
        .arg(s.host)
        .arg(s.port)
        .arg(s.user);
}

}   // namespace ConnectionCheck
