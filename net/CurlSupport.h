#pragma once

// Small shared pieces for the libcurl clients of net/: one process-wide
// initialisation, owning handles, and the text of a failed transfer.

#include <curl/curl.h>

#include <QString>

#include "net/CurlFailure.h"

#include <memory>
#include <stdexcept>

// curl_global_init must run once before the first handle in any thread;
// every client calls this before curl_easy_init (cheap after the first call).
void curlGlobalInit();

struct CurlEasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

// A fresh easy handle (after curlGlobalInit); throws std::runtime_error when
// libcurl cannot allocate one.
CurlEasy curlEasyNew();

// The calling thread's easy handle for file-server transfers, kept across
// transfers so that the next request to the same server reuses the open
// connection (and TLS session) instead of connecting again; a connection the
// server has closed meanwhile is noticed by libcurl, which connects anew.
// While the lease lives the handle is the caller's alone; releasing it clears
// every option (curl_easy_reset keeps the connections), so no pointer into
// the ended transfer stays on the handle.  The handle goes with its thread.
class CurlThreadHandle {
public:
    CurlThreadHandle();
    ~CurlThreadHandle();
    CurlThreadHandle(const CurlThreadHandle&) = delete;
    CurlThreadHandle& operator=(const CurlThreadHandle&) = delete;
    CURL* get() const { return handle_; }

private:
    CURL* handle_ = nullptr;
    bool own_ = false;   // a nested lease on a busy thread gets a handle of its own
};

struct CurlSlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// A string list for options such as CURLOPT_MAIL_RCPT, freed with its owner.
class CurlSlist {
public:
    void append(const QByteArray& item);
    curl_slist* get() const { return list_.get(); }

private:
    std::unique_ptr<curl_slist, CurlSlistDeleter> list_;
};

// Sets an option; one libcurl refuses throws Error("<protocol>: <libcurl's text>").
template <typename Error, typename T>
void curlSetopt(CURL* h, CURLoption option, T value, const char* protocol)
{
    const CURLcode rc = curl_easy_setopt(h, option, value);
    if (rc != CURLE_OK)
        throw Error(QString::fromLatin1(protocol) + QStringLiteral(": ") + QString::fromUtf8(curl_easy_strerror(rc)));
}

// The time limits of one transfer: connecting (15 s when unset), a stall
// (less than a byte a second for stallSec; none when 0) and the whole
// transfer (none when 0).
template <typename Error>
void curlSetTimeLimits(CURL* h, int connectSec, int stallSec, int totalSec, const char* protocol)
{
    curlSetopt<Error>(h, CURLOPT_CONNECTTIMEOUT, long(connectSec > 0 ? connectSec : 15), protocol);
    if (stallSec > 0) {
        curlSetopt<Error>(h, CURLOPT_LOW_SPEED_LIMIT, 1L, protocol);
        curlSetopt<Error>(h, CURLOPT_LOW_SPEED_TIME, long(stallSec), protocol);
    }
    if (totalSec > 0)
        curlSetopt<Error>(h, CURLOPT_TIMEOUT, long(totalSec), protocol);
}

// The certificates a TLS peer is verified against: the system's store plus
// the PEM file caFile when one is given (added, never in place of the store).
// The system's store is the file SSL_CERT_FILE names when that is set (as
// for every OpenSSL program), else libcurl's own bundle.  The PEM text to
// trust, empty when libcurl's defaults serve; an unreadable caFile throws
// std::runtime_error naming it.
QByteArray curlTrustedCertificates(CURL* h, const QString& caFile);

// Sets the trust of curlTrustedCertificates on the handle.
template <typename Error>
void curlSetTrust(CURL* h, const QString& caFile, const char* protocol)
{
    QByteArray pem;
    try {
        pem = curlTrustedCertificates(h, caFile);
    } catch (const std::runtime_error& e) {
        throw Error(QString::fromUtf8(e.what()));
    }
    if (pem.isEmpty())
        return;
    curl_blob blob {pem.data(), size_t(pem.size()), CURL_BLOB_COPY};
    curlSetopt<Error>(h, CURLOPT_CAINFO_BLOB, &blob, protocol);
}

// The codes of a failed transfer on the handle.
CurlFailure curlFailure(CURL* h, CURLcode code);
// What a transfer tells about itself when it has ended, for the program's
// log: its kind, outcome, the client's code and the byte counts -- never an
// address, an account or a file name (works' names are made from pupils'
// names; only the extensions of the files sent are kept).
struct TransferReport {
    const char* kind = "";   // "HTTP upload", "HTTP download", "FTP listing", "SMTP letter", "SMTP check"
    bool ok = false;
    bool cancelled = false;
    CURLcode curlCode = CURLE_OK;
    long status = 0;   // the final HTTP status, or the SMTP server's refusal code
    qint64 bytesSent = 0;
    qint64 bytesReceived = 0;
    int files = 0;   // file parts sent
    int recipients = 0;   // letters' recipients
    QByteArray fileTypes;   // the files' extensions, "pdf" or "pdf,jpg"
};
// Who hears of each transfer (any thread may call it); none by default.
using TransferReporter = void (*)(const TransferReport&);
void setTransferReporter(TransferReporter reporter);
void reportTransfer(const TransferReport& report);
// The byte counts of an ended transfer on h.
void curlByteCounts(CURL* h, TransferReport& report);
// The extension of a file name as the log may hold it: up to five ASCII
// letters or digits, else "?".
QByteArray fileTypeOf(const QString& fileName);

// The client's text for a failed transfer: libcurl's error buffer when it
// says something, else the generic text of the code.
QString curlErrorText(CURLcode code, const char* errorBuffer);
