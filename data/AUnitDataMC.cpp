#include "data/AUnitDataMC.h"

#include <QCoreApplication>
#include <QDir>
#include <QVarLengthArray>
#include <array>
#include <memory>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>

#include "data/Dataset.h"
#include "data/Errors.h"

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
        ConnectSRV[i].lines = QStringList{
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
    hostGlobal = QStringLiteral("http://") + fromBase64(p.httpHost) + QLatin1Char(':') + fromBase64(p.httpPort) + QLatin1Char('/');
    FTPhost = fromBase64(p.ftpHost);
    FTPport = fromBase64(p.ftpPort).toInt();
    FTPuserName = fromBase64(p.ftpUser);
    FTPpassword = fromBase64(p.ftpPassword);

    disconnectDB();
    const TparamConnect& c = ConnectSRV[idNET];
    QSqlDatabase db = QSqlDatabase::contains(connectionName())
        ? QSqlDatabase::database(connectionName(), false)
        : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName());
    db.setHostName(c.value(QStringLiteral("Server")));
    db.setDatabaseName(c.value(QStringLiteral("Database")));
    db.setUserName(c.value(QStringLiteral("User_Name")));
    db.setPassword(c.value(QStringLiteral("Password")));
    db.setPort(c.value(QStringLiteral("Port")).toInt());
    // No compression; utf8 is the driver's own default character set.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=600;MYSQL_OPT_WRITE_TIMEOUT=600"));
    return connectDB();
}

bool TDataMC::connected() const
{
    return QSqlDatabase::contains(connectionName()) && QSqlDatabase::database(connectionName(), false).isOpen();
}

bool TDataMC::connectDB()
{
    if (connected())
        return true;
    if (!QSqlDatabase::contains(connectionName()))
        throw AppError(QStringLiteral("Соединение с базой данных не настроено"));
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        const int code = e.nativeErrorCode().toInt();
        QString head;
        switch (code) {
        case 1045:
            head = QStringLiteral("DBConnection Error. User name or password are incorrect\r\n\r\n");
            break;
        case 1820:
        case 1862:
            head = QStringLiteral("DBConnection Error. User password is expired\r\n\r\n");
            break;
        case 2003:
        case 2006:
        case 2013:
        case 2002:   // the local-socket twin of 2003
        case 2005:   // unknown host: the server cannot be reached either
            head = QStringLiteral("DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n");
            break;
        default:
            head = QStringLiteral("DBConnection Error. UnknownMistake\r\n\r\n");
            break;
        }
        const QString serverMessage = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
        throw DbError(head + DbError(QString(), code).className()
                          + QStringLiteral(" поднята ошибка, с сообщением : ") + serverMessage,
                      code);
    }
    emit connectionChanged(true);
    return true;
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
    const QString base = m_settings.outputBase.isEmpty() ? QCoreApplication::applicationDirPath() : m_settings.outputBase;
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

QString TDataMC::decode(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    // Straight from the stored UTF-16 text into one buffer: long lists decode
    // three names per row.  Characters outside the alphabet are skipped, as
    // the permissive decoders of the other programs do.
    static const auto table = [] {
        std::array<qint8, 128> t;
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            t[uchar(alphabet[i])] = qint8(i);
        return t;
    }();
    const QString text = stored.toString();
    QVarLengthArray<char, 256> out;
    out.reserve(text.size() * 3 / 4 + 3);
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
    return [cache, field](const Dataset& d, int row) -> QVariant {
        return TDataMC::decode(d.value(row, cache->of(d, {field}).at(0)));
    };
}

}  // namespace

void TDataMC::addFioCalc(Dataset* ds, const QString& calcName)
{
    auto cache = std::make_shared<SourceColumns>();
    ds->addCalcField(calcName, [cache](const Dataset& d, int row) -> QVariant {
        // The name column is nameP where the query renames it.
        const QVector<int>& c = cache->of(d, {QStringLiteral("surname"), QStringLiteral("nameP"),
                                              QStringLiteral("name"), QStringLiteral("patronymic")});
        if (c.at(0) < 0 || c.at(3) < 0 || (c.at(1) < 0 && c.at(2) < 0))
            throw AppError(QStringLiteral("%1: Field 'surname', 'name' or 'patronymic' not found").arg(d.objectName()));
        return decode(d.value(row, c.at(0))) + QLatin1Char(' ')
            + decode(d.value(row, c.at(1) >= 0 ? c.at(1) : c.at(2))) + QLatin1Char(' ')
            + decode(d.value(row, c.at(3)));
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
