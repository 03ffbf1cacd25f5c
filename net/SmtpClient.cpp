#include "net/SmtpClient.h"

#include "net/Cp1251.h"
#include "net/CurlSupport.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>
#include <QUuid>

#include <cstring>
#include <utility>

namespace {

constexpr int kDefaultTimeoutSec = 30;

[[noreturn]] void fail(const QString& text)
{
    throw SmtpError(text.toUtf8().toStdString());
}

QString checkedAddress(const QString& item)
{
    static const QRegularExpression local(
        QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*$"));
    static const QRegularExpression domain(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    const int at = item.lastIndexOf(QLatin1Char('@'));
    if (at > 0 && at < item.size() - 1) {
        const QString localPart = item.left(at);
        // A Cyrillic (or other non-ASCII) domain travels in its ASCII form.
        const QString domainPart = QString::fromLatin1(QUrl::toAce(item.mid(at + 1)));
        if (localPart.size() <= 64 && local.match(localPart).hasMatch() && domain.match(domainPart).hasMatch())
            return localPart + QLatin1Char('@') + domainPart;
    }
    fail(QStringLiteral("Неверный адрес электронной почты: «%1»").arg(item));
}

// RFC 2047 encoded words (base64), cut between characters and folded onto
// continuation lines; readers join adjacent encoded words without a gap.
// Text that windows-1251 can hold is encoded in it, like the body: one byte
// a letter keeps a display name in one word, which every reader joins right
// (some split names at word boundaries).  Anything else goes as UTF-8.
QByteArray encodedWords(const QString& text)
{
    const bool cp1251 = Cp1251::holds(text);
    const QByteArray probe = cp1251 ? Cp1251::encode(text) : QByteArray();
    const QByteArray prefix = cp1251 ? "=?windows-1251?B?" : "=?UTF-8?B?";
    // The longest encoded word is 75 characters; what the prefix and "?="
    // leave is base64 for a whole number of 3-byte groups.
    const int maxBytes = (75 - int(prefix.size()) - 2) / 4 * 3;

    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += prefix + chunk.toBase64() + "?=";
        chunk.clear();
    };
    if (cp1251) {
        // A single-byte code page: any cut falls between letters.
        for (qsizetype i = 0; i < probe.size(); i += maxBytes) {
            chunk = probe.mid(i, maxBytes);
            flush();
        }
    } else {
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
            const QByteArray ch = text.mid(i, len).toUtf8();
            if (chunk.size() + ch.size() > maxBytes)
                flush();
            chunk += ch;
            i += len;
        }
    }
    flush();
    return out;
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    for (int i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

QString withCrlf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// The name this machine gives in EHLO: its host name when that is a plain
// domain name, else "localhost" (some servers refuse other greetings).
QString ehloName()
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    const QString host = QSysInfo::machineHostName();
    return plain.match(host).hasMatch() ? host : QStringLiteral("localhost");
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

struct Upload {
    const QByteArray* data;
    qsizetype pos = 0;
};

size_t readMessage(char* buffer, size_t size, size_t nitems, void* userp)
{
    auto* up = static_cast<Upload*>(userp);
    const qsizetype left = up->data->size() - up->pos;
    const qsizetype n = std::min<qsizetype>(left, qsizetype(size * nitems));
    std::memcpy(buffer, up->data->constData() + up->pos, size_t(n));
    up->pos += n;
    return size_t(n);
}

// Keeps the server's last reply line: libcurl's own text ("Login denied")
// is clearer with the server's reason beside it.  Only incoming lines are
// looked at, so the credentials sent with AUTH never pass through here.
int watchReplies(CURL*, curl_infotype type, char* data, size_t size, void* userp)
{
    if (type == CURLINFO_HEADER_IN) {
        const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
        if (!line.isEmpty())
            *static_cast<QByteArray*>(userp) = line;
    }
    return 0;
}

template <typename T>
void setopt(CURL* h, CURLoption option, T value)
{
    const CURLcode rc = curl_easy_setopt(h, option, value);
    if (rc != CURLE_OK)
        fail(QStringLiteral("SMTP: %1").arg(QString::fromUtf8(curl_easy_strerror(rc))));
}

}   // namespace

SmtpClient::SmtpClient(SmtpServerSettings settings) : settings_(std::move(settings))
{ }

QStringList SmtpClient::parseRecipients(const QString& list)
{
    QStringList out;
    for (const QString& part : list.split(QLatin1Char(','))) {
        const QString item = part.trimmed();
        if (!item.isEmpty())
            out << checkedAddress(item);
    }
    return out;
}

QByteArray SmtpClient::composeMessage(const SmtpLetter& letter)
{
    const QString from = checkedAddress(letter.fromAddress.trimmed());
    const QString domain = from.mid(from.lastIndexOf(QLatin1Char('@')) + 1);

    QByteArray m;
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: ";
    if (!letter.fromName.trimmed().isEmpty())
        m += encodedWords(letter.fromName.trimmed()) + " ";
    m += "<" + from.toLatin1() + ">\r\n";
    QByteArrayList to;
    for (const QString& a : letter.to)
        to << checkedAddress(a.trimmed()).toLatin1();
    m += "To: " + to.join(",\r\n ") + "\r\n";
    m += "Subject: " + encodedWords(letter.subject) + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + domain.toLatin1()
        + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/html; charset=windows-1251\r\n";
    // base64 keeps the 8-bit text intact through servers without 8BITMIME
    // and lines of any length within the limits of SMTP.
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "\r\n";
    m += base64Lines(Cp1251::encode(withCrlf(letter.htmlBody), Cp1251::Unencodable::CharacterReference));
    return m;
}

namespace {

void checkServer(const SmtpServerSettings& s)
{
    if (s.host.trimmed().isEmpty())
        fail(QStringLiteral("Не указан сервер исходящей почты"));
    if (s.port < 1 || s.port > 65535)
        fail(QStringLiteral("Неверный порт сервера исходящей почты: %1").arg(s.port));
}

}   // namespace

void SmtpClient::send(const SmtpLetter& letter) const
{
    checkServer(settings_);
    const QStringList recipients = parseRecipients(letter.to.join(QLatin1Char(',')));
    if (recipients.isEmpty())
        fail(QStringLiteral("Не указан адрес получателя письма"));
    SmtpLetter checked = letter;
    checked.to = recipients;
    const QByteArray message = composeMessage(checked);
    const QByteArray from = checkedAddress(letter.fromAddress.trimmed()).toLatin1();
    const QByteArray mailFrom = "<" + from + ">";
    CurlSlist rcpt;
    for (const QString& r : recipients)
        rcpt.append("<" + r.toLatin1() + ">");
    Upload upload {&message};

    perform("SMTP letter", int(recipients.size()), [&](void* handle) {
        CURL* h = static_cast<CURL*>(handle);
        setopt(h, CURLOPT_MAIL_FROM, mailFrom.constData());
        setopt(h, CURLOPT_MAIL_RCPT, rcpt.get());
        setopt(h, CURLOPT_UPLOAD, 1L);
        setopt(h, CURLOPT_READFUNCTION, &readMessage);
        setopt(h, CURLOPT_READDATA, &upload);
    });
}

void SmtpClient::verify() const
{
    // libcurl's connect phase of SMTP is the greeting, STARTTLS with the
    // certificate check, the second EHLO and AUTH; the session ends there.
    perform("SMTP check", 0, [](void* handle) { setopt(static_cast<CURL*>(handle), CURLOPT_CONNECT_ONLY, 1L); });
}

void SmtpClient::perform(const char* kind, int recipients, const std::function<void(void*)>& task) const
{
    checkServer(settings_);

    QByteArray trusted;
    if (!settings_.caFile.isEmpty()) {
        const QByteArray extra = readFile(settings_.caFile);
        if (extra.isEmpty())
            fail(QStringLiteral("Не удаётся прочитать файл сертификатов «%1»").arg(settings_.caFile));
        trusted = extra;
    }

    CurlEasy handle = curlEasyNew();
    CURL* h = handle.get();

    if (!trusted.isEmpty()) {
        // The CA file adds to the system trust store rather than replacing
        // it: libcurl's own bundle goes into the same PEM blob.
        char* bundle = nullptr;
        if (curl_easy_getinfo(h, CURLINFO_CAINFO, &bundle) == CURLE_OK && bundle)
            trusted = readFile(QString::fromLocal8Bit(bundle)) + "\n" + trusted;
    }

    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    url.setHost(settings_.host.trimmed());
    url.setPort(settings_.port);
    url.setPath(QLatin1Char('/') + ehloName());
    const QByteArray urlText = url.toEncoded();
    const QByteArray user = settings_.user.toUtf8();
    const QByteArray password = settings_.password.toUtf8();
    const long timeout = settings_.timeoutSec > 0 ? settings_.timeoutSec : kDefaultTimeoutSec;

    char errorBuffer[CURL_ERROR_SIZE] = {};
    QByteArray lastReply;

    setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    setopt(h, CURLOPT_NOSIGNAL, 1L);
    setopt(h, CURLOPT_URL, urlText.constData());
    setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trusted.isEmpty()) {
        curl_blob blob {trusted.data(), size_t(trusted.size()), CURL_BLOB_COPY};
        setopt(h, CURLOPT_CAINFO_BLOB, &blob);
    }
    setopt(h, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    setopt(h, CURLOPT_USERNAME, user.constData());
    setopt(h, CURLOPT_PASSWORD, password.constData());
    setopt(h, CURLOPT_CONNECTTIMEOUT, timeout);
    setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    setopt(h, CURLOPT_TIMEOUT, timeout);
    setopt(h, CURLOPT_DEBUGFUNCTION, &watchReplies);
    setopt(h, CURLOPT_DEBUGDATA, &lastReply);
    setopt(h, CURLOPT_VERBOSE, 1L);
    task(h);

    const CURLcode rc = curl_easy_perform(h);
    TransferReport report;
    report.kind = kind;
    report.ok = rc == CURLE_OK;
    report.curlCode = rc;
    report.recipients = recipients;
    if (lastReply.size() >= 3 && (lastReply.at(0) == '4' || lastReply.at(0) == '5'))
        report.status = lastReply.left(3).toLong();
    curlByteCounts(h, report);
    reportTransfer(report);
    if (rc != CURLE_OK) {
        QString text = curlErrorText(rc, errorBuffer);
        // Only a refusal (4xx/5xx) explains a failure; a 2xx line is just the
        // last thing the server said before the client gave up.
        if (lastReply.size() >= 3 && (lastReply.at(0) == '4' || lastReply.at(0) == '5'))
            text += QStringLiteral(" (%1)").arg(QString::fromUtf8(lastReply));
        throw SmtpError(
            QStringLiteral("SMTP %1:%2: %3").arg(settings_.host).arg(settings_.port).arg(text).toUtf8().toStdString(),
            curlFailure(h, rc));
    }
}
