#pragma once
// Real file-server stand-ins for the works suites: scripts/fileserver.py (the
// HTTP scripts and downloads) and scripts/ftp_server.py (pyftpdlib) over one
// storage folder of a temporary directory, each on a free loopback port,
// with the faults a test asks for.  The HTTP request log is read back as JSON.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include "TestSupport.h"
#include "data/AUnitDataMC.h"
#include "tests/net/SmtpTestServer.h"

namespace workstest {

struct HttpFaults {
    int status = 0;   // every reply has this status
    bool redirect = false;   // each first request is sent elsewhere with 307
    QString redirectTo;   // ... to this base instead of the same address
    QString loginPage;   // GETs of paths containing this get an HTML page, 200
    double slow = 0;   // seconds before the reply ...
    QString slowMatch;   // ... of the paths containing this (all when empty)
    QString holdUntil;   // those replies wait until this file exists
    bool tls = false;
    int closeAfter = 0;   // each connection is closed unannounced after this many replies
};

inline HttpFaults replyStatus(int status)
{
    HttpFaults f;
    f.status = status;
    return f;
}
inline HttpFaults redirectFirst()
{
    HttpFaults f;
    f.redirect = true;
    return f;
}
inline HttpFaults slowReply(double seconds, const QString& match = QString())
{
    HttpFaults f;
    f.slow = seconds;
    f.slowMatch = match;
    return f;
}

// Replies to the paths containing match wait until the file gate exists.
inline HttpFaults heldReply(const QString& gate, const QString& match)
{
    HttpFaults f;
    f.holdUntil = gate;
    f.slowMatch = match;
    return f;
}

struct FtpOptions {
    bool tls = false;
    bool noFolders = false;
};

class FileServer {
public:
    explicit FileServer(HttpFaults faults = {}, FtpOptions ftp = {}, bool withFtp = true)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        QDir().mkpath(storage());
        const QString scripts = smtptest::sourceDir() + QStringLiteral("/scripts/");
        QStringList http {scripts + QStringLiteral("fileserver.py"), QStringLiteral("--port"), QStringLiteral("0"),
            QStringLiteral("--storage"), storage(), QStringLiteral("--log"), logPath(), QStringLiteral("--certdir"),
            certDir()};
        if (faults.status)
            http << QStringLiteral("--status") << QString::number(faults.status);
        if (faults.redirect)
            http << QStringLiteral("--redirect");
        if (!faults.redirectTo.isEmpty())
            http << QStringLiteral("--redirect-to") << faults.redirectTo;
        if (!faults.loginPage.isEmpty())
            http << QStringLiteral("--login-page") << faults.loginPage;
        if (faults.slow > 0 || !faults.holdUntil.isEmpty())
            http << QStringLiteral("--slow") << QString::number(faults.slow) << QStringLiteral("--slow-match")
                 << faults.slowMatch;
        if (!faults.holdUntil.isEmpty())
            http << QStringLiteral("--hold") << faults.holdUntil;
        if (faults.tls)
            http << QStringLiteral("--tls");
        if (faults.closeAfter > 0)
            http << QStringLiteral("--close-after") << QString::number(faults.closeAfter);
        m_httpPort = smtptest::startAndReadPort(m_http, smtptest::python(), http);
        m_scheme = faults.tls ? QStringLiteral("https") : QStringLiteral("http");
        if (withFtp) {
            QStringList f {scripts + QStringLiteral("ftp_server.py"), QStringLiteral("--port"), QStringLiteral("0"),
                QStringLiteral("--storage"), storage(), QStringLiteral("--user"), ftpUser(),
                QStringLiteral("--password-env"), QStringLiteral("VELMORA_TEST_FTP_PASSWORD"),
                QStringLiteral("--certdir"), certDir()};
            if (ftp.tls)
                f << QStringLiteral("--tls");
            if (ftp.noFolders)
                f << QStringLiteral("--no-folders");
            // The password in the environment, never on the command line.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VELMORA_TEST_FTP_PASSWORD"), ftpPassword());
            m_ftp.setProcessEnvironment(env);
            m_ftpPort = smtptest::startAndReadPort(m_ftp, smtptest::python(), f);
            m_ftpTls = ftp.tls;
            if (ftp.noFolders) {
                QDir(storage()).rmdir(QStringLiteral("untestedwork"));
                QDir(storage()).rmdir(QStringLiteral("testedwork"));
            }
        }
    }
    ~FileServer()
    {
        smtptest::stop(m_http);
        smtptest::stop(m_ftp);
    }
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    QString base() const { return QStringLiteral("%1://127.0.0.1:%2/").arg(m_scheme).arg(m_httpPort); }
    int httpPort() const { return m_httpPort; }
    int ftpPort() const { return m_ftpPort; }
    QString storage() const { return m_dir.filePath(QStringLiteral("files")); }
    QString certDir() const { return m_dir.filePath(QStringLiteral("cert")); }
    QString caFile() const { return certDir() + QStringLiteral("/cert.pem"); }
    QString logPath() const { return m_dir.filePath(QStringLiteral("requests.jsonl")); }
    QString scratch(const QString& name) const { return m_dir.filePath(name); }
    static QString ftpUser() { return QStringLiteral("ftpu"); }
    static QString ftpPassword() { return QStringLiteral("Kx7-pW2!qLm9#Tz4r"); }

    QString stored(const QString& folder, const QString& name) const
    {
        return storage() + QLatin1Char('/') + folder + QLatin1Char('/') + name;
    }
    void put(const QString& folder, const QString& name, const QByteArray& data) const
    {
        QDir().mkpath(storage() + QLatin1Char('/') + folder);
        QFile f(stored(folder, name));
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            throw std::runtime_error("cannot write a stored file");
    }

    // The requests the HTTP stand-in saw, oldest first.
    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        QFile f(logPath());
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line).object();
        return out;
    }
    QList<QJsonObject> posts(const QString& script) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject& r : requests())
            if (r.value("method").toString() == "POST" && r.value("path").toString() == "/" + script)
                out << r;
        return out;
    }

    // Points the data module's file-server endpoints at this server.
    void useInDataModule(int timeoutSec = 10) const
    {
        DataMC->hostGlobal = base();
        DataMC->FTPhost = QStringLiteral("127.0.0.1");
        DataMC->FTPport = m_ftpPort;
        DataMC->FTPuserName = ftpUser();
        DataMC->FTPpassword = ftpPassword();
        DataMC->FTPtls = m_ftpTls;
        DataMC->fileServerCaFile = (m_scheme == QLatin1String("https") || m_ftpTls) ? caFile() : QString();
        DataMC->fileServerTimeoutSec = timeoutSec;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_http, m_ftp;
    int m_httpPort = 0, m_ftpPort = 0;
    bool m_ftpTls = false;
    QString m_scheme;
};

// A loopback port where connections are refused.
using ::closedPort;

// A file of the given size with recognisable content.
inline QString makeFile(const QString& path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot create a test file");
    QByteArray block(1 << 16, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char('A' + i % 26);
    qint64 left = size;
    while (left > 0) {
        const qint64 n = qMin<qint64>(left, block.size());
        f.write(block.constData(), n);
        left -= n;
    }
    return path;
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}   // namespace workstest
