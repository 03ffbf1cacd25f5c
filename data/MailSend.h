#pragma once

// The program's notification letters: the mail account from the settings,
// the one sending operation and the common frame of the password letters.

#include <QString>

// The centre's sending account, read from the [mail] section of the
// settings file; nothing of it is built into the program.
struct MailAccount {
    QString host;
    int port = 587;
    QString user;
    QString password;
    QString fromName;   // sender display name when a caller gives none
    QString fromAddress;   // empty: the account's user name is the address
    QString caFile;   // extra trusted CA certificate(s); empty: system store only
    int timeoutSec = 30;
};

// Sends one HTML letter over its own connection: subject, sender display
// name, HTML body and the recipients as one comma-separated text.  Returns
// true once the server has accepted the letter; every failure (connection,
// TLS, login, a refused or malformed recipient, time-out) throws SmtpError
// with the mail client's text, and nothing is retried.
bool MailSend(const MailAccount& account, const QString& subject, const QString& subjectName, const QString& body,
    const QString& AdressTo);

// Frame of the password letters.
extern const QString kNewPasswordTitle;   // "Ваш новый пароль:"
extern const QString kRestoredPasswordTitle;   // "Ваш пароль:"
extern const QString kPasswordLetterSender;   // the sender display name of both letters

// The HTML body of a password letter: the title, the password in large bold
// type, and the two closing notes.  The password is HTML-escaped so that the
// reader sees exactly the characters that were set.
QString passwordLetterBody(const QString& title, const QString& password);
