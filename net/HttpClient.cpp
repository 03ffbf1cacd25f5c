#include "net/HttpClient.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <chrono>
#include <memory>

#include "net/CurlSupport.h"

namespace {

// Enough of a script's reply to show it; the rest is read and dropped.
constexpr qsizetype kReplyKeep = 1 << 20;

[[noreturn]] void fail(const QString& text, bool cancelled = false, long status = 0)
{
    throw HttpError(text, cancelled, status);
}

template <typename T>
void setopt(CURL* h, CURLoption option, T value)
{
    curlSetopt<HttpError>(h, option, value, "HTTP");
}

struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// What the callbacks of one transfer share with it.
struct Transfer {
    CURL* handle = nullptr;
    TransferReport report;   // what the log hears when it has ended
    const std::atomic_bool* cancel = nullptr;
    const std::function<void(qint64, qint64)>* progress = nullptr;
    bool upload = false;   // report the sent bytes, else the received ones
    QByteArray reply;   // POST: the kept start of the reply body
    QSaveFile* target = nullptr;   // GET: the file being written
    bool writeFailed = false;
    const DownloadCheck* check = nullptr;   // GET: what the body must be
    qint64 received = 0;
    QByteArray head;   // GET: the body's first bytes, until checked
    bool checked = false;
    QString refused;   // why the reply was turned down (redirect, body)
    bool httpsOnly = false;   // the request started on https
    bool sameServerOnly = false;   // a POST: its body goes to no other server
    QByteArray statusLine;   // the last "HTTP/x y text" line received
    int status = 0;   // its status
    qint64 lastDone = -1, lastTotal = -1;
    // No byte moved either way for stallSec: the server has stopped
    // answering (libcurl's own speed limit averages over seconds that may
    // still hold the upload, so a reply that never comes is caught here).
    int stallSec = 0;
    qint64 lastMoved = -1;
    std::chrono::steady_clock::time_point movedAt = std::chrono::steady_clock::now();
    bool stalled = false;
};

// Runs the body check once on the first bytes (or the whole of a short
// body); false when the body is refused.
bool checkHead(Transfer* t)
{
    if (t->checked || !t->check || !t->check->refuse)
        return true;
    // An error page is reported by its status, not judged as the body asked for.
    if (t->status / 100 != 2)
        return true;
    t->checked = true;
    char* type = nullptr;
    curl_easy_getinfo(t->handle, CURLINFO_CONTENT_TYPE, &type);
    t->refused = t->check->refuse(QByteArray(type), t->head);
    return t->refused.isEmpty();
}

// A body over the download's limit, announced or arriving, is refused.
bool tooLong(Transfer* t, qint64 bytes)
{
    if (!t->check || t->check->maxBytes <= 0 || bytes <= t->check->maxBytes)
        return false;
    t->refused = QStringLiteral("Ответ сервера больше %1 байт").arg(t->check->maxBytes);
    return true;
}

size_t writeBody(char* data, size_t size, size_t n, void* userp)
{
    auto* t = static_cast<Transfer*>(userp);
    const size_t len = size * n;
    if (t->target) {
        t->received += qint64(len);
        if (tooLong(t, t->received))
            return 0;
        if (!t->checked && t->head.size() < DownloadCheck::kHeadBytes) {
            t->head.append(data, qsizetype(qMin<size_t>(len, size_t(DownloadCheck::kHeadBytes - t->head.size()))));
            if (t->head.size() >= DownloadCheck::kHeadBytes && !checkHead(t))
                return 0;
        }
        if (t->target->write(data, qint64(len)) != qint64(len)) {
            t->writeFailed = true;
            return 0;   // curl stops with CURLE_WRITE_ERROR
        }
        return len;
    }
    if (t->reply.size() < kReplyKeep)
        t->reply.append(data, qsizetype(qMin<size_t>(len, size_t(kReplyKeep - t->reply.size()))));
    return len;
}

int portOf(const QUrl& u)
{
    return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

// A request that started on https may only be sent on to https on the same
// server (host and port: another port of the host is another server, with a
// certificate for the same name).  A POST goes to no other server either,
// whatever its scheme: a 307 or 308 would send the work's bytes on to it,
// and another reply would take the request there.  The refusal names where
// the server wanted it to go.
bool redirectAllowed(Transfer* t, const QByteArray& location)
{
    char* current = nullptr;
    curl_easy_getinfo(t->handle, CURLINFO_EFFECTIVE_URL, &current);
    const QUrl from(QString::fromUtf8(current));
    const QUrl to = from.resolved(QUrl(QString::fromUtf8(location), QUrl::TolerantMode));
    const bool toHttps = to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const bool sameHost = to.host().compare(from.host(), Qt::CaseInsensitive) == 0;
    const bool sameServer = sameHost && portOf(to) == portOf(from);
    if (t->httpsOnly) {
        if (toHttps && sameServer)
            return true;
        t->refused = QStringLiteral("Сервер %1 перенаправил запрос на %2: с https допускается переход только на "
                                    "https-адрес того же сервера")
                         .arg(from.authority(), to.toDisplayString());
        return false;
    }
    // From plain http: the same server, or the same host over https.
    if (sameServer || (sameHost && toHttps))
        return true;
    t->refused = QStringLiteral("Сервер %1 перенаправил отправку на %2: отправка на другой сервер не допускается")
                     .arg(from.authority(), to.toDisplayString());
    return false;
}

size_t readHeader(char* data, size_t size, size_t n, void* userp)
{
    auto* t = static_cast<Transfer*>(userp);
    const size_t len = size * n;
    const QByteArray line = QByteArray(data, qsizetype(len)).trimmed();
    if (line.startsWith("HTTP/")) {
        t->statusLine = line;
        t->status = line.split(' ').value(1).toInt();
    } else if (t->target && t->status / 100 == 2
        && line.left(15).compare("content-length:", Qt::CaseInsensitive) == 0) {
        if (tooLong(t, line.mid(15).trimmed().toLongLong()))
            return 0;   // refused before a byte of the body is read
    } else if ((t->httpsOnly || t->sameServerOnly) && line.size() > 9
        && line.left(9).compare("location:", Qt::CaseInsensitive) == 0) {
        // Only a 3xx reply is followed; a Location elsewhere means nothing.
        if (t->status / 100 == 3 && !redirectAllowed(t, line.mid(9).trimmed()))
            return 0;   // curl stops with CURLE_WRITE_ERROR
    }
    return len;
}

int onProgress(void* userp, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
{
    auto* t = static_cast<Transfer*>(userp);
    if (t->cancel && t->cancel->load())
        return 1;   // CURLE_ABORTED_BY_CALLBACK
    const auto now = std::chrono::steady_clock::now();
    const qint64 moved = qint64(dlnow) + qint64(ulnow);
    if (moved != t->lastMoved) {
        t->lastMoved = moved;
        t->movedAt = now;
    } else if (t->stallSec > 0 && now - t->movedAt > std::chrono::seconds(t->stallSec)) {
        t->stalled = true;
        return 1;
    }
    const qint64 total = t->upload ? qint64(ultotal) : qint64(dltotal);
    const qint64 done = t->upload ? qint64(ulnow) : qint64(dlnow);
    if (t->progress && *t->progress && (done != t->lastDone || total != t->lastTotal)) {
        t->lastDone = done;
        t->lastTotal = total;
        (*t->progress)(done, total);
    }
    return 0;
}

// The options every request of the file server shares.
void common(
    CURL* h, const QByteArray& url, const TransferSettings& s, Transfer& t, char* errorBuffer, curl_slist* headers)
{
    setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    setopt(h, CURLOPT_NOSIGNAL, 1L);
    setopt(h, CURLOPT_URL, url.constData());
    setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    t.handle = h;
    t.httpsOnly = url.startsWith("https:");
    setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, t.httpsOnly ? "https" : "http,https");
    setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    setopt(h, CURLOPT_MAXREDIRS, 10L);
    setopt(h, CURLOPT_USERAGENT, HttpClient::userAgent());
    setopt(h, CURLOPT_HTTPHEADER, headers);
    setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curlSetTrust<HttpError>(h, s.caFile, "HTTP");
    curlSetTimeLimits<HttpError>(h, s.connectTimeoutSec, s.stallTimeoutSec, s.totalTimeoutSec, "HTTP");
    setopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
    setopt(h, CURLOPT_WRITEDATA, &t);
    setopt(h, CURLOPT_HEADERFUNCTION, &readHeader);
    setopt(h, CURLOPT_HEADERDATA, &t);
    setopt(h, CURLOPT_NOPROGRESS, 0L);
    setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
    setopt(h, CURLOPT_XFERINFODATA, &t);
    t.stallSec = s.stallTimeoutSec;
}

// Turns every failure of an ended transfer into an HttpError.
void check(CURLcode rc, long status, Transfer& t, const char* errorBuffer)
{
    if (rc == CURLE_ABORTED_BY_CALLBACK && t.stalled)
        fail(QStringLiteral("Сервер не отвечает (нет данных %1 с)").arg(t.stallSec), false, status);
    if (rc == CURLE_ABORTED_BY_CALLBACK)
        fail(QStringLiteral("Передача прервана"), true, status);
    if (!t.refused.isEmpty())
        fail(t.refused, false, status);
    if (rc == CURLE_WRITE_ERROR && t.writeFailed && t.target)
        fail(QStringLiteral("Не удалось записать файл %1: %2").arg(t.target->fileName(), t.target->errorString()),
            false, status);
    if (rc != CURLE_OK)
        fail(curlErrorText(rc, errorBuffer), false, status);
    if (status < 200 || status > 299) {
        const QString line = QString::fromLatin1(t.statusLine);
        fail(line.isEmpty() ? QStringLiteral("HTTP %1").arg(status) : line, false, status);
    }
    // A body shorter than the head is checked once it has all arrived.
    if (t.target && !checkHead(&t))
        fail(t.refused, false, status);
}

// Runs the transfer, tells the log how it ended, and throws its failure.
void perform(CURL* h, Transfer& t, const char* errorBuffer)
{
    const CURLcode rc = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    t.report.curlCode = rc;
    t.report.status = status;
    curlByteCounts(h, t.report);
    try {
        check(rc, status, t, errorBuffer);
    } catch (const HttpError& e) {
        t.report.cancelled = e.cancelled();
        reportTransfer(t.report);
        throw;
    }
    t.report.ok = true;
    reportTransfer(t.report);
}

}   // namespace

MultipartField MultipartField::text(const QByteArray& name, const QString& value)
{
    MultipartField f;
    f.name = name;
    f.value = value.toUtf8();
    return f;
}

MultipartField MultipartField::file(
    const QByteArray& name, const QString& path, const QByteArray& contentType, const QString& fileName)
{
    MultipartField f;
    f.name = name;
    f.filePath = path;
    f.contentType = contentType;
    f.fileName = fileName;
    return f;
}

const char* HttpClient::userAgent()
{
    return "Mozilla/5.0 (Windows; U; Windows NT 5.1; ru; rv:1.9.0.5) Gecko/2008120122 Firefox/3.0.5";
}

const char* HttpClient::acceptHeader()
{
    return "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
}

HttpClient::HttpClient(TransferSettings settings) : m_settings(std::move(settings))
{ }

QString HttpClient::fileUrl(const QString& base, const QString& folder, const QString& name)
{
    return base + folder + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QByteArray HttpClient::encodeUrl(const QString& url)
{
    const QUrl u(url, QUrl::TolerantMode);
    if (!u.isValid() || u.scheme().isEmpty() || u.host().isEmpty())
        fail(QStringLiteral("Неверный адрес: %1").arg(url));
    return u.toEncoded();
}

QByteArray HttpClient::postMultipart(const QString& url, const QList<MultipartField>& fields, const QString& referer)
{
    const QByteArray address = encodeUrl(url);
    const QByteArray ref = referer.isEmpty() ? address : encodeUrl(referer);
    CurlEasy handle = curlEasyNew();
    CURL* h = handle.get();

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(h));
    if (!mime)
        throw std::bad_alloc();
    for (const MultipartField& f : fields) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        if (!part)
            throw std::bad_alloc();
        curl_mime_name(part, f.name.constData());
        if (f.isFile()) {
            // Checked here so that the text names the file, not libcurl's read error.
            QFile probe(f.filePath);
            if (!probe.open(QIODevice::ReadOnly))
                fail(QStringLiteral("Не удалось открыть файл %1: %2").arg(f.filePath, probe.errorString()));
            probe.close();
            if (curl_mime_filedata(part, QFile::encodeName(f.filePath).constData()) != CURLE_OK)
                fail(QStringLiteral("Не удалось открыть файл %1").arg(f.filePath));
            const QString shown = f.fileName.isEmpty() ? QFileInfo(f.filePath).fileName() : f.fileName;
            curl_mime_filename(part, shown.toUtf8().constData());
            if (!f.contentType.isEmpty())
                curl_mime_type(part, f.contentType.constData());
        } else {
            curl_mime_data(part, f.value.constData(), size_t(f.value.size()));
        }
    }

    CurlSlist headers;
    headers.append(QByteArray("Accept: ") + acceptHeader());
    // No "Expect: 100-continue" round trip before the body.
    headers.append("Expect:");

    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer t;
    t.cancel = m_cancel;
    t.progress = &progress;
    t.upload = true;
    t.sameServerOnly = true;
    t.report.kind = "HTTP upload";
    for (const MultipartField& f : fields)
        if (f.isFile()) {
            ++t.report.files;
            t.report.fileTypes +=
                (t.report.fileTypes.isEmpty() ? "" : ",") + fileTypeOf(f.fileName.isEmpty() ? f.filePath : f.fileName);
        }
    common(h, address, m_settings, t, errorBuffer, headers.get());
    setopt(h, CURLOPT_MIMEPOST, mime.get());
    setopt(h, CURLOPT_REFERER, ref.constData());

    qint64 total = 0;
    for (const MultipartField& f : fields)
        total += f.isFile() ? QFileInfo(f.filePath).size() : f.value.size();
    if (progress)
        progress(0, total);
    perform(h, t, errorBuffer);
    if (progress)
        progress(qMax(total, t.lastTotal), qMax(total, t.lastTotal));
    return t.reply;
}

void HttpClient::download(const QString& url, const QString& targetPath, const DownloadCheck& check)
{
    const QByteArray address = encodeUrl(url);
    const CurlThreadHandle handle;
    CURL* h = handle.get();

    QSaveFile target(targetPath);
    // The body goes to a hidden temporary file beside the target, which only
    // the commit below renames over it.
    if (!target.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Не удалось создать файл %1: %2").arg(targetPath, target.errorString()));

    CurlSlist headers;
    headers.append(QByteArray("Accept: ") + acceptHeader());
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer t;
    t.cancel = m_cancel;
    t.progress = &progress;
    t.target = &target;
    t.check = &check;
    t.report.kind = "HTTP download";
    common(h, address, m_settings, t, errorBuffer, headers.get());
    setopt(h, CURLOPT_HTTPGET, 1L);
    if (progress)
        progress(0, 0);
    try {
        perform(h, t, errorBuffer);
    } catch (...) {
        target.cancelWriting();
        throw;
    }
    if (!target.commit())
        fail(QStringLiteral("Не удалось записать файл %1: %2").arg(targetPath, target.errorString()));
    if (progress)
        progress(qMax<qint64>(0, t.lastDone), qMax<qint64>(0, t.lastDone));
}
