#pragma once

// A real SMTP server for the mail tests (scripts/smtp_server.py on a free
// loopback port, its own certificate and mail folders), and the reading of
// stored letters through Python's mail parser.  Header-only so that the
// suites of other folders can include it.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <string>

namespace smtptest {

inline QString sourceDir()
{
    const QByteArray env = qgetenv("VELMORA_SOURCE_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
#ifdef VELMORA_SOURCE_DIR
    return QStringLiteral(VELMORA_SOURCE_DIR);
#else
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../.."));
#endif
}

inline QString python()
{
    return QStringLiteral("/usr/bin/python3");
}

// Runs a server process that prints "port <n>" and then "ready".
inline int startAndReadPort(QProcess& process, const QString& program, const QStringList& args)
{
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, args);
    if (!process.waitForStarted(10000))
        throw std::runtime_error("server did not start: " + process.errorString().toStdString());
    int port = 0;
    QByteArray pending;
    while (true) {
        while (!pending.contains('\n')) {
            if (process.state() != QProcess::Running || !process.waitForReadyRead(20000))
                throw std::runtime_error(
                    "server did not become ready: " + process.readAllStandardError().toStdString());
            pending += process.readAllStandardOutput();
        }
        const int nl = pending.indexOf('\n');
        const QByteArray line = pending.left(nl).trimmed();
        pending.remove(0, nl + 1);
        if (line.startsWith("port "))
            port = line.mid(5).toInt();
        else if (line == "ready")
            return port;
    }
}

inline void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

class SmtpTestServer {
public:
    struct Options {
        bool starttls = true;
    };

    SmtpTestServer() : SmtpTestServer(Options {}) { }
    explicit SmtpTestServer(Options options)
    {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        QStringList args {sourceDir() + QStringLiteral("/scripts/smtp_server.py"), QStringLiteral("--port"),
            QStringLiteral("0"), QStringLiteral("--maildir"), maildir(), QStringLiteral("--user"), user(),
            QStringLiteral("--password-env"), QStringLiteral("VELMORA_TEST_SMTP_PASSWORD"), QStringLiteral("--certdir"),
            dir_.filePath(QStringLiteral("cert")), QStringLiteral("--pidfile"),
            dir_.filePath(QStringLiteral("smtp.pid"))};
        if (!options.starttls)
            args << QStringLiteral("--no-starttls");
        // The password in the environment, never on the command line.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_TEST_SMTP_PASSWORD"), password());
        process_.setProcessEnvironment(env);
        port_ = startAndReadPort(process_, python(), args);
    }
    ~SmtpTestServer() { stop(process_); }

    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    int port() const { return port_; }
    QString user() const { return QStringLiteral("centre@olymp.test"); }
    QString password() const { return QStringLiteral("Zq8Lr2Wx5Tn7Vb3Kd9Hs"); }
    QString maildir() const { return dir_.filePath(QStringLiteral("mail")); }
    QString certFile() const { return dir_.filePath(QStringLiteral("cert/cert.pem")); }
    QString scratch(const QString& name) const { return dir_.filePath(name); }

    // Stored letters of one recipient, oldest first; all letters when empty.
    QStringList letters(const QString& recipient = QString()) const
    {
        const QString root = recipient.isEmpty() ? maildir() : maildir() + QLatin1Char('/') + recipient.toLower();
        QStringList out;
        QDirIterator it(root, {QStringLiteral("*.eml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

// QStrings compared as std::string so that a failure prints readable text.
inline std::string str(const QString& s)
{
    return s.toStdString();
}
inline std::string str(const QJsonValue& v)
{
    return v.toString().toStdString();
}
inline std::string str(const char* s)
{
    return s;
}

// What a mail reader sees in a stored letter (see tests/net/mail_oracle.py):
// subject, from_name, from_address, to, content_type_header, content_type,
// transfer_encoding, charset, body (decoded text), text (the body without markup),
// delivered_to, received, date_parsed, defects.
inline QJsonObject readLetter(const QString& emlPath)
{
    QProcess p;
    p.start(python(), {sourceDir() + QStringLiteral("/tests/net/mail_oracle.py"), emlPath});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("mail_oracle failed: " + p.readAllStandardError().toStdString());
    QJsonParseError err {};
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &err);
    if (err.error != QJsonParseError::NoError)
        throw std::runtime_error("mail_oracle output: " + err.errorString().toStdString());
    return doc.object();
}

}   // namespace smtptest
