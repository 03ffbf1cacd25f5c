#include "data/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>

#include "data/Errors.h"

QString Settings::locate(const QStringList& arguments)
{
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
static QString text(const QSettings& ini, const char* key, const QString& fallback = QString())
{
    const QVariant v = ini.value(QLatin1String(key), fallback);
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

Settings Settings::load(const QString& path)
{
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        throw AppError(QStringLiteral("Не найден файл настроек: %1").arg(path));
    if (!fi.isReadable())
        throw AppError(QStringLiteral("Файл настроек недоступен для чтения: %1").arg(path));

    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw AppError(QStringLiteral("Файл настроек повреждён: %1").arg(path));

    Settings s;
    s.path = fi.absoluteFilePath();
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
        p.caFile = text(ini, "CaFile");
        p.unsafeNoTls = ini.value("UnsafeNoTls", false).toBool();
        p.httpTls = ini.value("HttpTls", false).toBool();
        p.ftpTls = ini.value("FtpTls", false).toBool();
        p.fileServerCaFile = ini.value("FileServerCaFile").toString();
        p.fileServerTimeoutSec = ini.value("FileServerTimeoutSec", 60).toInt();
        ini.endGroup();
    }
    ini.beginGroup("database");
    // A time-out of zero or less would mean none at all: the default stays.
    auto seconds = [&](const char* key, int fallback) {
        const int v = ini.value(QLatin1String(key), fallback).toInt();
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
    s.mail.password = QString::fromUtf8(QByteArray::fromBase64(ini.value("Password").toString().toLatin1()));
    s.mail.fromName = text(ini, "FromName");
    s.mail.fromAddress = ini.value("FromAddress", s.mail.user).toString();
    s.mail.caFile = ini.value("CaFile").toString();
    s.mail.timeoutSec = ini.value("TimeoutSec", 30).toInt();
    ini.endGroup();

    ini.beginGroup("program");
    s.outputBase = text(ini, "OutputBase");
    if (s.outputBase.isEmpty())
        s.outputBase = QCoreApplication::applicationDirPath();
    s.updater = text(ini, "Updater", QStringLiteral("Updrix.exe"));
    s.siteUrl = text(ini, "Site");
    s.noticePrefix = text(ini, "NoticePrefix", QStringLiteral("Образовательный центр \"Тавелин\", "));
    ini.endGroup();
    return s;
}
