/*
 * Runs SmtpClient against local SMTP test servers and checks what actually arrives, read back as
 * JSON through readLetter. The delivery tests share one SmtpTestServer started for the whole suite
 * and held in the static server_, with settings() and letter() giving every test the same login,
 * CA file and default letter. Because that server keeps letters across tests and each test expects
 * exactly one file per recipient, every test sends to an address no other test uses. The refusal
 * tests start their own server per case, apply one change to otherwise valid settings or letter,
 * and require an SmtpError with an expected fragment and an empty mailbox.
 */
#include "net/SmtpClient.h"
#include "tests/net/SmtpTestServer.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <functional>
#include <memory>

using smtptest::readLetter;
using smtptest::SmtpTestServer;
using smtptest::str;

namespace {

class SmtpClientTest : public ::testing::Test {
protected:
    // Started before the first test of the suite, so every TEST_F here talks to the same server
    // and sees letters left by earlier tests.
    static void SetUpTestSuite() { server_ = std::make_unique<SmtpTestServer>(); }
    // Destroys the shared server after the last test of the suite.
    static void TearDownTestSuite() { server_.reset(); }

    // Valid settings for the shared server: its own login and password, and its certificate file
    // as the CA, so the TLS check succeeds; the refusal cases below break one of these at a time.
    static SmtpServerSettings settings()
    {
        SmtpServerSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server_->port();
        s.user = server_->user();
        s.password = server_->password();
        s.caFile = server_->certFile();
        // A generous limit, so a slow machine does not turn a delivery test into a timeout.
        s.timeoutSec = 20;
        return s;
    }

    // A letter whose sender is the server's login user; tests override the subject, sender name or
    // body where they need something else.
    static SmtpLetter letter(const QStringList& to)
    {
        SmtpLetter l;
        l.fromAddress = server_->user();
        l.fromName = QStringLiteral("Образовательный центр \"Тавелин\"");
        l.to = to;
        l.subject = QStringLiteral("Изменение пароля");
        l.htmlBody = QStringLiteral("<P>Привет</P>");
        return l;
    }

    // Shared by all SmtpClientTest tests; empty outside the suite's lifetime.
    static std::unique_ptr<SmtpTestServer> server_;
};

// Out-of-class definition that the static member needs.
std::unique_ptr<SmtpTestServer> SmtpClientTest::server_;

TEST_F(SmtpClientTest, DeliversCyrillicHtmlLetterOverTlsWithLogin)
{
    SmtpLetter l = letter({QStringLiteral("coordinator@area.test")});
    // Longer than one encoded word, so the subject is split and folded.
    l.subject = QStringLiteral("Восстановление пароля муниципального координатора олимпиады — Тавелин");
    l.htmlBody = QStringLiteral("<P align=\"center\"><B>Ваш пароль:</B></P>\n"
                                "<p>Ёлка, щука, «кавычки» — тире, € и №</p>\r\n<p>конец</p>");

    // A temporary client sends the letter; a failure would surface as a thrown SmtpError and fail
    // the test.
    SmtpClient(settings()).send(l);

    // Only letters delivered to this address count, and none earlier in the suite used it, so
    // exactly one is expected.
    const QStringList files = server_->letters(QStringLiteral("coordinator@area.test"));
    ASSERT_EQ(files.size(), 1);
    const QJsonObject got = readLetter(files.first());
    EXPECT_EQ(str(got["subject"]), str(l.subject));
    EXPECT_EQ(str(got["from_name"]), str(l.fromName));
    EXPECT_EQ(str(got["from_address"]), str(server_->user()));
    // The body and subject here fit in windows-1251, so the client declares that charset rather
    // than UTF-8.
    EXPECT_EQ(str(got["content_type_header"]), str(QStringLiteral("text/html; charset=windows-1251")));
    EXPECT_EQ(str(got["charset"]), str(QStringLiteral("windows-1251")));
    // The body's line breaks travel as CRLF; a reader may give them back as LF.
    QString body = got["body"].toString();
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    EXPECT_EQ(str(body),
        str(QStringLiteral("<P align=\"center\"><B>Ваш пароль:</B></P>\n"
                           "<p>Ёлка, щука, «кавычки» — тире, € и №</p>\n<p>конец</p>")));
    EXPECT_TRUE(got["date_parsed"].toBool());
    // On failure the defects array is printed, naming what the server found wrong with the
    // letter's structure.
    EXPECT_TRUE(got["defects"].toArray().isEmpty()) << QJsonDocument(got["defects"].toArray()).toJson().toStdString();
    // The server notes how the letter came: ESMTPSA is TLS plus login.
    const QString received = got["received"].toString();
    // Either TLS version is accepted, as the negotiated one depends on the libraries at both ends.
    EXPECT_TRUE(received.contains(QLatin1String("with ESMTPSA (AUTH LOGIN, TLS TLSv1.2"))
        || received.contains(QLatin1String("with ESMTPSA (AUTH LOGIN, TLS TLSv1.3")))
        << received.toStdString();
}

TEST_F(SmtpClientTest, CharactersOutsideWindows1251StayReadable)
{
    SmtpLetter l = letter({QStringLiteral("refs@area.test")});
    l.subject = QStringLiteral("Пароль ✓ 中");
    l.fromName = QStringLiteral("Центр ✓");
    l.htmlBody = QStringLiteral("<p>Пароль 中 ✓ 😀</p>");

    // Subject and sender name round-trip exactly, but the body's characters outside windows-1251
    // arrive as decimal character references, which the body and text views of the letter show
    // differently.
    SmtpClient(settings()).send(l);

    const QStringList files = server_->letters(QStringLiteral("refs@area.test"));
    ASSERT_EQ(files.size(), 1);
    const QJsonObject got = readLetter(files.first());
    EXPECT_EQ(str(got["subject"]), str(l.subject));
    EXPECT_EQ(str(got["from_name"]), str(l.fromName));
    EXPECT_EQ(str(got["body"].toString().trimmed()), "<p>Пароль &#20013; &#10003; &#128512;</p>");
    // The text view renders those references back into the original characters, so a reader still
    // sees them.
    EXPECT_EQ(str(got["text"].toString().trimmed()), "Пароль 中 ✓ 😀");
}

TEST_F(SmtpClientTest, CommaSeparatedRecipientsEachReceiveTheLetter)
{
    // Blanks around addresses are trimmed and empty items between or after commas are dropped,
    // leaving two addresses.
    const QStringList to = SmtpClient::parseRecipients(QStringLiteral("  first@area.test , ,second@school.test,"));
    ASSERT_EQ(str(to.join(QLatin1Char('|'))), "first@area.test|second@school.test");

    SmtpClient(settings()).send(letter(to));

    for (const QString& who : to) {
        const QStringList files = server_->letters(who);
        ASSERT_EQ(files.size(), 1) << who.toStdString();
        const QJsonObject got = readLetter(files.first());
        EXPECT_EQ(str(got["delivered_to"]), str(who));
        // Each copy's To header lists both recipients in the order given.
        EXPECT_EQ(got["to"].toArray(), QJsonArray::fromStringList(to));
    }
}

// Each row is either a valid list with its expected parsed form or a list that must throw
// SmtpError.
TEST(SmtpRecipients, ParsesCheckedAddresses)
{
    struct Case {
        const char* list;
        QStringList expected;   // empty with bad = true: must be refused
        bool bad;
    };
    // Accepted: empty input and bare separators give an empty list; the domain is lowercased and
    // an internationalised domain is converted to ASCII form, while the local part keeps its case.
    // Refused: semicolons, spaces, CR/LF that could smuggle another SMTP command, non-ASCII local
    // parts, an empty local part, doubled dots and the display-name form.
    const Case cases[] = {
        {"", {}, false},
        {" , ,", {}, false},
        {"One.Two+x@Area-1.test", {QStringLiteral("One.Two+x@area-1.test")}, false},
        {"a@пример.рф", {QStringLiteral("a@xn--e1afmkfd.xn--p1ai")}, false},
        {"a@x.test; b@y.test", {}, true},
        {"a b@x.test", {}, true},
        {"a@x.test\r\nRCPT TO:<c@y.test>", {}, true},
        {"иван@x.test", {}, true},
        {"a@x.test, @y.test", {}, true},
        {"a@x..test", {}, true},
        {"Иван <a@x.test>", {}, true},
    };
    for (const Case& c : cases) {
        const QString list = QString::fromUtf8(c.list);
        // A refused list must throw, not return a partial list.
        if (c.bad) {
            EXPECT_THROW(SmtpClient::parseRecipients(list), SmtpError) << c.list;
        } else {
            EXPECT_EQ(
                str(SmtpClient::parseRecipients(list).join(QLatin1Char('|'))), str(c.expected.join(QLatin1Char('|'))));
        }
    }
}

// A peer that accepts the connection and then says nothing.
class SilentServer {
public:
    // Starts a Python child that binds port 0 so the system picks a free port, prints that port
    // and a ready line for startAndReadPort to read, accepts one connection and then sleeps for
    // 120 seconds without sending a greeting.
    SilentServer()
    {
        port_ = smtptest::startAndReadPort(process_, smtptest::python(),
            {QStringLiteral("-c"),
                QStringLiteral("import socket, time\n"
                               "s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen(4)\n"
                               "print('port', s.getsockname()[1]); print('ready', flush=True)\n"
                               "c = s.accept()\n"
                               "time.sleep(120)\n")});
    }
    // Stops the child so the port and the held connection are released when the test ends.
    ~SilentServer() { smtptest::stop(process_); }
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

// One refusal case: how the server is started, what to change before sending, and a fragment the
// error text must hold.
struct Refusal {
    const char* name;
    bool starttls;   // what the SMTP server offers
    bool silent;   // a peer that never answers instead
    // Applied after the valid defaults are built, so each case breaks exactly one thing.
    std::function<void(SmtpServerSettings&, SmtpLetter&, const SmtpTestServer&)> change;
    const char* expected;   // part of the error text
};

class SmtpRefusalTest : public ::testing::TestWithParam<Refusal> { };

// Each case gets a fresh server, so its mailbox holds only what this case might have delivered.
TEST_P(SmtpRefusalTest, ThrowsAndDeliversNothing)
{
    const Refusal& r = GetParam();
    SmtpTestServer server(SmtpTestServer::Options {r.starttls});
    // Only the silent case starts the extra peer; otherwise the pointer stays empty.
    std::unique_ptr<SilentServer> silent;
    if (r.silent)
        silent = std::make_unique<SilentServer>();

    SmtpServerSettings s;
    s.host = QStringLiteral("127.0.0.1");
    // In the silent case the client is aimed at the silent peer while still using the real
    // server's credentials and certificate.
    s.port = silent ? silent->port() : server.port();
    s.user = server.user();
    s.password = server.password();
    s.caFile = server.certFile();
    s.timeoutSec = 20;
    SmtpLetter l;
    l.fromAddress = server.user();
    l.fromName = QStringLiteral("Центр");
    l.to = {QStringLiteral("someone@area.test")};
    l.subject = QStringLiteral("Тема");
    l.htmlBody = QStringLiteral("<p>Текст</p>");
    // The case's change comes last and can overwrite any field set above.
    r.change(s, l, server);

    try {
        SmtpClient(s).send(l);
        ADD_FAILURE() << "the letter was sent";
    } catch (const SmtpError& e) {
        // The expected fragment is matched case-insensitively as a substring of the error text.
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(r.expected), Qt::CaseInsensitive)) << e.what();
    }
    // Nothing may reach the server even when the failure comes late, for example after a valid
    // first recipient.
    EXPECT_TRUE(server.letters().isEmpty());
}

// The last lambda names each instance after its case, so failures read as
// Smtp/SmtpRefusalTest.ThrowsAndDeliversNothing/WrongPassword and so on.
INSTANTIATE_TEST_SUITE_P(Smtp, SmtpRefusalTest,
    ::testing::Values(
        // Such a server has no certificate; the client must stop before it would need one.
        Refusal {"NoStarttls", false, false,
            [](SmtpServerSettings& s, SmtpLetter&, const SmtpTestServer&) { s.caFile.clear(); }, "STARTTLS"},
        Refusal {"WrongPassword", true, false,
            [](SmtpServerSettings& s, SmtpLetter&, const SmtpTestServer&) { s.password += QLatin1Char('x'); }, "535"},
        Refusal {"UntrustedCertificate", true, false,
            [](SmtpServerSettings& s, SmtpLetter&, const SmtpTestServer&) { s.caFile.clear(); }, "certificate"},
        Refusal {"OtherCaFile", true, false,
            [](SmtpServerSettings& s, SmtpLetter&, const SmtpTestServer& server) {
                // A second server's certificate: valid PEM, but not the signer.
                const SmtpTestServer other;
                // The other server's certificate is copied into this server's scratch area and
                // given to the client as its CA file.
                const QString copy = server.scratch(QStringLiteral("other-ca.pem"));
                ASSERT_TRUE(QFile::copy(other.certFile(), copy));
                s.caFile = copy;
            },
            "certificate"},
        Refusal {"MissingCaFile", true, false,
            [](SmtpServerSettings& s, SmtpLetter&, const SmtpTestServer& server) {
                // A path that is never created; the error has to name the file that could not be
                // read.
                s.caFile = server.scratch(QStringLiteral("absent.pem"));
            },
            "absent.pem"},
        Refusal {"NoRecipient", true, false,
            [](SmtpServerSettings&, SmtpLetter& l, const SmtpTestServer&) { l.to = {QStringLiteral(" ")}; },
            "получателя"},
        Refusal {"BadRecipient", true, false,
            [](SmtpServerSettings&, SmtpLetter& l, const SmtpTestServer&) {
                // One valid and one malformed address: the malformed one must be named and the
                // valid one must not get the letter either.
                l.to = {QStringLiteral("someone@area.test"), QStringLiteral("nobody")};
            },
            "nobody"},
        Refusal {"SilentServerTimesOut", true, true,
            [](SmtpServerSettings& s, SmtpLetter&, const SmtpTestServer&) { s.timeoutSec = 1; }, "timed out"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}   // namespace
