#include "net/FtpClient.h"

#include <QUrl>

#include "net/CurlSupport.h"

namespace {

[[noreturn]] void fail(const QString& text, bool cancelled = false)
{
    throw FtpError(text, cancelled);
}

template <typename T>
void setopt(CURL* h, CURLoption option, T value)
{
    curlSetopt<FtpError>(h, option, value, "FTP");
}

// Reached by both callbacks through userp; its pointers refer to the client's members for the
// length of one listNames call.
struct Listing {
    QByteArray data;
    const std::atomic_bool* cancel = nullptr;
    const std::function<void(qint64, qint64)>* progress = nullptr;
    // Starts at -1, so the first callback reports even when 0 bytes have arrived.
    qint64 last = -1;
};

// A listing of a few thousand names is small; a server that sends without
// end is cut off here.
constexpr qsizetype kMaxListing = 64 << 20;

size_t collect(char* data, size_t size, size_t n, void* userp)
{
    auto* l = static_cast<Listing*>(userp);
    const size_t len = size * n;
    // The cap is 64 << 20 = 67108864 bytes; returning 0 rather than len makes libcurl end the
    // transfer with a write error.
    if (l->data.size() + qsizetype(len) > kMaxListing)
        return 0;
    l->data.append(data, qsizetype(len));
    return len;
}

int onProgress(void* userp, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t)
{
    auto* l = static_cast<Listing*>(userp);
    if (l->cancel && l->cancel->load())
        return 1;
    // libcurl calls this repeatedly with the same count, so the callback is only told when the
    // count changes, with a total of 0.
    if (l->progress && *l->progress && qint64(dlnow) != l->last) {
        l->last = qint64(dlnow);
        (*l->progress)(qint64(dlnow), 0);
    }
    return 0;
}

}   // namespace

FtpClient::FtpClient(FtpSettings settings) : m_settings(std::move(settings))
{ }

QStringList FtpClient::listNames(const QString& folder)
{
    // Fails before any handle is made.
    if (m_settings.host.isEmpty())
        fail(QStringLiteral("Не задан адрес FTP-сервера"));
    // Each folder level is its own segment, so the client changes into each
    // one and lists the last with NLST.
    QString path;
    // "untestedwork/sub dir" becomes "untestedwork/sub%20dir/"; the trailing slash makes libcurl
    // list a folder, and an empty folder lists the start folder.
    for (const QString& seg : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path += QString::fromLatin1(QUrl::toPercentEncoding(seg)) + QLatin1Char('/');
    QString host = m_settings.host;
    // An IPv6 literal such as "::1" needs brackets in a URL, which gives "[::1]"; an already
    // bracketed host is left as it is.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QByteArray url = QStringLiteral("ftp://%1:%2/%3").arg(host).arg(m_settings.port).arg(path).toUtf8();
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const TransferSettings& s = m_settings.transfer;

    CurlEasy handle = curlEasyNew();
    CURL* h = handle.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Listing listing;
    listing.cancel = m_cancel;
    listing.progress = &progress;

    setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    setopt(h, CURLOPT_NOSIGNAL, 1L);
    setopt(h, CURLOPT_URL, url.constData());
    setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    setopt(h, CURLOPT_USERNAME, user.constData());
    setopt(h, CURLOPT_PASSWORD, password.constData());
    setopt(h, CURLOPT_DIRLISTONLY, 1L);
    // Passive mode: the client opens the data connection (EPSV, else PASV).
    setopt(h, CURLOPT_FTPPORT, static_cast<const char*>(nullptr));
    setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
    // One CWD per path segment, matching the per-segment URL built above.
    setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
    if (m_settings.tls) {
        setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        setopt(h, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        curlSetTrust<FtpError>(h, s.caFile, "FTP");
    }
    curlSetTimeLimits<FtpError>(h, s.connectTimeoutSec, s.stallTimeoutSec, s.totalTimeoutSec, "FTP");
    // The wait for each control reply follows the stall limit, with 60 s when no stall limit is
    // set.
    setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(s.stallTimeoutSec > 0 ? s.stallTimeoutSec : 60));
    setopt(h, CURLOPT_WRITEFUNCTION, &collect);
    setopt(h, CURLOPT_WRITEDATA, &listing);
    setopt(h, CURLOPT_NOPROGRESS, 0L);
    setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
    setopt(h, CURLOPT_XFERINFODATA, &listing);

    const CURLcode rc = curl_easy_perform(h);
    TransferReport report;
    report.kind = "FTP listing";
    report.ok = rc == CURLE_OK;
    // Only onProgress returns the abort here, so this marks a cancellation by the caller.
    report.cancelled = rc == CURLE_ABORTED_BY_CALLBACK;
    report.curlCode = rc;
    curlByteCounts(h, report);
    // Reported before any throw, so failed and cancelled listings are logged too.
    reportTransfer(report);
    // The handle goes with `handle` on every path, which ends the session.
    if (rc == CURLE_ABORTED_BY_CALLBACK)
        fail(QStringLiteral("Передача прервана"), true);
    if (rc != CURLE_OK)
        throw FtpError(curlErrorText(rc, errorBuffer), curlFailure(h, rc));

    return parseNameList(listing.data);
}

QStringList FtpClient::parseNameList(const QByteArray& listing)
{
    QStringList names;
    // "sub/a.pdf\r\nb.jpg\n\n" gives "a.pdf" and "b.jpg"; an empty listing gives an empty list.
    for (const QByteArray& raw : listing.split('\n')) {
        QByteArray line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QString name = QString::fromUtf8(line);
        // Some servers answer NLST with the folder in front of each name.
        const int slash = name.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0)
            name = name.mid(slash + 1);
        // A name that ended in '/' is empty after the cut and is dropped along with "." and "..".
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    return names;
}
