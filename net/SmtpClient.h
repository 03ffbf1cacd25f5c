#pragma once

// Sends one HTML letter per connection through an SMTP submission server.
//
// The connection must switch to TLS with STARTTLS (a server that does not
// offer it is refused, the letter is never sent in clear), TLS 1.2 or newer,
// with the server certificate verified against the system trust store plus an
// optional CA file; the account logs in with AUTH LOGIN.  The body is sent in
// windows-1251 as the letters' readers expect.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

#include "net/CurlFailure.h"

struct SmtpServerSettings {
    QString host;
    int port = 587;
    QString user;
    QString password;
    QString caFile;   // extra trusted CA certificate(s), PEM; empty: system store only
    int timeoutSec = 30;   // for the whole letter; 0 or less means the default
};

struct SmtpLetter {
    QString fromAddress;
    QString fromName;   // display name of the sender, may be empty
    QStringList to;   // bare addresses, see SmtpClient::parseRecipients
    QString subject;
    QString htmlBody;
};

// Every failure of a letter: bad input, refused connection, TLS or
// certificate failure, rejected login or recipient, time-out.  what() is
// UTF-8 text for the user (libcurl's own words for transfer failures).
class SmtpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    SmtpError(const std::string& text, const CurlFailure& failure) : std::runtime_error(text), failure_(failure) { }
    QString text() const { return QString::fromUtf8(what()); }
    // libcurl's codes; code 0 for a failure found before connecting.
    const CurlFailure& failure() const { return failure_; }

private:
    CurlFailure failure_;
};

class SmtpClient {
public:
    explicit SmtpClient(SmtpServerSettings settings);

    // Connects, greets, starts TLS, logs in, sends the letter, disconnects.
    // Returns only when the server accepted the letter; throws SmtpError.
    void send(const SmtpLetter& letter) const;

    // Connects, greets, starts TLS and logs in exactly as send() does, then
    // says goodbye: no letter is sent.  Returns when the server accepted the
    // login; throws SmtpError.
    void verify() const;

    // Addresses from a comma-separated list: blanks trimmed, empty items
    // skipped, each checked (and an internationalised domain converted to
    // its ASCII form).  Throws SmtpError on a malformed address.
    static QStringList parseRecipients(const QString& list);

    // The complete message (headers and base64 body, CRLF line ends) as it is
    // handed to the server.
    static QByteArray composeMessage(const SmtpLetter& letter);

private:
    // One session with the server: every step up to and including the
    // login; task adds what the session does after it (its CURL handle);
    // kind and recipients are what the support log says of it.
    void perform(const char* kind, int recipients, const std::function<void(void*)>& task) const;

    SmtpServerSettings settings_;
};
