// TDataMC's link to the server: choosing the writing server of the
// profile's list, connecting with TLS and the session's mode, the lost link
// (reconnecting outside a transaction, reporting inside one, stopping a
// statement left running) and the transactions of the program's connection.
#include "data/AUnitDataMC.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <mysql.h>
#include <optional>

#include "data/Errors.h"
#include "data/MariaDbDriver.h"
#include "data/StreamedRead.h"
#include "data/SupportLog.h"
#include "data/Transaction.h"

bool TDataMC::connected() const
{
    return QSqlDatabase::contains(connectionName()) && QSqlDatabase::database(connectionName(), false).isOpen();
}

namespace {

// The system's bundle of trusted CAs, where the common distributions keep it.
QString systemTrustBundle()
{
    for (const char* path : {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt",
             "/etc/ssl/ca-bundle.pem", "/etc/ssl/cert.pem"})
        if (QFileInfo(QString::fromLatin1(path)).isReadable())
            return QString::fromLatin1(path);
    return {};
}

// connectDB's message: the classified head, the error's kind, the text.
QString connectMessage(const QString& head, const QString& text)
{
    return head + DbError(QString(), 0).className() + QStringLiteral(" поднята ошибка, с сообщением : ") + text;
}

// "WSREP has not yet prepared node for application use".
constexpr int kNodeNotReady = 1047;

const QString kUnknownMistake = QStringLiteral("DBConnection Error. UnknownMistake\r\n\r\n");

const QString kNoTlsOffered = QStringLiteral("Сервер базы данных не предложил шифрованное соединение (TLS); "
                                             "соединение без шифрования закрыто");

}   // namespace

MYSQL* mysqlHandle(const QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // The driver names the type by its struct (MariaDB's st_mysql).
    if (!h.isValid() || (qstrcmp(h.typeName(), "MYSQL*") != 0 && qstrcmp(h.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL* const*>(h.constData());
}

MariaDbLink TDataMC::linkOptions(const NetProfileSettings& p) const
{
    return linkFor(p, m_settings.dbTimeouts);
}

MariaDbLink TDataMC::linkFor(const NetProfileSettings& p, const DbTimeouts& t)
{
    MariaDbLink link;
    link.connectTimeoutSec = t.connectSec;
    link.readTimeoutSec = t.readSec;
    link.writeTimeoutSec = t.writeSec;
    link.tls = !p.unsafeNoTls;
    if (p.unsafeNoTls)
        return link;
    const QString ca = p.caFile.isEmpty() ? systemTrustBundle() : p.caFile;
    if (ca.isEmpty())
        throw DbError(
            connectMessage(kUnknownMistake,
                QStringLiteral("Не найден системный набор сертификатов ЦС; укажите CaFile в настройках профиля")),
            2026);
    if (!QFileInfo(ca).isFile() || !QFileInfo(ca).isReadable())
        throw DbError(
            connectMessage(kUnknownMistake, QStringLiteral("Файл сертификатов ЦС недоступен: %1").arg(ca)), 2026);
    // The client refuses a certificate that does not chain to the CA or
    // does not name the server the profile connects to.
    link.caFile = QDir::cleanPath(QFileInfo(ca).absoluteFilePath());
    return link;
}

QList<DbHost> parseDbHosts(const QString& server, int defaultPort)
{
    QList<DbHost> hosts;
    for (const QString& part : server.split(QLatin1Char(','))) {
        const QString item = part.trimmed();
        if (item.isEmpty())
            continue;
        DbHost h {item, defaultPort};
        QString portText;
        if (item.startsWith(QLatin1Char('['))) {
            const int close = item.indexOf(QLatin1Char(']'));
            if (close < 0 || (close + 1 < item.size() && item.at(close + 1) != QLatin1Char(':')))
                throw AppError(QStringLiteral("Неверный адрес сервера базы данных: %1").arg(item));
            h.name = item.mid(1, close - 1);
            portText = item.mid(close + 2);
            if (close + 1 < item.size() && portText.isEmpty())
                throw AppError(QStringLiteral("Неверный порт сервера базы данных: %1").arg(item));
        } else if (item.count(QLatin1Char(':')) == 1) {
            // More than one colon: an address of IPv6 without a port.
            h.name = item.section(QLatin1Char(':'), 0, 0);
            portText = item.section(QLatin1Char(':'), 1);
            if (portText.isEmpty())
                throw AppError(QStringLiteral("Неверный порт сервера базы данных: %1").arg(item));
        }
        if (!portText.isEmpty()) {
            bool ok = false;
            h.port = portText.toInt(&ok);
            if (!ok || h.port <= 0 || h.port > 65535)
                throw AppError(QStringLiteral("Неверный порт сервера базы данных: %1").arg(item));
        }
        hosts << h;
    }
    if (hosts.isEmpty())
        hosts << DbHost {QString(), defaultPort};   // as before: the client's default server
    return hosts;
}

namespace {

// Why one server was not taken: the box's head, what it said, and whether it
// answered at all (an answer says more than a silence when all fail).
struct HostFailure {
    DbError error;   // the whole message when the profile names one server
    QString head;
    QString detail;
    bool answered = true;
};

const QString kNotAccessible = QStringLiteral("DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n");

QString headOf(int code)
{
    switch (code) {
    case 1045: return QStringLiteral("DBConnection Error. User name or password are incorrect\r\n\r\n");
    case 1820:
    case 1862: return QStringLiteral("DBConnection Error. User password is expired\r\n\r\n");
    case 2003:
    case 2006:
    case 2013:
    case 2002:   // the local-socket twin of 2003
    case 2005:   // unknown host: the server cannot be reached either
        return kNotAccessible;
    default: return kUnknownMistake;
    }
}

HostFailure failure(const QString& head, const QString& detail, int code, bool answered)
{
    return HostFailure {DbError(connectMessage(head, detail), code), head, detail, answered};
}

HostFailure openFailure(const QSqlDatabase& db, const MariaDbLink& link)
{
    if (MariaDb::refusedPlainServer(db))
        return failure(
            QStringLiteral("DBConnection Error. Connection is not encrypted\r\n\r\n"), kNoTlsOffered, 2026, true);
    const QSqlError e = db.lastError();
    const int code = e.nativeErrorCode().toInt();
    QString serverMessage = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
    if (code == 2026 && link.tls)
        serverMessage += QStringLiteral("\r\nСертификат сервера базы данных не принят: он должен быть подписан "
                                        "центром сертификации из файла %1 и выдан на имя «%2».")
                             .arg(link.caFile, db.hostName());
    const QString head = headOf(code);
    return failure(head, serverMessage, code, head != kNotAccessible);
}

// Checked again on the open session, whatever the driver was told: a server
// that asks the client for a file (LOAD DATA LOCAL INFILE) gets none, and a
// link that wants TLS gets no session without a cipher.
std::optional<HostFailure> insecure(const QSqlDatabase& db, bool tls)
{
    MYSQL* mysql = mysqlHandle(db);
    QString refusal;
    if (!mysql) {
        refusal = QStringLiteral("Драйвер базы данных не дал доступа к параметрам соединения");
    } else {
        unsigned int off = 0;
        if (mysql_options(mysql, MYSQL_OPT_LOCAL_INFILE, &off) != 0)
            refusal = QStringLiteral("Не удалось запретить загрузку локальных файлов сервером");
        else if (tls) {
            const char* cipher = mysql_get_ssl_cipher(mysql);
            if (!cipher || !*cipher)
                refusal = kNoTlsOffered;
        }
    }
    if (refusal.isEmpty())
        return std::nullopt;
    return failure(QStringLiteral("DBConnection Error. Connection is not encrypted\r\n\r\n"), refusal, 2026, true);
}

std::optional<HostFailure> sessionModeRefused(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    // A server that does not refuse an expired password opens a session in
    // which it refuses every statement but setting a new password (and
    // settings like the mode): the first read tells.
    for (const QString& sql :
        {QStringLiteral("SET SESSION sql_mode='%1'").arg(QLatin1String(TDataMC::kSessionSqlMode)),
            QStringLiteral("SELECT 1")}) {
        if (q.exec(sql))
            continue;
        const QSqlError e = q.lastError();
        const int code = e.nativeErrorCode().toInt();
        if (code == 1820 || code == 1862)
            return failure(headOf(code), e.databaseText(), code, true);
        const QString detail = QStringLiteral("Не удалось установить режим SQL сеанса: ") + e.text();
        return HostFailure {DbError(detail, code), kUnknownMistake, detail, true};
    }
    return std::nullopt;
}

// Rows of a SHOW statement run on the client handle, name -> value.
std::optional<QHash<QString, QString>> showRows(MYSQL* m, const char* sql, QString* error)
{
    if (mysql_real_query(m, sql, (unsigned long)qstrlen(sql)) != 0) {
        *error = QString::fromUtf8(mysql_error(m));
        return std::nullopt;
    }
    MYSQL_RES* r = mysql_store_result(m);
    if (!r) {
        *error = QString::fromUtf8(mysql_error(m));
        return std::nullopt;
    }
    QHash<QString, QString> rows;
    while (MYSQL_ROW row = mysql_fetch_row(r))
        if (row[0])
            rows.insert(QString::fromUtf8(row[0]), QString::fromUtf8(row[1] ? row[1] : ""));
    mysql_free_result(r);
    return rows;
}

// A node of a cluster takes writes for the cluster only while it is a synced
// member of the primary component; a server without a replication provider
// is a plain server and qualifies by answering.
std::optional<HostFailure> notSynced(const QSqlDatabase& db, const DbHost& host)
{
    MYSQL* m = mysqlHandle(db);
    QString error;
    const auto provider = m ? showRows(m, "SHOW GLOBAL VARIABLES LIKE 'wsrep_provider'", &error) : std::nullopt;
    std::optional<QHash<QString, QString>> status;
    if (provider) {
        const QString p = provider->value(QStringLiteral("wsrep_provider")).trimmed();
        if (p.isEmpty() || p.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        status = showRows(m,
            "SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_ready','wsrep_local_state','wsrep_local_state_comment')",
            &error);
    }
    if (!status)
        return failure(kUnknownMistake,
            QStringLiteral("Не удалось прочитать состояние сервера %1: %2").arg(host.text(), error),
            m ? int(mysql_errno(m)) : 2006, true);
    const QString ready = status->value(QStringLiteral("wsrep_ready"));
    const QString state = status->value(QStringLiteral("wsrep_local_state"));
    if (ready.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0 && state == QLatin1String("4"))
        return std::nullopt;
    return failure(kNotAccessible,
        QStringLiteral("Сервер %1 отвечает, но не является синхронизированным узлом кластера "
                       "(готов: %2, состояние: %3 %4); запись через него не выполняется")
            .arg(host.text(), ready.isEmpty() ? QStringLiteral("?") : ready,
                state.isEmpty() ? QStringLiteral("?") : state,
                status->value(QStringLiteral("wsrep_local_state_comment"))),
        2003, true);
}

}   // namespace

namespace {
// The next connection of the program's link follows a lost one (the log
// tells a reconnection from the first connection).  One data module per run.
bool linkWasLost = false;
}   // namespace

int TDataMC::openWriter(QSqlDatabase& db, const QList<DbHost>& hosts, const MariaDbLink& link)
{
    QList<HostFailure> failures;
    for (int i = 0; i < hosts.size(); ++i) {
        const DbHost& h = hosts.at(i);
        db.close();
        db.setHostName(h.name);
        db.setPort(h.port);
        MariaDb::setLink(db, link);
        if (!db.open()) {
            failures << openFailure(db, link);
            continue;
        }
        // The TLS check first: nothing is sent over a link that failed it.
        std::optional<HostFailure> refused = insecure(db, link.tls);
        if (!refused)
            refused = sessionModeRefused(db);
        if (!refused)
            refused = notSynced(db, h);
        if (!refused)
            return i;
        db.close();
        failures << *refused;
    }
    if (failures.size() == 1)
        throw failures.first().error;
    // One box for the whole profile: the class of the first server that
    // answered (else of the first), and what each of them said.
    const auto first = std::find_if(failures.begin(), failures.end(), [](const HostFailure& f) { return f.answered; });
    const HostFailure& lead = first != failures.end() ? *first : failures.first();
    QStringList lines;
    for (int i = 0; i < failures.size(); ++i)
        lines << hosts.at(i).text() + QStringLiteral(": ") + failures.at(i).detail;
    throw DbError(connectMessage(lead.head, lines.join(QStringLiteral("\r\n"))), lead.error.nativeCode());
}

DbHost TDataMC::currentHost() const
{
    return connected() && m_hostIndex >= 0 && m_hostIndex < m_hosts.size() ? m_hosts.at(m_hostIndex) : DbHost();
}

bool TDataMC::connectDB()
{
    if (connected())
        return true;
    if (!QSqlDatabase::contains(connectionName()) || m_hosts.isEmpty())
        throw AppError(QStringLiteral("Соединение с базой данных не настроено"));
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    // The log names the server by its place in the profile's list: which
    // node a workstation used is what support needs, not the address.
    const QString what = linkWasLost ? QStringLiteral("reconnect") : QStringLiteral("connect");
    try {
        const MariaDbLink link = linkOptions(m_settings.profile[m_profile]);
        m_hostIndex = openWriter(db, m_hosts, link);
    } catch (const DbError& e) {
        SupportLog::write(QStringLiteral("link"),
            QStringLiteral("%1 failed, error %2, profile %3, %4 server(s)")
                .arg(what)
                .arg(e.nativeCode())
                .arg(m_profile)
                .arg(m_hosts.size()));
        throw;
    }
    linkWasLost = false;
    SupportLog::write(QStringLiteral("link"),
        QStringLiteral("%1 done, profile %2, server %3 of %4")
            .arg(what)
            .arg(m_profile)
            .arg(m_hostIndex + 1)
            .arg(m_hosts.size()));
    m_linkThreadId = mysqlHandle(db) ? mysql_thread_id(mysqlHandle(db)) : 0;
    m_outage.reset();
    emit connectionChanged(true);
    return true;
}

// The statements were written for a server without ONLY_FULL_GROUP_BY and
// ANSI_QUOTES: DISTINCT with ORDER BY on a column not selected, aggregates
// beside plain columns and double-quoted literals.  The session gets that
// mode whatever the server's default, keeping strict checks of the data.
const char* const TDataMC::kSessionSqlMode = "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION";

void TDataMC::disconnectDB()
{
    if (!QSqlDatabase::contains(connectionName()))
        return;
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    if (db.isOpen()) {
        // A list still reading ends before its link goes.
        StreamedRead::settleOpen(db);
        db.close();
        emit connectionChanged(false);
    }
}

// ---------------------------------------------------------------- lost link

void TDataMC::dropLink(int lostCode)
{
    SupportLog::write(QStringLiteral("link"),
        QStringLiteral("lost, error %1, server %2 of %3").arg(lostCode).arg(m_hostIndex + 1).arg(m_hosts.size()));
    linkWasLost = true;
    // The client's own codes (a time-out, a broken socket) leave the server's
    // session, and the statement in it, running; the server's own end it.
    if (lostCode >= 2000)
        stopOrphanedStatement();
    m_linkThreadId = 0;
    disconnectDB();
}

std::optional<MariaDbLink> TDataMC::briefLink() const
{
    try {
        MariaDbLink link = linkOptions(m_settings.profile[m_profile]);
        // A server that does not answer at once would only add its wait to
        // the action's.
        const int brief = 3;
        link.connectTimeoutSec = qMin(link.connectTimeoutSec, brief);
        link.readTimeoutSec = qMin(link.readTimeoutSec, brief);
        link.writeTimeoutSec = qMin(link.writeTimeoutSec, brief);
        return link;
    } catch (const DbError&) {
        return std::nullopt;   // the CA went since the link opened: nothing to open
    }
}

void TDataMC::withSideLink(const QString& role, const std::function<void(QSqlDatabase&)>& work)
{
    const QString name = connectionName() + QLatin1Char('-') + role;
    {
        const QSqlDatabase main = QSqlDatabase::database(connectionName(), false);
        QSqlDatabase side = MariaDb::addDatabase(name);
        side.setUserName(main.userName());
        side.setPassword(main.password());
        side.setDatabaseName(main.databaseName());
        work(side);
        side.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void TDataMC::stopOrphanedStatement()
{
    if (m_linkThreadId == 0 || m_hostIndex < 0 || m_hostIndex >= m_hosts.size())
        return;
    const unsigned long session = m_linkThreadId;
    m_linkThreadId = 0;
    const std::optional<MariaDbLink> link = briefLink();
    if (!link)
        return;
    // Same server, same account (a session may stop its own account's
    // statements), the same checked TLS, whatever the node's state; a
    // session already gone is no error worth a word.
    withSideLink(QStringLiteral("stop"), [&](QSqlDatabase& side) {
        side.setHostName(m_hosts.at(m_hostIndex).name);
        side.setPort(m_hosts.at(m_hostIndex).port);
        MariaDb::setLink(side, *link);
        if (side.open() && !insecure(side, link->tls))
            QSqlQuery(side).exec(QStringLiteral("KILL QUERY %1").arg(session));
    });
}

void TDataMC::returnToEarlierServer()
{
    if (m_hostIndex <= 0 || !connected())
        return;
    // A look costs a connection attempt per earlier server: not more often
    // than this, while the earlier ones stay down.
    constexpr qint64 kLookEveryMs = 10000;
    if (m_lastEarlierLook.isValid() && m_lastEarlierLook.elapsed() < kLookEveryMs)
        return;
    m_lastEarlierLook.start();
    const std::optional<MariaDbLink> link = briefLink();
    if (!link)
        return;
    bool back = false;
    withSideLink(QStringLiteral("look"), [&](QSqlDatabase& probe) {
        try {
            openWriter(probe, m_hosts.mid(0, m_hostIndex), *link);
            back = true;
        } catch (const AppError&) {
            // Still none of them: the link stays where it is.
        }
    });
    // The next statement connects again and takes the earlier server.
    if (back)
        disconnectDB();
}

void TDataMC::startOutage(const DbError& e)
{
    m_outage = e;
    m_outageLevel = QThread::currentThread()->loopLevel();
    QTimer::singleShot(0, this, &TDataMC::endOutageWhenIdle);
}

// The action that met the failure has ended when its event loop runs again;
// a message box's own loop, deeper, is still inside the action.
void TDataMC::endOutageWhenIdle()
{
    if (!m_outage)
        return;
    if (QThread::currentThread()->loopLevel() > m_outageLevel) {
        QTimer::singleShot(50, this, &TDataMC::endOutageWhenIdle);
        return;
    }
    m_outage.reset();
}

void TDataMC::ensureConnected()
{
    if (m_transactionLost)
        throw DbError(QStringLiteral("Связь с сервером базы данных прервалась во время транзакции; "
                                     "ни одно из её изменений не сохранено"),
            2013);
    if (connected())
        return;
    if (m_outage)
        throw m_outage->reported();
    try {
        connectDB();
    } catch (const DbError& e) {
        startOutage(e);
        throw;
    }
}

void TDataMC::throwLost(const QSqlError& e)
{
    // The server rolls an open transaction back when its session ends.
    m_transactionLost = true;
    dropLink(e.nativeErrorCode().toInt());
    throw DbError(DbError::from(e).message()
            + QStringLiteral("\n\rСвязь с сервером базы данных прервалась во время транзакции; "
                             "ни одно из её изменений не сохранено"),
        e.nativeErrorCode().toInt());
}

QSqlQuery TDataMC::runStatement(const StatementFn& attempt, bool write)
{
    // A list still reading on the link takes its rows before the link is used.
    StreamedRead::settleOpen(QSqlDatabase::database(connectionName(), false));
    ensureConnected();
    QSqlError error;
    bool mayHaveRun = false;
    {
        StatementAttempt a = attempt(QSqlDatabase::database(connectionName(), false));
        if (a.ok)
            return std::move(a.query);
        error = a.failure();
        mayHaveRun = a.mayHaveRun;
    }
    const int code = error.nativeErrorCode().toInt();
    // A cluster's node that has left the primary component refuses every
    // statement while its link stays open: the link is given up like a lost
    // one, and the next connection takes the next synced node.
    const bool nodeLeft = code == kNodeNotReady;
    if (!DbError::isLostLink(code) && !nodeLeft)
        throw DbError::from(error);
    if (m_transaction)
        throwLost(error);

    dropLink(code);
    ensureConnected();   // the lamp lights again, or the classified error
    if (write && mayHaveRun)
        throw DbError(DbError::from(error).message()
                + QStringLiteral(
                    "\n\rСвязь с сервером базы данных прервалась во время выполнения запроса; "
                    "выполнен ли он, неизвестно. Соединение восстановлено: проверьте результат и повторите действие."),
            code);
    StatementAttempt again = attempt(QSqlDatabase::database(connectionName(), false));
    if (again.ok)
        return std::move(again.query);
    const QSqlError second = again.failure();
    again.query = QSqlQuery();
    if (DbError::isLostLink(second.nativeErrorCode().toInt()))
        dropLink(second.nativeErrorCode().toInt());   // the next action tries again
    throw DbError::from(second);
}

// ---------------------------------------------------------------- transactions

void TDataMC::beginTransaction()
{
    if (m_transaction)
        throw AppError(QStringLiteral("Вложенная транзакция не поддерживается"));
    // The guards of a transaction (locks, the check before the insert) hold
    // only where every workstation writes: when the earlier server they left
    // is back, this one goes back to it too.
    returnToEarlierServer();
    // Nothing is written yet: a link lost before the start is reconnected
    // and the start tried once more, like any statement.
    try {
        runStatement(&Transaction::openOn, false);
    } catch (...) {
        // A start refused halfway must not leave autocommit off for the
        // statements that follow on their own.
        if (connected())
            Transaction::rollbackOn(QSqlDatabase::database(connectionName(), false));
        throw;
    }
    m_transaction = true;
    m_transactionLost = false;
}

void TDataMC::commitTransaction()
{
    if (!m_transaction)
        throw AppError(QStringLiteral("Транзакция не открыта"));
    ensureConnected();   // throws when the link went during the transaction
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    StreamedRead::settleOpen(db);
    StatementAttempt done = Transaction::commitOn(db);
    if (done.ok) {
        m_transaction = false;
        return;
    }
    const QSqlError e = done.failure();
    done.query = QSqlQuery();
    if (DbError::isLostLink(e.nativeErrorCode().toInt())) {
        // The server may have committed before the link went.
        m_transactionLost = true;
        dropLink(e.nativeErrorCode().toInt());
        DbError lost(DbError::from(e).message()
                + QStringLiteral("\n\rСвязь с сервером базы данных прервалась при сохранении; "
                                 "сохранены ли изменения, неизвестно. Проверьте результат."),
            e.nativeErrorCode().toInt());
        SupportLog::statementFailed(lost, QStringLiteral("COMMIT"));
        throw lost;
    }
    DbError refused = DbError::from(e);
    SupportLog::statementFailed(refused, QStringLiteral("COMMIT"));
    throw refused;
}

void TDataMC::endTransaction()
{
    if (m_transaction && !m_transactionLost && connected()) {
        StreamedRead::settleOpen(QSqlDatabase::database(connectionName(), false));
        StatementAttempt undone = Transaction::rollbackOn(QSqlDatabase::database(connectionName(), false));
        if (!undone.ok && DbError::isLostLink(undone.failure().nativeErrorCode().toInt())) {
            const int code = undone.failure().nativeErrorCode().toInt();
            undone.query = QSqlQuery();
            dropLink(code);
        }
    }
    m_transaction = false;
    m_transactionLost = false;
}
