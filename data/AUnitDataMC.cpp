#include "data/AUnitDataMC.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QVarLengthArray>
#include <array>
#include <memory>

#include <mysql.h>

#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/MariaDbDriver.h"

TDataMC* DataMC = nullptr;

static QString fromBase64(const QString& b64)
{
    return QString::fromUtf8(QByteArray::fromBase64(b64.toLatin1()));
}

QString TparamConnect::value(const QString& key) const
{
    const QString prefix = key + QLatin1Char('=');
    for (const QString& l : lines)
        if (l.startsWith(prefix))
            return l.mid(prefix.size());
    return {};
}

TDataMC::TDataMC(const Settings& settings, QObject* parent) : QObject(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("DataMC"));
}

TDataMC::~TDataMC()
{
    disconnectDB();
    if (QSqlDatabase::contains(connectionName()))
        QSqlDatabase::removeDatabase(connectionName());
    if (DataMC == this)
        DataMC = nullptr;
}

void TDataMC::DataModuleCreate()
{
    for (int i = 0; i < 2; ++i) {
        const NetProfileSettings& p = m_settings.profile[i];
        ConnectSRV[i].lines = QStringList {
            QStringLiteral("User_Name=") + fromBase64(p.userName),
            QStringLiteral("Password=") + fromBase64(p.password),
            QStringLiteral("Server=") + fromBase64(p.server),
            QStringLiteral("Database=") + fromBase64(p.database),
            QStringLiteral("Port=") + fromBase64(p.port),
        };
    }
    session = Session();
    changeNET(0);
    connectDB();
}

bool TDataMC::changeNET(int idNET)
{
    if (idNET < 0 || idNET > 1)
        throw AppError(QStringLiteral("Неизвестный сетевой профиль: %1").arg(idNET));
    const NetProfileSettings& p = m_settings.profile[idNET];
    hostGlobal = (p.httpTls ? QStringLiteral("https://") : QStringLiteral("http://")) + fromBase64(p.httpHost)
        + QLatin1Char(':') + fromBase64(p.httpPort) + QLatin1Char('/');
    FTPhost = fromBase64(p.ftpHost);
    FTPport = fromBase64(p.ftpPort).toInt();
    FTPuserName = fromBase64(p.ftpUser);
    FTPpassword = fromBase64(p.ftpPassword);
    FTPtls = p.ftpTls;
    fileServerCaFile = p.fileServerCaFile;
    fileServerTimeoutSec = p.fileServerTimeoutSec;

    disconnectDB();
    m_profile = idNET;
    const TparamConnect& c = ConnectSRV[idNET];
    QSqlDatabase db = MariaDb::addDatabase(connectionName());
    db.setHostName(c.value(QStringLiteral("Server")));
    db.setDatabaseName(c.value(QStringLiteral("Database")));
    db.setUserName(c.value(QStringLiteral("User_Name")));
    db.setPassword(c.value(QStringLiteral("Password")));
    db.setPort(c.value(QStringLiteral("Port")).toInt());
    return connectDB();
}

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
        case 1862: head = QStringLiteral("DBConnection Error. User password is expired\r\n\r\n"); break;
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
    if (!q.exec(QStringLiteral("SET SESSION sql_mode='%1'").arg(QLatin1String(kSessionSqlMode)))) {
        const QSqlError e = q.lastError();
        db.close();
        throw DbError(
            QStringLiteral("Не удалось установить режим SQL сеанса: ") + e.text(), e.nativeErrorCode().toInt());
    }
}

void TDataMC::disconnectDB()
{
    if (!QSqlDatabase::contains(connectionName()))
        return;
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    if (db.isOpen()) {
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

static DbError toDbError(const QSqlError& e)
{
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.text();
    return DbError(text, e.nativeErrorCode().toInt());
}

void TDataMC::throwLost(const QSqlError& e)
{
    // The server rolls an open transaction back when its session ends.
    m_transactionLost = true;
    dropLink();
    throw DbError(toDbError(e).message()
            + QStringLiteral("\n\rСвязь с сервером базы данных прервалась во время транзакции; "
                             "ни одно из её изменений не сохранено"),
        e.nativeErrorCode().toInt());
}

QSqlQuery TDataMC::runStatement(const StatementFn& attempt, bool write)
{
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
        throw toDbError(error);
    if (m_transaction)
        throwLost(error);

    dropLink();
    ensureConnected();   // the lamp lights again, or the classified error
    if (write && mayHaveRun)
        throw DbError(toDbError(error).message()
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
    throw toDbError(second);
}

// ---------------------------------------------------------------- transactions

void TDataMC::beginTransaction()
{
    if (m_transaction)
        throw AppError(QStringLiteral("Вложенная транзакция не поддерживается"));
    // Nothing is written yet: a link lost before the start is reconnected
    // and the start tried once more, like any statement.
    runStatement(
        [](const QSqlDatabase& db) {
            StatementAttempt a {QSqlQuery(db)};
            a.ok = a.query.exec(QStringLiteral("START TRANSACTION"));
            return a;
        },
        false);
    m_transaction = true;
    m_transactionLost = false;
}

void TDataMC::commitTransaction()
{
    if (!m_transaction)
        throw AppError(QStringLiteral("Транзакция не открыта"));
    ensureConnected();   // throws when the link went during the transaction
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("COMMIT"))) {
        m_transaction = false;
        return;
    }
    const QSqlError e = q.lastError();
    q = QSqlQuery();
    if (DbError::isLostLink(e.nativeErrorCode().toInt())) {
        // The server may have committed before the link went.
        m_transactionLost = true;
        dropLink();
        throw DbError(toDbError(e).message()
                + QStringLiteral("\n\rСвязь с сервером базы данных прервалась при сохранении; "
                                 "сохранены ли изменения, неизвестно. Проверьте результат."),
            e.nativeErrorCode().toInt());
    }
    throw toDbError(e);
}

void TDataMC::endTransaction()
{
    if (m_transaction && !m_transactionLost && connected()) {
        QSqlQuery q(QSqlDatabase::database(connectionName(), false));
        if (!q.exec(QStringLiteral("ROLLBACK")) && DbError::isLostLink(q.lastError().nativeErrorCode().toInt())) {
            q = QSqlQuery();
            dropLink();
        }
    }
    m_transaction = false;
    m_transactionLost = false;
}

// ---------------------------------------------------------------- helpers

void TDataMC::SortSQL(Dataset* SortQuery, const QString& NameFieldSQL)
{
    SortQuery->sortBy(NameFieldSQL);
}

QString TDataMC::my_ucfirst(const QString& inSTR)
{
    QString s = inSTR.trimmed();
    if (s.isEmpty())
        return s;
    for (QChar& c : s)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = c.toLower();
    s[0] = s.at(0).toUpper();
    const int dash = s.indexOf(QLatin1Char('-'));
    if (dash >= 0 && dash + 1 < s.size())
        s[dash + 1] = s.at(dash + 1).toUpper();
    return s;
}

QString TDataMC::generatePassword(int lengthPSWD)
{
    // Passwords must not be predictable: the system's cryptographic source.
    QString out;
    const int n = qMax(0, lengthPSWD + 1);
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out += QChar(u'A' + QRandomGenerator::system()->bounded(25));
    return out;
}

QString TDataMC::RefToCell(int RowID, int ColID)
{
    QString letters;
    int c = ColID;
    while (c > 0) {
        const int rem = (c - 1) % 26;
        letters.prepend(QChar(u'A' + rem));
        c = (c - 1) / 26;
    }
    return letters + QString::number(RowID);
}

QString TDataMC::outputFolder(const QString& DirectoryName) const
{
    // Without settings (none could be read) the folders go beside the program,
    // never into whatever the current directory happens to be.
    const QString base =
        m_settings.outputBase.isEmpty() ? QCoreApplication::applicationDirPath() : m_settings.outputBase;
    return QDir(base).filePath(DirectoryName);
}

bool TDataMC::DirectoryCreate(const QString& DirectoryName) const
{
    const QString path = outputFolder(DirectoryName);
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkdir(path);
}

bool TDataMC::ExistsFileServer(const Dataset* edu, const Dataset* getw, const QStringList& FileList)
{
    const QString prefix = edu->text(QStringLiteral("PrefixEncrypt")).toUpper();
    const QString body = getw->text(QStringLiteral("bodyFile")).toUpper();
    bool found = false;
    for (const QString& name : FileList) {
        const QString up = name.toUpper();
        if (up.contains(prefix) && up == body)
            found = true;
    }
    return found;
}

QString TDataMC::encode(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

namespace {

using DecodeBuffer = QVarLengthArray<char, 256>;

// Appends the bytes a stored text stands for.  Straight from the stored UTF-16
// text into one buffer: long lists decode three names per row.  Characters
// outside the alphabet are skipped, as the permissive decoders of the other
// programs do.
void decodeInto(DecodeBuffer& out, const QVariant& stored)
{
    static const auto table = [] {
        std::array<qint8, 128> t;
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            t[uchar(alphabet[i])] = qint8(i);
        return t;
    }();
    if (stored.isNull())
        return;
    const QString text = stored.toString();
    out.reserve(out.size() + text.size() * 3 / 4 + 3);
    quint32 acc = 0;
    int bits = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'=')
            break;
        if (c >= 128 || table[c] < 0)
            continue;
        acc = (acc << 6) | quint32(table[c]);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.append(char((acc >> bits) & 0xFF));
        }
    }
}

}   // namespace

QString TDataMC::decode(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    DecodeBuffer out;
    decodeInto(out, stored);
    return QString::fromUtf8(out.constData(), out.size());
}

namespace {

// Column numbers of a calculated field's sources, found again only when the
// dataset has been reopened (its columns may differ).
struct SourceColumns {
    quint64 generation = ~quint64(0);
    QVector<int> cols;
    const QVector<int>& of(const Dataset& d, const QStringList& names)
    {
        if (generation != d.generation()) {
            cols.clear();
            for (const QString& n : names)
                cols << d.fieldIndex(n);
            generation = d.generation();
        }
        return cols;
    }
};

// A decoded copy of one stored column.
Dataset::CalcFn decodedColumn(const QString& field)
{
    auto cache = std::make_shared<SourceColumns>();
    const QStringList names {field};
    return [cache, names](const Dataset& d, int row) -> QVariant {
        return TDataMC::decode(d.value(row, cache->of(d, names).at(0)));
    };
}

}   // namespace

void TDataMC::addFioCalc(Dataset* ds, const QString& calcName)
{
    auto cache = std::make_shared<SourceColumns>();
    // The name column is nameP where the query renames it.
    const QStringList names {
        QStringLiteral("surname"), QStringLiteral("nameP"), QStringLiteral("name"), QStringLiteral("patronymic")};
    ds->addCalcField(calcName, [cache, names](const Dataset& d, int row) -> QVariant {
        const QVector<int>& c = cache->of(d, names);
        if (c.at(0) < 0 || c.at(3) < 0 || (c.at(1) < 0 && c.at(2) < 0))
            throw AppError(QStringLiteral("%1: Field 'surname', 'name' or 'patronymic' not found").arg(d.objectName()));
        // One buffer and one conversion for the whole name.
        DecodeBuffer out;
        decodeInto(out, d.value(row, c.at(0)));
        out.append(' ');
        decodeInto(out, d.value(row, c.at(1) >= 0 ? c.at(1) : c.at(2)));
        out.append(' ');
        decodeInto(out, d.value(row, c.at(3)));
        return QString::fromUtf8(out.constData(), out.size());
    });
}

void TDataMC::addNameCalcs(Dataset* ds, const QString& nameCalc)
{
    const QString nameField = nameCalc.left(nameCalc.size() - 4);   // namePCalc -> nameP
    ds->addCalcField(QStringLiteral("surnameCalc"), decodedColumn(QStringLiteral("surname")));
    ds->addCalcField(nameCalc, decodedColumn(nameField));
    ds->addCalcField(QStringLiteral("patronymicCalc"), decodedColumn(QStringLiteral("patronymic")));
}

void TDataMC::addPhoneCalc(Dataset* ds)
{
    ds->addCalcField(QStringLiteral("phoneCalc"), decodedColumn(QStringLiteral("phone")));
}

void TDataMC::setSession(const Session& s)
{
    if (s == session) {
        if (!s.areaName.isEmpty())
            session.areaName = s.areaName;
        return;
    }
    session = s;
    emit identityChanged();
}

QString TDataMC::areaName()
{
    if (session.areaName.isEmpty() && session.areaID != 0) {
        std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("GETnameArea")));
        q->setParam(QStringLiteral("areaID"), session.areaID);
        q->open();
        if (q->recordCount() > 0)
            session.areaName = q->value(0, QStringLiteral("name")).toString();
    }
    return session.areaName;
}
