/*
 * Shared libcurl plumbing for the net/ clients. Every handle is created after a once-only global
 * initialisation, and CurlThreadHandle leases a per-thread reusable easy handle. The file also
 * owns string lists, maps a failed transfer to CurlFailure codes and text, and assembles the PEM
 * trust store. Finished transfers are announced through one process-wide function pointer, held
 * atomically so that any thread may report while another sets it.
 */
#include "net/CurlSupport.h"

#include <QFile>

#include <atomic>
#include <mutex>
#include <stdexcept>

void curlGlobalInit()
{
    static std::once_flag once;
    // When the lambda throws, call_once leaves the flag unset, so the next call tries the
    // initialisation again.
    std::call_once(once, [] {
        const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK)
            throw std::runtime_error(std::string("libcurl initialisation failed: ") + curl_easy_strerror(rc));
    });
}

namespace {
// Null means no one hears; reportTransfer then does nothing.
std::atomic<TransferReporter> transferReporter {nullptr};
}

void setTransferReporter(TransferReporter reporter)
{
    transferReporter.store(reporter);
}

void reportTransfer(const TransferReport& report)
{
    // Loaded once, so the pointer that is called is the same one that was tested.
    if (const TransferReporter r = transferReporter.load())
        r(report);
}

void curlByteCounts(CURL* h, TransferReport& report)
{
    curl_off_t up = 0, down = 0;
    // A count libcurl cannot give leaves the report's field as it was.
    if (curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &up) == CURLE_OK)
        report.bytesSent = qint64(up);
    if (curl_easy_getinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &down) == CURLE_OK)
        report.bytesReceived = qint64(down);
}

QByteArray fileTypeOf(const QString& fileName)
{
    // "Work.Final.PDF" gives "pdf", "archive.tar.gz" gives "gz", and "notes", "a.jpeg2000" and a
    // Cyrillic extension all give "?".
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    const QString ext = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    if (ext.isEmpty() || ext.size() > 5)
        return "?";
    for (QChar c : ext)
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return "?";
    return ext.toLatin1();
}

CurlEasy curlEasyNew()
{
    curlGlobalInit();
    CurlEasy h(curl_easy_init());
    if (!h)
        throw std::runtime_error("libcurl could not create a transfer handle");
    return h;
}

namespace {

struct ThreadHandle {
    CurlEasy handle;
    bool leased = false;
};
thread_local ThreadHandle threadHandle;

}   // namespace

CurlThreadHandle::CurlThreadHandle()
{
    // A second lease while the first is alive on this thread gets a handle of its own, freed in
    // the destructor, so two transfers never share one handle.
    if (threadHandle.leased) {
        handle_ = curlEasyNew().release();
        own_ = true;
        return;
    }
    // Created on the first lease only; the thread_local frees it through CurlEasyDeleter when the
    // thread ends.
    if (!threadHandle.handle)
        threadHandle.handle = curlEasyNew();
    threadHandle.leased = true;
    handle_ = threadHandle.handle.get();
}

CurlThreadHandle::~CurlThreadHandle()
{
    if (own_) {
        curl_easy_cleanup(handle_);
        return;
    }
    // The shared handle is reset rather than freed, so its connection cache survives for the next
    // lease.
    curl_easy_reset(handle_);
    threadHandle.leased = false;
}

void CurlSlist::append(const QByteArray& item)
{
    curl_slist* grown = curl_slist_append(list_.get(), item.constData());
    if (!grown)
        throw std::bad_alloc();
    // curl_slist_append returns the same head once the list exists.
    list_.release();
    // Releasing before the reset keeps the deleter from freeing the list that grown still heads;
    // reset then owns it again, or owns the new head on the first append.
    list_.reset(grown);
}

CurlFailure curlFailure(CURL* h, CURLcode code)
{
    CurlFailure f;
    f.code = int(code);
    long verify = 0;
    // A null handle or a failed query leaves sslVerifyResult at 0.
    if (h && curl_easy_getinfo(h, CURLINFO_SSL_VERIFYRESULT, &verify) == CURLE_OK)
        f.sslVerifyResult = verify;
    return f;
}

CurlFailure::Kind CurlFailure::kind() const
{
    switch (CURLcode(code)) {
    case CURLE_COULDNT_RESOLVE_HOST: return Kind::UnknownHost;
    case CURLE_COULDNT_CONNECT: return Kind::Refused;
    case CURLE_OPERATION_TIMEDOUT: return Kind::TimedOut;
    case CURLE_LOGIN_DENIED: return Kind::LoginDenied;
    case CURLE_PEER_FAILED_VERIFICATION:
        // A chain that fails ends the handshake and leaves OpenSSL's reason
        // (18 self-signed, 20 unknown issuer, 10 expired, ...).  libcurl
        // checks the name after a handshake that passed and then leaves its
        // initial "not verified" (1); OpenSSL's own name check reports a
        // host, e-mail or IP address mismatch (62 to 64).
        switch (sslVerifyResult) {
        case 0:
        case 1:
        case 62:
        case 63:
        case 64: return Kind::CertificateName;
        default: return Kind::CertificateSigner;
        }
    case CURLE_USE_SSL_FAILED: return Kind::NoTls;
    case CURLE_SSL_CONNECT_ERROR: return Kind::TlsFailed;
    case CURLE_SSL_CACERT_BADFILE: return Kind::CaFileUnreadable;
    case CURLE_WEIRD_SERVER_REPLY: return Kind::UnexpectedReply;
    case CURLE_REMOTE_ACCESS_DENIED: return Kind::FolderRefused;
    default: return Kind::Other;
    }
}

QString curlErrorText(CURLcode code, const char* errorBuffer)
{
    // A buffer such as " Could not resolve host: x\n" is trimmed; a null or blank buffer falls
    // back to curl_easy_strerror.
    QString text = errorBuffer ? QString::fromUtf8(errorBuffer).trimmed() : QString();
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(code));
    return text;
}

namespace {

QByteArray readPem(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}   // namespace

QByteArray curlTrustedCertificates(CURL* h, const QString& caFile)
{
    QString system = qEnvironmentVariable("SSL_CERT_FILE");
    // With neither source, nothing is set and libcurl's defaults apply untouched.
    if (system.isEmpty() && caFile.isEmpty())
        return {};
    if (system.isEmpty()) {
        char* bundle = nullptr;
        // The CA bundle path libcurl reports for the handle stands in as the system store.
        if (curl_easy_getinfo(h, CURLINFO_CAINFO, &bundle) == CURLE_OK && bundle)
            system = QFile::decodeName(bundle);
    }
    // An unreadable system store gives no text, but caFile is still added.
    QByteArray pem = system.isEmpty() ? QByteArray() : readPem(system);
    if (!caFile.isEmpty()) {
        const QByteArray extra = readPem(caFile);
        if (extra.isEmpty())
            throw std::runtime_error(
                QStringLiteral("Не удаётся прочитать файл сертификатов «%1»").arg(caFile).toUtf8().toStdString());
        // The newline keeps a system file that lacks a final line break from joining its last line
        // to the first line of the extra PEM.
        pem += "\n" + extra;
    }
    return pem;
}
