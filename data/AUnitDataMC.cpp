// TDataMC itself: the profiles, the identity and the output folders.  Its
// link to the server is DataMCConnection.cpp, its name and text helpers
// DataMCNames.cpp.
#include "data/AUnitDataMC.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <memory>

#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/MariaDbDriver.h"

// Holds the run's single data module; the destructor resets it to null only when it still points
// at the module being destroyed, so a later module is not cleared.
TDataMC* DataMC = nullptr;

// Profile fields in the settings are stored as Base64 of UTF-8 bytes, and every value read from a
// profile passes through here.
static QString fromBase64(const QString& b64)
{
    return QString::fromUtf8(QByteArray::fromBase64(b64.toLatin1()));
}

// Returns the rest of the first line that starts with "key=". For example, key "Port" and line
// "Port=3306" give "3306". A key that appears twice yields its first line, and a missing key
// yields an empty string.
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

// The connection is closed before its name is removed from Qt's registry, and the name is removed
// only if it was ever added.
TDataMC::~TDataMC()
{
    disconnectDB();
    if (QSqlDatabase::contains(connectionName()))
        QSqlDatabase::removeDatabase(connectionName());
    if (DataMC == this)
        DataMC = nullptr;
}

// Each profile's decoded fields are written as the key=value lines that changeNET later reads
// back. The steps run in a fixed order: the lines are filled, the identity is reset, profile 0 is
// selected (which builds and opens the connection), and then connectDB runs.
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
    m_hosts = parseDbHosts(c.value(QStringLiteral("Server")), c.value(QStringLiteral("Port")).toInt());
    m_hostIndex = -1;
    QSqlDatabase db = MariaDb::addDatabase(connectionName());
    db.setHostName(m_hosts.first().name);
    db.setDatabaseName(c.value(QStringLiteral("Database")));
    db.setUserName(c.value(QStringLiteral("User_Name")));
    db.setPassword(c.value(QStringLiteral("Password")));
    db.setPort(m_hosts.first().port);
    return connectDB();
}

// Sorting is left entirely to the dataset's sortBy.
void TDataMC::SortSQL(Dataset* SortQuery, const QString& NameFieldSQL)
{
    SortQuery->sortBy(NameFieldSQL);
}

QString TDataMC::outputFolder(const QString& DirectoryName) const
{
    // Without settings (none could be read) the folders go beside the program,
    // never into whatever the current directory happens to be.
    const QString base =
        m_settings.outputBase.isEmpty() ? QCoreApplication::applicationDirPath() : m_settings.outputBase;
    return QDir(base).filePath(DirectoryName);
}

// Returns true when the folder already exists. Otherwise it creates one level only, so the call
// fails if the base folder itself is missing.
bool TDataMC::DirectoryCreate(const QString& DirectoryName) const
{
    const QString path = outputFolder(DirectoryName);
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkdir(path);
}

// Both sides are compared in upper case, so the match ignores case. A file counts only when its
// name equals bodyFile exactly and also contains PrefixEncrypt. The loop keeps going after a
// match, and the result is just whether any name matched.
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

// A session equal to the current one emits no signal. It only copies a non-empty area name, so an
// equal session carrying a name can fill one in without windows being closed.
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

// The area name is looked up lazily through the catalog query GETnameArea. An areaID of 0, or a
// query that returns no row, leaves the name empty, so the next call queries again.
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
