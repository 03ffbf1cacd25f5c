#pragma once

// The file server's HTTP side on libcurl: multipart POSTs to its scripts and
// downloads of stored works.
//
// Every request follows redirects, sends the browser-like User-Agent and
// Accept headers the server scripts were written for, reports its progress,
// can be cancelled from another thread and has connect and stall time-outs.
// https:// addresses are verified against the system trust store plus an
// optional CA file, and a request that starts on https follows a redirect
// only to https on the same server (host and port): anything else would hand
// the works (and a re-sent upload body) to an unverified or plain-text peer,
// so it fails.  A POST over plain http follows a redirect only on its own
// server (or to https on its host): a work is never sent on to another.  A
// request succeeds when the final reply (after the redirects) has a 2xx
// status; any other outcome throws HttpError with the client's text.  One HttpClient serves one thread at a
// time; several clients may run side by side on threads of their own.  Downloads
// run on their thread's kept handle (CurlThreadHandle), so a worker fetching
// file after file from one server keeps its connection open between them.

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <stdexcept>

// Limits of one transfer, shared by the HTTP and FTP clients.
struct TransferSettings {
    int connectTimeoutSec = 15;
    // A transfer that moves less than one byte a second for this long fails.
    int stallTimeoutSec = 60;
    // The whole transfer; 0 leaves it unlimited (a 50 MiB upload on a slow
    // line may take long, the stall limit still catches a dead one).
    int totalTimeoutSec = 0;
    // Extra trusted CA certificates (PEM) for https:// and FTP over TLS;
    // empty: the system store only.
    QString caFile;
};

// A failed or cancelled transfer; what() is UTF-8 text for the user.
class HttpError : public std::runtime_error {
public:
    HttpError(const QString& text, bool cancelled = false, long status = 0)
        : std::runtime_error(text.toStdString()), m_cancelled(cancelled), m_status(status)
    { }
    QString text() const { return QString::fromUtf8(what()); }
    bool cancelled() const { return m_cancelled; }
    long status() const { return m_status; }   // the final HTTP status, 0 when none came

private:
    bool m_cancelled;
    long m_status;
};

// What a downloaded body must be to be kept.
struct DownloadCheck {
    // A longer body fails the download (0: no limit).
    qint64 maxBytes = 0;
    // Given the reply's Content-Type and the body's first bytes (kHeadBytes,
    // or all of a shorter body): why the body is not what was asked for, or
    // an empty text when it is.
    std::function<QString(const QByteArray& contentType, const QByteArray& head)> refuse;
    static constexpr qsizetype kHeadBytes = 1024;
};

// One part of a multipart/form-data body.
struct MultipartField {
    QByteArray name;
    QByteArray value;   // a text field's value (UTF-8)
    QString filePath;   // a file part: the local file whose bytes are sent
    QString fileName;   // a file part: the name announced to the server
    QByteArray contentType;   // a file part's declared type

    static MultipartField text(const QByteArray& name, const QString& value);
    static MultipartField file(
        const QByteArray& name, const QString& path, const QByteArray& contentType, const QString& fileName);
    bool isFile() const { return !filePath.isEmpty(); }
};

class HttpClient {
public:
    static const char* userAgent();
    static const char* acceptHeader();

    explicit HttpClient(TransferSettings settings = {});

    // Called from the thread running the transfer: bytes done of the
    // expected total (0 while unknown).  Called once with (0, total) when
    // the transfer starts and once with (total, total) when it ended well.
    std::function<void(qint64 done, qint64 total)> progress;
    // Checked while the transfer runs: true aborts it (HttpError::cancelled).
    void setCancelFlag(const std::atomic_bool* cancel) { m_cancel = cancel; }

    // POSTs the fields in the given order as multipart/form-data with the
    // Referer header (the URL itself when empty).  Returns the reply body.
    QByteArray postMultipart(
        const QString& url, const QList<MultipartField>& fields, const QString& referer = QString());

    // GETs the URL into the file at targetPath.  The file is replaced only
    // when the whole body arrived and passed the check; after a failure no
    // file (and no partial one) is left where it was going, and an earlier
    // file stays as it was.
    void download(const QString& url, const QString& targetPath, const DownloadCheck& check = {});

    // base + folder + the name percent-encoded as one path segment (UTF-8,
    // blanks, '#', '?', '/' and the like encoded).
    static QString fileUrl(const QString& base, const QString& folder, const QString& name);
    // The address as sent: non-ASCII characters and blanks percent-encoded,
    // existing %XX escapes kept.
    static QByteArray encodeUrl(const QString& url);

private:
    TransferSettings m_settings;
    const std::atomic_bool* m_cancel = nullptr;
};
