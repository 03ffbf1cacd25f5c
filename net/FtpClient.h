#pragma once

// The file server's FTP side on libcurl: the bare name listing of one folder.
//
// Each listing is one session: connect, log in, (with tls: AUTH TLS with the
// certificate verified, control and data channels encrypted), change to the
// folder, NLST over a passive data connection, QUIT.  The session is closed
// however the listing ends.  Failures throw FtpError with the client's text.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <stdexcept>

#include "net/CurlFailure.h"
#include "net/HttpClient.h"

struct FtpSettings {
    QString host;
    int port = 21;
    QString user;
    QString password;
    bool tls = false;   // explicit FTP over TLS, required when on
    TransferSettings transfer;
};

class FtpError : public std::runtime_error {
public:
    explicit FtpError(const QString& text, bool cancelled = false)
        : std::runtime_error(text.toStdString()), m_cancelled(cancelled)
    { }
    FtpError(const QString& text, const CurlFailure& failure)
        : std::runtime_error(text.toStdString()), m_cancelled(false), m_failure(failure)
    { }
    QString text() const { return QString::fromUtf8(what()); }
    bool cancelled() const { return m_cancelled; }
    const CurlFailure& failure() const { return m_failure; }

private:
    bool m_cancelled;
    CurlFailure m_failure;
};

class FtpClient {
public:
    explicit FtpClient(FtpSettings settings);

    // Bytes of the listing received so far (the total is unknown: 0).
    std::function<void(qint64 done, qint64 total)> progress;
    void setCancelFlag(const std::atomic_bool* cancel) { m_cancel = cancel; }

    // The names in the folder (relative to the account's start folder, for
    // example "untestedwork/"), as the server lists them, without paths.
    QStringList listNames(const QString& folder);

    // The names of an NLST answer as the server sent it: one per line (LF or
    // CRLF), any folder in front cut off, blank lines, "." and ".." dropped.
    static QStringList parseNameList(const QByteArray& listing);

private:
    FtpSettings m_settings;
    const std::atomic_bool* m_cancel = nullptr;
};
