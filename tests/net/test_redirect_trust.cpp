// Where a redirect of the file server may take a request: over https only to
// the same server (host and port), and a POST over plain http, which carries
// a work, to no other server at all; a plain download still follows.  Real
// stand-ins of the file server (scripts/fileserver.py) on 127.0.0.1.
#include <gtest/gtest.h>

#include <QFile>

#include "net/HttpClient.h"
#include "tests/works/WorksServers.h"

using namespace workstest;

namespace {

TransferSettings quick(const QString& ca = QString())
{
    TransferSettings s;
    s.connectTimeoutSec = 5;
    s.stallTimeoutSec = 5;
    s.caFile = ca;
    return s;
}

HttpFaults redirectTo(const QString& base, bool tls)
{
    HttpFaults f;
    f.redirectTo = base;
    f.tls = tls;
    return f;
}

const QByteArray kWork = QByteArray("%PDF-1.4 work ") + QByteArray(3000, 'w');

QList<MultipartField> workFields(const QString& path)
{
    return {MultipartField::file("attach", path, "application/x-rar-compressed", "upload.pdf"),
        MultipartField::text("newNameFile", "MAT_5_2_77.pdf")};
}

// One CA file trusting both servers' certificates, so that only the
// redirect rule can keep the request from the other one.
QString bothCas(const FileServer& a, const FileServer& b)
{
    const QString path = a.scratch("both-ca.pem");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(readAll(a.caFile()) + "\n" + readAll(b.caFile())) < 0)
        throw std::runtime_error("cannot write the CA file");
    return path;
}

}   // namespace

TEST(RedirectTrust, AnUploadIsNeverSentOnToAnotherServer)
{
    struct Case {
        const char* what;
        bool tls;   // the server the request starts on
        bool otherTls;   // the server the redirect names
        bool otherHostName;   // named "localhost" instead of 127.0.0.1
    };
    const Case cases[] = {
        {"https to another port of the same host", true, true, false},
        {"http to another port of the same host", false, false, false},
        {"http to another host", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpFaults other;
        other.tls = c.otherTls;
        FileServer elsewhere(other, {}, false);
        const QString target =
            c.otherHostName ? QString(elsewhere.base()).replace("127.0.0.1", "localhost") : elsewhere.base();
        FileServer server(redirectTo(target, c.tls), {}, false);
        const QString path = makeFile(server.scratch("upload.pdf"), 40000);
        HttpClient http(quick(c.tls ? bothCas(server, elsewhere) : QString()));
        try {
            http.postMultipart(server.base() + "hostUploadWork.php", workFields(path));
            ADD_FAILURE() << "the upload was sent on";
        } catch (const HttpError& e) {
            EXPECT_TRUE(e.text().contains("перенаправил")) << e.what();
            EXPECT_TRUE(e.text().contains(QUrl(target).authority())) << e.what();
        }
        EXPECT_TRUE(elsewhere.requests().isEmpty());
        EXPECT_FALSE(QFile::exists(elsewhere.stored("untestedwork", "MAT_5_2_77.pdf")));
        EXPECT_FALSE(QFile::exists(server.stored("untestedwork", "MAT_5_2_77.pdf")));
    }
}

TEST(RedirectTrust, AnHttpsDownloadIsNotFetchedFromAnotherPortButAPlainOneFollows)
{
    HttpFaults otherTls;
    otherTls.tls = true;
    FileServer elsewhereTls(otherTls, {}, false);
    FileServer elsewhere({}, {}, false);
    elsewhereTls.put("untestedwork", "w.pdf", kWork);
    elsewhere.put("untestedwork", "w.pdf", kWork);

    FileServer tlsServer(redirectTo(elsewhereTls.base(), true), {}, false);
    HttpClient https(quick(bothCas(tlsServer, elsewhereTls)));
    EXPECT_THROW(https.download(tlsServer.base() + "untestedwork/w.pdf", tlsServer.scratch("w.pdf")), HttpError);
    EXPECT_FALSE(QFile::exists(tlsServer.scratch("w.pdf")));
    EXPECT_TRUE(elsewhereTls.requests().isEmpty());

    // A GET over plain http carries nothing of the user's: it goes where it is sent.
    FileServer plainServer(redirectTo(QString(elsewhere.base()).replace("127.0.0.1", "localhost"), false), {}, false);
    HttpClient http(quick());
    http.download(plainServer.base() + "untestedwork/w.pdf", plainServer.scratch("w.pdf"));
    EXPECT_EQ(readAll(plainServer.scratch("w.pdf")), kWork);
    EXPECT_EQ(elsewhere.requests().size(), 1);
}
