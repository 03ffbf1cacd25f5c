/*
 * Sends the program's HTML letters through SmtpClient and builds the body of password letters.
 * MailSend copies the account into the server settings, picks the sender's address and name,
 * parses the recipients and sends in a single call. passwordLetterBody wraps a title and an
 * escaped password in fixed, centred HTML.
 */
#include "data/MailSend.h"

#include "net/SmtpClient.h"

const QString kNewPasswordTitle = QStringLiteral("Ваш новый пароль:");
const QString kRestoredPasswordTitle = QStringLiteral("Ваш пароль:");
const QString kPasswordLetterSender = QStringLiteral("Образовательный центр \"Тавелин\"");

bool MailSend(const MailAccount& account, const QString& subject, const QString& subjectName, const QString& body,
    const QString& AdressTo)
{
    SmtpServerSettings server;
    server.host = account.host;
    server.port = account.port;
    server.user = account.user;
    server.password = account.password;
    server.caFile = account.caFile;
    server.timeoutSec = account.timeoutSec;

    SmtpLetter letter;
    // A blank or whitespace-only fromAddress falls back to the login user name.
    letter.fromAddress = account.fromAddress.trimmed().isEmpty() ? account.user : account.fromAddress;
    // A display name given by the caller wins over the account's, unless it is blank.
    letter.fromName = subjectName.trimmed().isEmpty() ? account.fromName : subjectName;
    letter.to = SmtpClient::parseRecipients(AdressTo);
    letter.subject = subject;
    letter.htmlBody = body;

    SmtpClient(server).send(letter);
    return true;
}

QString passwordLetterBody(const QString& title, const QString& password)
{
    // The title is inserted as given, without escaping, while the password is escaped.
    return QStringLiteral("<P align=\"center\"><B>") + title
        + QStringLiteral("</B></P><P align=\"center\"><B><font size=\"+2\">") + password.toHtmlEscaped()
        + QStringLiteral("</font></B></P>")
        + QStringLiteral(
            "<p align=\"center\"><Font color=\"blue\">Это письмо создано автоматически. Не отвечайте на него.</font></p>")
        + QStringLiteral(
            "<p align=\"center\"><Font color=\"blue\">Если это письмо адресовано не Вам, удалите его.</font></p>");
}
