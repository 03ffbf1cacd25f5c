// TDataMC's link to the server: connecting with TLS and the session's mode,
// the lost link (reconnecting outside a transaction, reporting inside one)
// and the transactions of the program's connection.
#include "data/AUnitDataMC.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <mysql.h>

#include "data/Errors.h"
#include "data/MariaDbDriver.h"
#include "data/StreamedRead.h"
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

const QString kUnknownMistake = QStringLiteral("DBConnection Error. UnknownMistake\r\n\r\n");
const QString kPasswordExpired = QStringLiteral("DBConnection Error. User password is expired\r\n\r\n");

DbError notEncrypted(const QString& refusal)
{
    return DbError(
        connectMessage(QStringLiteral("DBConnection Error. Connection is not encrypted\r\n\r\n"), refusal), 2026);
}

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
    const DbTimeouts& t = m_settings.dbTimeouts;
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

// Checked again on the open session, whatever the driver was told: a server
// that asks the client for a file (LOAD DATA LOCAL INFILE) gets none, and a
// profile that wants TLS gets no session without a cipher.
void TDataMC::secureSession(QSqlDatabase& db, const NetProfileSettings& p)
{
    MYSQL* mysql = mysqlHandle(db);
    QString refusal;
    if (!mysql) {
        refusal = QStringLiteral("Драйвер базы данных не дал доступа к параметрам соединения");
    } else {
        unsigned int off = 0;
        if (mysql_options(mysql, MYSQL_OPT_LOCAL_INFILE, &off) != 0)
            refusal = QStringLiteral("Не удалось запретить загрузку локальных файлов сервером");
        else if (!p.unsafeNoTls) {
            const char* cipher = mysql_get_ssl_cipher(mysql);
            if (!cipher || !*cipher)
                refusal = kNoTlsOffered;
        }
    }
    if (refusal.isEmpty())
        return;
    db.close();
    throw notEncrypted(refusal);
}

bool TDataMC::connectDB()
{
    if (connected())
        return true;
    if (!QSqlDatabase::contains(connectionName()))
        throw AppError(QStringLiteral("Соединение с базой данных не настроено"));
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    const NetProfileSettings& profile = m_settings.profile[m_profile];
    const MariaDbLink link = linkOptions(profile);
    MariaDb::setLink(db, link);
    if (!db.open()) {
        if (MariaDb::refusedPlainServer(db))
            throw notEncrypted(kNoTlsOffered);
        const QSqlError e = db.lastError();
        const int code = e.nativeErrorCode().toInt();
        QString head;
        switch (code) {
        case 1045: head = QStringLiteral("DBConnection Error. User name or password are incorrect\r\n\r\n"); break;
        case 1820:
        case 1862: head = kPasswordExpired; break;
        case 2003:
        case 2006:
        case 2013:
        case 2002:   // the local-socket twin of 2003
        case 2005:   // unknown host: the server cannot be reached either
            head = QStringLiteral("DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n");
            break;
        default: head = kUnknownMistake; break;
        }
        QString serverMessage = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
        if (code == 2026 && !profile.unsafeNoTls)
            serverMessage += QStringLiteral("\r\nСертификат сервера базы данных не принят: он должен быть подписан "
                                            "центром сертификации из файла %1 и выдан на имя «%2».")
                                 .arg(link.caFile, db.hostName());
        throw DbError(connectMessage(head, serverMessage), code);
    }
    secureSession(db, profile);
    applySessionMode(db);
    m_outage.reset();
    emit connectionChanged(true);
    return true;
}

// The statements were written for a server without ONLY_FULL_GROUP_BY and
// ANSI_QUOTES: DISTINCT with ORDER BY on a column not selected, aggregates
// beside plain columns and double-quoted literals.  The session gets that
// mode whatever the server's default, keeping strict checks of the data.
const char* const TDataMC::kSessionSqlMode = "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION";

void TDataMC::applySessionMode(QSqlDatabase& db)
{
    QSqlQuery q(db);
    const auto fail = [&db](const QSqlError& e) {
        db.close();
        const int code = e.nativeErrorCode().toInt();
        if (code == 1820 || code == 1862)
            throw DbError(connectMessage(kPasswordExpired, e.databaseText()), code);
        throw DbError(QStringLiteral("Не удалось установить режим SQL сеанса: ") + e.text(), code);
    };
    if (!q.exec(QStringLiteral("SET SESSION sql_mode='%1'").arg(QLatin1String(kSessionSqlMode))))
        fail(q.lastError());
    // A server that does not refuse an expired password opens a session in
    // which it refuses every statement but setting a new password (and
    // settings like the one above): the first read tells.
    if (!q.exec(QStringLiteral("SELECT 1")))
        fail(q.lastError());
}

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

void TDataMC::dropLink()
{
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
    dropLink();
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
    if (!DbError::isLostLink(code))
        throw DbError::from(error);
    if (m_transaction)
        throwLost(error);

    dropLink();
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
        dropLink();   // the next action tries again
    throw DbError::from(second);
}

// ---------------------------------------------------------------- transactions

void TDataMC::beginTransaction()
{
    if (m_transaction)
        throw AppError(QStringLiteral("Вложенная транзакция не поддерживается"));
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
        dropLink();
        throw DbError(DbError::from(e).message()
                + QStringLiteral("\n\rСвязь с сервером базы данных прервалась при сохранении; "
                                 "сохранены ли изменения, неизвестно. Проверьте результат."),
            e.nativeErrorCode().toInt());
    }
    throw DbError::from(e);
}

void TDataMC::endTransaction()
{
    if (m_transaction && !m_transactionLost && connected()) {
        StreamedRead::settleOpen(QSqlDatabase::database(connectionName(), false));
        StatementAttempt undone = Transaction::rollbackOn(QSqlDatabase::database(connectionName(), false));
        if (!undone.ok && DbError::isLostLink(undone.failure().nativeErrorCode().toInt())) {
            undone.query = QSqlQuery();
            dropLink();
        }
    }
    m_transaction = false;
    m_transactionLost = false;
}
