/*
 * Finds and reads the program's INI settings file into a Settings value, and tells whether that
 * file is open to other users. locate picks the path; load reads profile0 and profile1, the
 * database time-outs and the mail and program groups. besideIni resolves relative certificate
 * paths against the file's own folder. Each failure to find, read or parse the file throws
 * AppError before any value is read.
 */
#include "data/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <sys/stat.h>

#include "data/Errors.h"

QString Settings::locate(const QStringList& arguments)
{
    // Order of precedence: a "--config path" pair, then "--config=path", then the environment
    // variable, then a file in the application's config location.
    for (int i = 0; i + 1 < arguments.size(); ++i)
        if (arguments.at(i) == QLatin1String("--config"))
            return arguments.at(i + 1);
    for (const QString& a : arguments)
        if (a.startsWith(QLatin1String("--config=")))
            return a.mid(9);
    const QString env = qEnvironmentVariable("VELMORA_CONFIG");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/velmora.ini");
}

// QSettings reads an unquoted INI value with commas as a list of texts; a
// notice line or a sender's name keeps its commas.
QString Settings::iniText(const QSettings& ini, const char* key, const QString& fallback)
{
    const QVariant v = ini.value(QLatin1String(key), fallback);
    // "A, B" arrives as a list of two texts and is joined back with ", ".
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

// A relative path in the file names a file beside the file, wherever the
// program was started from: a CA picked up from the current directory could
// be anybody's.
QString Settings::besideIni(const QString& iniPath, const QString& path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    // With the file in folder D, "certs/ca.pem" becomes D/certs/ca.pem, and "../ca.pem" becomes
    // ca.pem in D's parent folder.
    return QDir::cleanPath(QFileInfo(iniPath).absoluteDir().absoluteFilePath(path));
}

Settings Settings::load(const QString& path)
{
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        throw AppError(QStringLiteral("Не найден файл настроек: %1").arg(path));
    if (!fi.isReadable())
        throw AppError(QStringLiteral("Файл настроек недоступен для чтения: %1").arg(path));

    QSettings ini(path, QSettings::IniFormat);
    // The status after construction reports a file that could not be parsed.
    if (ini.status() != QSettings::NoError)
        throw AppError(QStringLiteral("Файл настроек повреждён: %1").arg(path));

    Settings s;
    s.path = fi.absoluteFilePath();
    // Two profiles, read from the groups profile0 and profile1.
    for (int i = 0; i < 2; ++i) {
        ini.beginGroup(QStringLiteral("profile%1").arg(i));
        NetProfileSettings& p = s.profile[i];
        p.userName = ini.value("User_Name").toString();
        p.password = ini.value("Password").toString();
        p.server = ini.value("Server").toString();
        p.database = ini.value("Database").toString();
        p.port = ini.value("Port").toString();
        p.httpHost = ini.value("HttpHost").toString();
        p.httpPort = ini.value("HttpPort").toString();
        p.ftpHost = ini.value("FtpHost").toString();
        p.ftpPort = ini.value("FtpPort").toString();
        p.ftpUser = ini.value("FtpUser").toString();
        p.ftpPassword = ini.value("FtpPassword").toString();
        p.caFile = besideIni(path, iniText(ini, "CaFile"));
        p.unsafeNoTls = ini.value("UnsafeNoTls", false).toBool();
        p.httpTls = ini.value("HttpTls", false).toBool();
        p.ftpTls = ini.value("FtpTls", false).toBool();
        p.fileServerCaFile = besideIni(path, iniText(ini, "FileServerCaFile"));
        p.fileServerTimeoutSec = ini.value("FileServerTimeoutSec", 60).toInt();
        ini.endGroup();
    }
    ini.beginGroup("database");
    // A time-out of zero or less would mean none at all: the default stays.
    auto seconds = [&](const char* key, int fallback) {
        const int v = ini.value(QLatin1String(key), fallback).toInt();
        // A value of 0, or a non-number (which toInt reads as 0), keeps the default.
        return v > 0 ? v : fallback;
    };
    const DbTimeouts defaults;
    s.dbTimeouts.connectSec = seconds("ConnectTimeoutSec", defaults.connectSec);
    s.dbTimeouts.readSec = seconds("ReadTimeoutSec", defaults.readSec);
    s.dbTimeouts.writeSec = seconds("WriteTimeoutSec", defaults.writeSec);
    ini.endGroup();
    ini.beginGroup("mail");
    s.mail.host = ini.value("Host").toString();
    s.mail.port = ini.value("Port", 587).toInt();
    s.mail.user = ini.value("User").toString();
    // The file holds the password as Base64 of its UTF-8 text; it is decoded here.
    s.mail.password = QString::fromUtf8(QByteArray::fromBase64(ini.value("Password").toString().toLatin1()));
    s.mail.fromName = iniText(ini, "FromName");
    // The sender address defaults to the mail user.
    s.mail.fromAddress = ini.value("FromAddress", s.mail.user).toString();
    s.mail.caFile = besideIni(path, iniText(ini, "CaFile"));
    s.mail.timeoutSec = ini.value("TimeoutSec", 30).toInt();
    ini.endGroup();

    ini.beginGroup("program");
    s.outputBase = iniText(ini, "OutputBase");
    if (s.outputBase.isEmpty())
        s.outputBase = QCoreApplication::applicationDirPath();
    s.updater = iniText(ini, "Updater", QStringLiteral("Updrix.exe"));
    s.siteUrl = iniText(ini, "Site");
    s.noticePrefix = iniText(ini, "NoticePrefix", QStringLiteral("Образовательный центр \"Тавелин\", "));
    ini.endGroup();
    return s;
}

bool Settings::openToOthers(const QString& path)
{
    struct stat st {};
    // The canonical path follows links, so the real file's mode is checked; a missing file gives
    // an empty path and so false.
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &st) != 0)
        return false;
    // A file with no group or other read or write bits is not open to others.
    if (!(st.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)))
        return false;
    // A folder that neither its group nor others may pass keeps everybody
    // but its owner away from what lies in it.
    QDir folder = QFileInfo(file).absoluteDir();
    for (;;) {
        struct stat fs {};
        if (::stat(QFile::encodeName(folder.absolutePath()).constData(), &fs) != 0)
            return false;
        if (!(fs.st_mode & (S_IXGRP | S_IXOTH)))
            return false;
        // Reaching the root, or failing to go up, means every folder on the way allows passing
        // through, so the file is open.
        if (folder.isRoot() || !folder.cdUp())
            return true;
    }
}
