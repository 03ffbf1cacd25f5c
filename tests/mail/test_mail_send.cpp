/*
 * Sends letters through MailSend to a local SMTP test server shared by the whole suite, then reads
 * back what the server stored for each recipient and checks its subject, sender, charset header
 * and HTML body. The server is created once in SetUpTestSuite and destroyed in TearDownTestSuite.
 * account() builds a fresh MailAccount pointing at it on every call, so a test may change its own
 * copy freely. Letters pile up on the shared server across tests, so each test sends to addresses
 * no other test uses, and each check expects exactly one stored file per address.
 */
#include "data/MailSend.h"
#include "net/SmtpClient.h"
#include "tests/net/SmtpTestServer.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <memory>

using smtptest::readLetter;
using smtptest::SmtpTestServer;

namespace {

class MailSendTest : public ::testing::Test {
protected:
    // One server lives for the whole suite, so letters from earlier tests stay on it. Every
    // assertion of exactly one letter relies on the recipient address being unique to its test.
    static void SetUpTestSuite() { server_ = std::make_unique<SmtpTestServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

    // Returns a new account on each call, so a test that replaces the password or the sender
    // changes only its own copy. The CA file is the server's own certificate file, and the timeout
    // bounds each send at 20 seconds.
    static MailAccount account()
    {
        MailAccount a;
        a.host = QStringLiteral("127.0.0.1");
        a.port = server_->port();
        a.user = server_->user();
        a.password = server_->password();
        a.caFile = server_->certFile();
        a.timeoutSec = 20;
        return a;
    }

    static std::unique_ptr<SmtpTestServer> server_;
};

// A static data member that is not inline needs this definition outside the class. It stays empty
// until SetUpTestSuite runs.
std::unique_ptr<SmtpTestServer> MailSendTest::server_;

// The fixed trailer that every expected password-letter body ends with. It is compared character
// for character, including the mixed-case tags.
const char* const kClosingNotes =
    "<p align=\"center\"><Font color=\"blue\">Это письмо создано автоматически. Не отвечайте на него.</font></p>"
    "<p align=\"center\"><Font color=\"blue\">Если это письмо адресовано не Вам, удалите его.</font></p>";

TEST_F(MailSendTest, PasswordLettersArriveWithTheirFrame)
{
    // password is the plain text the reader must see in the text rendering. htmlPassword is the
    // form the body must contain, so the two differ only when the password holds markup
    // characters.
    struct Case {
        const char* recipient;
        const char* subject;
        QString title;
        const char* password;
        const char* htmlPassword;   // as it stands in the HTML source
        const char* heading;   // the title as the frame writes it
    };
    // In the third case every markup character is escaped, including the double quote: the body
    // must carry a&lt;b&gt;&amp;c &quot;d&quot;.
    const Case cases[] = {
        {"new@area.test", "Изменение пароля", kNewPasswordTitle, "Qw3rtY7uIoP", "Qw3rtY7uIoP", "Ваш новый пароль:"},
        {"restored@area.test", "Восстановление пароля", kRestoredPasswordTitle, "KXBDMQAT", "KXBDMQAT", "Ваш пароль:"},
        // Typed passwords may hold markup characters; the reader must see them as typed.
        {"markup@area.test", "Изменение пароля", kNewPasswordTitle, "a<b>&c \"d\"", "a&lt;b&gt;&amp;c &quot;d&quot;",
            "Ваш новый пароль:"},
    };
    for (const Case& c : cases) {
        // Labels any failure inside this iteration with the recipient, so the failing case can be
        // identified.
        SCOPED_TRACE(c.recipient);
        const QString password = QString::fromUtf8(c.password);
        EXPECT_TRUE(MailSend(account(), QString::fromUtf8(c.subject), kPasswordLetterSender,
            passwordLetterBody(c.title, password), QString::fromUtf8(c.recipient)));

        // letters() lists the files stored for one address. The ASSERT ends the whole test if the
        // count is not one, because first() needs a non-empty list.
        const QStringList files = server_->letters(QString::fromUtf8(c.recipient));
        ASSERT_EQ(files.size(), 1);
        const QJsonObject got = readLetter(files.first());
        EXPECT_EQ(got["subject"].toString(), QString::fromUtf8(c.subject));
        EXPECT_EQ(got["from_name"].toString(), QStringLiteral("Образовательный центр \"Тавелин\""));
        EXPECT_EQ(got["from_address"].toString(), server_->user());
        // The password letter is expected to go out declared as windows-1251 HTML rather than
        // UTF-8.
        EXPECT_EQ(got["content_type_header"].toString(), QStringLiteral("text/html; charset=windows-1251"));
        // trimmed() lets line breaks around the body differ. Everything else must match exactly:
        // heading, password in its escaped form, then the closing notes.
        EXPECT_EQ(got["body"].toString().trimmed(),
            QStringLiteral("<P align=\"center\"><B>") + QString::fromUtf8(c.heading)
                + QStringLiteral("</B></P><P align=\"center\"><B><font size=\"+2\">")
                + QString::fromUtf8(c.htmlPassword) + QStringLiteral("</font></B></P>")
                + QString::fromUtf8(kClosingNotes));
        // The heading must be followed directly by the unescaped password. For example, "Ваш
        // пароль:" is followed by KXBDMQAT with nothing between them.
        EXPECT_TRUE(got["text"].toString().contains(QString::fromUtf8(c.heading) + password))
            << got["text"].toString().toStdString();
    }
}

// Two sends: the first sets its own sender address and gives no display name, and goes to two
// recipients in one comma-separated string. The second falls back to the account's mailbox.
TEST_F(MailSendTest, SendsToEveryAddressFromTheAccountMailbox)
{
    MailAccount a = account();
    a.fromAddress = QStringLiteral("noreply@olymp.test");
    // The empty fourth argument is the caller's display name. The checks below expect from_name to
    // stay empty here, even though fromAddress is set.
    EXPECT_TRUE(MailSend(a, QStringLiteral("Тема"), QString(), QStringLiteral("<p>x</p>"),
        QStringLiteral("one@school.test, two@school.test")));
    // Clearing fromAddress makes the account's mailbox, which is the server user, the sender
    // again. fromName supplies the display name.
    a.fromAddress.clear();
    a.fromName = QStringLiteral("Центр");
    EXPECT_TRUE(MailSend(
        a, QStringLiteral("Тема"), QString(), QStringLiteral("<p>y</p>"), QStringLiteral("three@school.test")));

    for (const char* who : {"one@school.test", "two@school.test"}) {
        const QStringList files = server_->letters(QString::fromUtf8(who));
        ASSERT_EQ(files.size(), 1) << who;
        const QJsonObject got = readLetter(files.first());
        EXPECT_EQ(got["from_address"].toString(), QStringLiteral("noreply@olymp.test"));
        EXPECT_EQ(got["from_name"].toString(), QString());
        // Both addresses go into one letter, so each recipient's stored copy lists two addresses
        // in "to".
        EXPECT_EQ(got["to"].toArray().size(), 2);
    }
    // Without an own sender address the letter comes from the account's mailbox,
    // under the account's display name when the caller gives none.
    const QStringList files = server_->letters(QStringLiteral("three@school.test"));
    ASSERT_EQ(files.size(), 1);
    const QJsonObject got = readLetter(files.first());
    EXPECT_EQ(got["from_address"].toString(), server_->user());
    EXPECT_EQ(got["from_name"].toString(), QStringLiteral("Центр"));
}

// A wrong password must make MailSend throw SmtpError rather than return a value. The return value
// is ignored here.
TEST_F(MailSendTest, RejectedLoginThrowsTheClientsText)
{
    MailAccount a = account();
    a.password = QStringLiteral("not-the-password");
    try {
        MailSend(a, QStringLiteral("Изменение пароля"), kPasswordLetterSender,
            passwordLetterBody(kNewPasswordTitle, QStringLiteral("x")), QStringLiteral("denied@area.test"));
        // This line is reached only if MailSend returned normally, which counts as a failure.
        ADD_FAILURE() << "the letter was sent";
    } catch (const SmtpError& e) {
        // The exception's text() carries the server's rejection. The test server's wording
        // contains "Login denied".
        EXPECT_TRUE(e.text().contains(QLatin1String("Login denied"))) << e.what();
    }
    // A refused login must leave nothing stored for the recipient.
    EXPECT_TRUE(server_->letters(QStringLiteral("denied@area.test")).isEmpty());
}

}   // namespace
