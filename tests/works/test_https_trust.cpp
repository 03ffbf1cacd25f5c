// What an https file server is trusted with: a redirect is followed only to
// https on the same host (an upload's body is never re-sent to anyone else,
// a download never comes from elsewhere), and the profile's CA file is
// trusted besides the system's store, not instead of it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>

#include "WorksServers.h"
#include "net/FtpClient.h"
#include "net/HttpClient.h"

using namespace workstest;

namespace {

TransferSettings quick(const QString& ca)
{
    TransferSettings s;
    s.connectTimeoutSec = 5;
    s.stallTimeoutSec = 5;
    s.caFile = ca;
    return s;
}

HttpFaults tlsServer(const QString& redirectTo = QString(), bool redirectSelf = false)
{
    HttpFaults f;
    f.tls = true;
    f.redirectTo = redirectTo;
    f.redirect = redirectSelf;
    return f;
}

const QByteArray kWork = QByteArray("%PDF-1.4 work ") + QByteArray(5000, 'w');

// Sets SSL_CERT_FILE, the system's store as every OpenSSL program finds it,
// for one test and puts the earlier value back.
class SystemStore {
public:
    explicit SystemStore(const QString& file) : m_had(qEnvironmentVariableIsSet("SSL_CERT_FILE"))
    {
        m_old = qgetenv("SSL_CERT_FILE");
        qputenv("SSL_CERT_FILE", QFile::encodeName(file));
    }
    ~SystemStore()
    {
        if (m_had)
            qputenv("SSL_CERT_FILE", m_old);
        else
            qunsetenv("SSL_CERT_FILE");
    }

private:
    bool m_had;
    QByteArray m_old;
};

}   // namespace

TEST(HttpsTrustTest, ARedirectLeavingHttpsOrTheHostIsRefusedAndNothingReachesTheOtherServer)
{
    FileServer plain({}, {}, false);
    FileServer otherTls(tlsServer(), {}, false);
    struct Case {
        const char* what;
        QString target;
        const FileServer* reached;
    };
    const Case cases[] = {
        {"to plain http", plain.base(), &plain},
        {"to another host name", QStringLiteral("https://localhost:%1/").arg(otherTls.httpPort()), &otherTls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileServer server(tlsServer(c.target), {}, false);
        server.put("untestedwork", "w.pdf", kWork);
        c.reached->put("untestedwork", "w.pdf", kWork);
        const QString path = makeFile(server.scratch("upload.pdf"), 70000);
        HttpClient http(quick(server.caFile()));
        try {
            http.postMultipart(server.base() + "hostUploadWork.php",
                {MultipartField::file("attach", path, "application/x-rar-compressed", "upload.pdf"),
                    MultipartField::text("newNameFile", "MAT_5_2_77.pdf")});
            ADD_FAILURE() << "the upload was sent on";
        } catch (const HttpError& e) {
            EXPECT_TRUE(e.text().contains("перенаправил")) << e.what();
            EXPECT_TRUE(e.text().contains(QUrl(c.target).host())) << e.what();
        }
        try {
            http.download(server.base() + "untestedwork/w.pdf", server.scratch("w.pdf"));
            ADD_FAILURE() << "the download was fetched elsewhere";
        } catch (const HttpError& e) {
            EXPECT_TRUE(e.text().contains("только на https-адрес того же сервера")) << e.what();
        }
        EXPECT_FALSE(QFile::exists(server.scratch("w.pdf")));
        EXPECT_TRUE(c.reached->requests().isEmpty());
        EXPECT_FALSE(QFile::exists(c.reached->stored("untestedwork", "MAT_5_2_77.pdf")));
    }
}

TEST(HttpsTrustTest, ARedirectToHttpsOnTheSameHostIsFollowed)
{
    FileServer server(tlsServer(QString(), true), {}, false);
    server.put("untestedwork", "w.pdf", kWork);
    const QString path = makeFile(server.scratch("upload.pdf"), 70000);
    HttpClient http(quick(server.caFile()));
    http.postMultipart(server.base() + "hostUploadCheckWork.php",
        {MultipartField::file("attach", path, "application/x-rar-compressed", "upload.pdf"),
            MultipartField::text("newNameFile", "MAT_5_2_77.pdf")});
    EXPECT_EQ(readAll(server.stored("testedwork", "MAT_5_2_77.pdf")), readAll(path));
    EXPECT_EQ(server.posts("hostUploadCheckWork.php").size(), 2);   // the 307 and the one served
    http.download(server.base() + "untestedwork/w.pdf", server.scratch("w.pdf"));
    EXPECT_EQ(readAll(server.scratch("w.pdf")), kWork);
}

TEST(HttpsTrustTest, TheCaFileIsTrustedBesidesTheSystemStore)
{
    // Two servers, each with a certificate of its own: one stands for a
    // server the system trusts, the other for the centre's private CA.
    FtpOptions ftpTls;
    ftpTls.tls = true;
    FileServer system(tlsServer(), ftpTls);
    FileServer privateCa(tlsServer(), ftpTls);
    system.put("untestedwork", "w.pdf", kWork);
    privateCa.put("untestedwork", "w.pdf", kWork);
    SystemStore store(system.caFile());

    const auto fetches = [](const FileServer& s, const QString& ca) {
        try {
            HttpClient(quick(ca)).download(s.base() + "untestedwork/w.pdf", s.scratch("got.pdf"));
            return readAll(s.scratch("got.pdf")) == kWork;
        } catch (const HttpError&) {
            return false;
        }
    };
    const auto lists = [](const FileServer& s, const QString& ca) {
        FtpSettings f {"127.0.0.1", s.ftpPort(), FileServer::ftpUser(), FileServer::ftpPassword(), true, quick(ca)};
        try {
            return FtpClient(f).listNames("untestedwork/") == QStringList {"w.pdf"};
        } catch (const FtpError&) {
            return false;
        }
    };
    EXPECT_TRUE(fetches(system, QString()));
    EXPECT_FALSE(fetches(privateCa, QString()));
    EXPECT_TRUE(fetches(system, privateCa.caFile()));
    EXPECT_TRUE(fetches(privateCa, privateCa.caFile()));
    EXPECT_TRUE(lists(system, privateCa.caFile()));
    EXPECT_TRUE(lists(privateCa, privateCa.caFile()));

    // A CA file that cannot be read is an error of its own, not a quiet fall-back.
    try {
        HttpClient(quick(system.scratch("absent.pem")))
            .download(system.base() + "untestedwork/w.pdf", system.scratch("x.pdf"));
        ADD_FAILURE() << "no error";
    } catch (const HttpError& e) {
        EXPECT_TRUE(e.text().contains("absent.pem")) << e.what();
    }
}
