// The HTTP and FTP clients against the real stand-ins: what each request
// carries, what counts as success, and every failure the windows rely on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <thread>

#include "WorksServers.h"
#include "net/FtpClient.h"
#include "net/HttpClient.h"

using namespace workstest;

namespace {

// Short limits keep the failing cases quick: the slow-reply servers below are expected to trip the
// stall limit rather than be waited out. The CA file, when given, is what the client verifies the
// server against.
TransferSettings quick(const QString& ca = QString())
{
    TransferSettings s;
    s.connectTimeoutSec = 5;
    s.stallTimeoutSec = 2;
    s.caFile = ca;
    return s;
}

// A file part named after the local file, plus newNameFile, which is the name the server stores
// the upload under, as the stored(..., "MAT_5_2_77.pdf") checks show.
QList<MultipartField> uploadFields(const QString& path)
{
    return {MultipartField::file("attach", path, "application/x-rar-compressed", QFileInfo(path).fileName()),
        MultipartField::text("newNameFile", "MAT_5_2_77.pdf")};
}

}   // namespace

// The third argument of postMultipart is sent as the Referer. The server records each post's
// headers and parts as JSON, and this test reads them back part by part.
TEST(HttpClientTest, PostCarriesPartsInOrderWithTypesNamesAndBrowserHeaders)
{
    FileServer server({}, {}, false);
    const QString path = makeFile(server.scratch("Иванов Иван Иванович.pdf"), 1000);
    HttpClient http(quick());
    const QString url = server.base() + "hostUploadWork.php";
    http.postMultipart(url,
        {MultipartField::file("attach", path, "application/x-rar-compressed", "Иванов Иван Иванович.pdf"),
            MultipartField::text("newNameFile", "MAT_5_2_77.pdf"),
            MultipartField::text("NameCodeFile", "MAT_5_2_77.pdf"), MultipartField::text("userID", "77")},
        url);
    const QList<QJsonObject> posts = server.posts("hostUploadWork.php");
    ASSERT_EQ(posts.size(), 1);
    const QJsonObject headers = posts[0]["headers"].toObject();
    EXPECT_EQ(headers["User-Agent"].toString(), HttpClient::userAgent());
    EXPECT_EQ(headers["Accept"].toString(), HttpClient::acceptHeader());
    EXPECT_EQ(headers["Referer"].toString(), url);
    EXPECT_TRUE(headers["Content-Type"].toString().startsWith("multipart/form-data; boundary="));
    const QJsonArray parts = posts[0]["parts"].toArray();
    // Parts keep the order they were given in: the file first, then the three text fields.
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0]["name"].toString(), "attach");
    EXPECT_EQ(parts[0]["filename"].toString(), "Иванов Иван Иванович.pdf");
    EXPECT_EQ(parts[0]["content_type"].toString(), "application/x-rar-compressed");
    EXPECT_EQ(parts[0]["size"].toInt(), 1000);
    const char* names[] = {"newNameFile", "NameCodeFile", "userID"};
    const char* values[] = {"MAT_5_2_77.pdf", "MAT_5_2_77.pdf", "77"};
    // Text parts must arrive without a filename or content type, unlike the file part.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(parts[i]["name"].toString(), names[i - 1]);
        EXPECT_EQ(parts[i]["value"].toString(), values[i - 1]);
        EXPECT_TRUE(parts[i]["filename"].isNull());
        EXPECT_TRUE(parts[i]["content_type"].isNull());
    }
    // The server files the upload under newNameFile, not under the part's own filename.
    EXPECT_EQ(readAll(server.stored("untestedwork", "MAT_5_2_77.pdf")), readAll(path));
}

TEST(HttpClientTest, RedirectIsFollowedAndTheFileArrives)
{
    // redirectFirst makes the server answer the first post with a 307, so the client must send the
    // whole multipart body a second time.
    FileServer server(redirectFirst(), {}, false);
    const QString path = makeFile(server.scratch("w.pdf"), 70000);
    HttpClient http(quick());
    http.postMultipart(server.base() + "hostUploadCheckWork.php", uploadFields(path));
    EXPECT_EQ(readAll(server.stored("testedwork", "MAT_5_2_77.pdf")), readAll(path));
    EXPECT_EQ(server.posts("hostUploadCheckWork.php").size(), 2);   // the 307 and the one served
}

TEST(HttpClientTest, FailuresThrowWithTheClientsText)
{
    struct Case {
        const char* what;
        HttpFaults faults;
        bool closed;
        const char* textPart;
    };
    // An empty textPart matches any text, because contains("") is always true, so the slow and
    // closed cases only require a non-empty message. cancelled() must stay false because none of
    // these failures is a user's cancel.
    const Case cases[] = {
        {"status 500", replyStatus(500), false, "500"},
        {"slow reply", slowReply(6.0), false, ""},
        {"closed port", HttpFaults(), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileServer server(c.faults, {}, false);
        const QString path = makeFile(server.scratch("w.pdf"), 100);
        // The closed case aims the client at closedPort() instead of the running server, so the
        // connection itself fails.
        const QString base = c.closed ? QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()) : server.base();
        HttpClient http(quick());
        try {
            http.postMultipart(base + "hostUploadWork.php", uploadFields(path));
            ADD_FAILURE() << "no error";
        } catch (const HttpError& e) {
            EXPECT_FALSE(e.cancelled());
            EXPECT_FALSE(e.text().isEmpty());
            EXPECT_TRUE(e.text().contains(c.textPart)) << e.what();
        }
    }
}

TEST(HttpClientTest, DownloadWritesTheBodyAndLeavesNothingOnFailure)
{
    FileServer server(slowReply(6.0, "slow"), {}, false);
    const QByteArray body = QByteArray("%PDF-1.4 ") + QByteArray(300000, 'x');
    server.put("untestedwork", "АНГ_5_2_7 7#.pdf", body);
    server.put("untestedwork", "slow.pdf", body);
    HttpClient http(quick());
    QDir out(server.scratch("out"));
    out.mkpath(".");

    // fileUrl must escape the space and the '#' in this name; an unescaped '#' would begin a URL
    // fragment and cut the path short.
    http.download(HttpClient::fileUrl(server.base(), "untestedwork/", "АНГ_5_2_7 7#.pdf"), out.filePath("a.pdf"));
    EXPECT_EQ(readAll(out.filePath("a.pdf")), body);

    // A file already there stays as it was when the new download fails.
    QFile old(out.filePath("b.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    // missing.pdf was never put on the server, and slow.pdf is served slower than the stall limit.
    // Each failure must leave b.pdf with its old content and create no c.pdf, so only a.pdf and
    // b.pdf remain at the end.
    for (const char* name : {"missing.pdf", "slow.pdf"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(
            http.download(HttpClient::fileUrl(server.base(), "untestedwork/", name), out.filePath("b.pdf")), HttpError);
        EXPECT_EQ(readAll(out.filePath("b.pdf")), QByteArray("earlier"));
        EXPECT_THROW(
            http.download(HttpClient::fileUrl(server.base(), "untestedwork/", name), out.filePath("c.pdf")), HttpError);
    }
    EXPECT_EQ(out.entryList(QDir::Files | QDir::Hidden).size(), 2)
        << out.entryList(QDir::Files | QDir::Hidden).join(",").toStdString();
}

// The distinct client ports the server saw count the TCP connections. With closeAfter 3 the server
// drops the connection after the third reply, so downloads one to three share it and the fourth
// opens a second connection, giving two ports. With 1, each download needs its own connection,
// four in all. With 0, all four share one.
TEST(HttpClientTest, DownloadsOfOneThreadShareAConnectionAndGetPastItsClosing)
{
    // Each download a fresh client, as each job of the download window is;
    // the server may close the kept connection after any reply unannounced.
    const struct {
        int closeAfter;
        int connections;
    } cases[] = {{0, 1}, {1, 4}, {3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closeAfter);
        HttpFaults faults;
        faults.closeAfter = c.closeAfter;
        FileServer server(faults, {}, false);
        QDir out(server.scratch("out"));
        out.mkpath(".");
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("w%1.pdf").arg(i);
            // Each body differs in length and fill byte, so a reply handed to the wrong download
            // would fail the comparison.
            const QByteArray body = "%PDF-1.4 " + QByteArray(200000 + i, char('a' + i));
            server.put("untestedwork", name, body);
            HttpClient http(quick());
            http.download(HttpClient::fileUrl(server.base(), "untestedwork/", name), out.filePath(name));
            EXPECT_EQ(readAll(out.filePath(name)), body);
        }
        QSet<int> ports;
        for (const QJsonObject& r : server.requests())
            ports.insert(r["client_port"].toInt());
        EXPECT_EQ(ports.size(), c.connections);
        EXPECT_EQ(out.entryList(QDir::Files | QDir::Hidden).size(), 4);
    }
}

// The stall limit is raised to 60 s so that it cannot end the transfer; only the cancel flag, set
// from another thread after 300 ms, does. The error must report a cancel, and no partial file may
// remain.
TEST(HttpClientTest, CancelStopsARunningTransfer)
{
    FileServer server(slowReply(30.0), {}, false);
    server.put("untestedwork", "w.pdf", "x");
    TransferSettings s = quick();
    s.stallTimeoutSec = 60;
    HttpClient http(s);
    // This flag is atomic because the stopper thread writes it while the download reads it.
    std::atomic_bool cancel {false};
    http.setCancelFlag(&cancel);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    try {
        http.download(HttpClient::fileUrl(server.base(), "untestedwork/", "w.pdf"), server.scratch("w.pdf"));
        ADD_FAILURE() << "no error";
    } catch (const HttpError& e) {
        EXPECT_TRUE(e.cancelled());
    }
    // The thread is joined before the test returns so that it never outlives the flag it writes.
    stopper.join();
    EXPECT_FALSE(QFile::exists(server.scratch("w.pdf")));
}

// The server's certificate comes from its own CA. The client given that CA file downloads, and a
// client without it must refuse and leave no file behind.
TEST(HttpClientTest, HttpsIsVerifiedAgainstTheGivenCa)
{
    HttpFaults tls;
    tls.tls = true;
    FileServer server(tls, {}, false);
    server.put("untestedwork", "w.pdf", "secret work");
    HttpClient trusted(quick(server.caFile()));
    trusted.download(server.base() + "untestedwork/w.pdf", server.scratch("w.pdf"));
    EXPECT_EQ(readAll(server.scratch("w.pdf")), QByteArray("secret work"));

    HttpClient stranger(quick());
    EXPECT_THROW(stranger.download(server.base() + "untestedwork/w.pdf", server.scratch("x.pdf")), HttpError);
    EXPECT_FALSE(QFile::exists(server.scratch("x.pdf")));
}

// Names come back without the folder prefix, and an empty folder yields an empty list. A wrong
// password, a missing folder and a closed port each throw. The fifth FtpSettings value is the TLS
// switch, which is off here.
TEST(FtpClientTest, ListsBareNamesAndFailsOnWrongAccountMissingFolderAndClosedPort)
{
    FileServer server;
    server.put("untestedwork", "MAT_5_2_77.pdf", "a");
    server.put("untestedwork", "Иванов.pdf", "b");
    FtpSettings s {"127.0.0.1", server.ftpPort(), FileServer::ftpUser(), FileServer::ftpPassword(), false, quick()};
    QStringList names = FtpClient(s).listNames("untestedwork/");
    names.sort();
    EXPECT_EQ(names, (QStringList {"MAT_5_2_77.pdf", "Иванов.pdf"}));
    EXPECT_TRUE(FtpClient(s).listNames("testedwork/").isEmpty());

    FtpSettings wrong = s;
    wrong.password = "not-the-password";
    EXPECT_THROW(FtpClient(wrong).listNames("untestedwork/"), FtpError);
    EXPECT_THROW(FtpClient(s).listNames("nosuchfolder/"), FtpError);
    FtpSettings closed = s;
    closed.port = closedPort();
    EXPECT_THROW(FtpClient(closed).listNames("untestedwork/"), FtpError);
}

// Because this server requires TLS, listing works only with TLS on and the server's CA given.
// Clearing the CA file fails verification, and turning TLS off fails the login.
TEST(FtpClientTest, ExplicitTlsIsRequiredAndVerified)
{
    FtpOptions o;
    o.tls = true;
    FileServer server({}, o);
    server.put("testedwork", "PHY_6_2_9.pdf", "a");
    FtpSettings s {
        "127.0.0.1", server.ftpPort(), FileServer::ftpUser(), FileServer::ftpPassword(), true, quick(server.caFile())};
    EXPECT_EQ(FtpClient(s).listNames("testedwork/"), QStringList {"PHY_6_2_9.pdf"});
    FtpSettings unverified = s;
    unverified.transfer.caFile.clear();
    EXPECT_THROW(FtpClient(unverified).listNames("testedwork/"), FtpError);
    FtpSettings plain = s;
    plain.tls = false;   // the server refuses to log in without TLS
    EXPECT_THROW(FtpClient(plain).listNames("testedwork/"), FtpError);
}
