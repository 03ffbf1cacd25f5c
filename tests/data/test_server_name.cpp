// The name in the database server's certificate.  A CA of the test's own
// (made with openssl) signs the certificates a server of the test's own
// serves; the program must take only one that names the server it connects
// to (127.0.0.1), however well it chains to the CA.
#include <gtest/gtest.h>

#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "ScratchServer.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/Settings.h"

namespace {

// A CA and the server's key and certificate, files in one folder.
class Certificates {
public:
    Certificates()
    {
        openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Velmora name test CA",
            "-keyout", path("ca-key.pem"), "-out", path("ca.pem")});
        issue("/CN=127.0.0.1", "IP:127.0.0.1");
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A new server certificate (and key) with this subject and subjectAltName.
    void issue(const QString& subject, const QString& altNames)
    {
        // Every call rewrites the same extension, key, request and certificate files, so the paths
        // from serverOptions() always lead to the newest certificate.
        QFile ext(path("server.ext"));
        ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
        ext.write(
            ("subjectAltName=" + altNames + "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n").toUtf8());
        ext.close();
        // The key and the signing request are created together, and -nodes leaves the key
        // unencrypted so the server can read it without a passphrase.
        openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", subject, "-keyout", path("server-key.pem"), "-out",
            path("server.csr")});
        // -CAcreateserial creates the CA's serial file on the first signing, and the later
        // signings reuse it.
        openssl({"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey", path("ca-key.pem"),
            "-CAcreateserial", "-days", "2", "-extfile", path("server.ext"), "-out", path("server-cert.pem")});
    }
    QStringList serverOptions() const
    {
        return {"--ssl-ca=" + path("ca.pem"), "--ssl-cert=" + path("server-cert.pem"),
            "--ssl-key=" + path("server-key.pem")};
    }

private:
    static void openssl(const QStringList& args)
    {
        QProcess p;
        // With the channels merged, a failure's message shows openssl's errors and its normal
        // output together.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("openssl", args);
        // A run that times out after 60 s and a run that exits with a nonzero code both fail here.
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAll().toStdString();
    }
    QTemporaryDir m_dir;
};

class ServerNameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One CA and one server serve every test in the suite, and serve() changes the certificate
        // between cases.
        certificates = new Certificates;
        server = new ScratchServer(certificates->serverOptions());
        server->createSchemaDatabase("names");
    }
    static void TearDownTestSuite()
    {
        // The server is stopped before the temporary folder that holds its CA, certificate and key
        // files is removed.
        delete server;
        delete certificates;
        server = nullptr;
        certificates = nullptr;
    }
    void TearDown() override
    {
        // DataMC is a global that every test sets, so each test frees it here, including after a
        // failed assertion.
        delete DataMC;
        DataMC = nullptr;
    }
    // The server serves this certificate from now on.
    static void serve(const QString& subject, const QString& altNames)
    {
        certificates->issue(subject, altNames);
        // FLUSH SSL makes the running server reload the files it was started with, and later
        // connections then get the certificate just issued.
        server->rootSql("FLUSH SSL");
    }
    static Settings tlsSettings()
    {
        Settings s = server->settings("names");
        // The server's settings leave TLS off, so each profile turns it on and trusts the test CA.
        // Every certificate then chains correctly, and only the name it carries decides the
        // outcome.
        for (NetProfileSettings& p : s.profile) {
            p.unsafeNoTls = false;
            p.caFile = certificates->path("ca.pem");
        }
        return s;
    }
    static QString sessionCipher()
    {
        Dataset q;
        q.setSqlText("SHOW SESSION STATUS LIKE 'Ssl_cipher'");
        q.open();
        // SHOW STATUS returns rows of (name, value), so column 1 of row 0 holds the cipher, which
        // is empty on an unencrypted link.
        return q.value(0, 1).toString();
    }

    static Certificates* certificates;
    static ScratchServer* server;
};
Certificates* ServerNameTest::certificates = nullptr;
ScratchServer* ServerNameTest::server = nullptr;

TEST_F(ServerNameTest, OnlyACertificateNamingTheServerIsTaken)
{
    struct Case {
        const char* name;
        const char* subject;
        const char* altNames;
        bool taken;
    };
    const Case cases[] = {
        {"another host's name", "/CN=db.example.invalid", "DNS:db.example.invalid", false},
        {"the address in the common name only", "/CN=127.0.0.1", "DNS:db.example.invalid", false},
        {"another address", "/CN=db", "IP:127.0.0.2", false},
        {"the server's address", "/CN=db", "IP:127.0.0.1", true},
        {"the server's address among others", "/CN=db.example.invalid", "DNS:db.example.invalid,IP:127.0.0.1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.subject, c.altNames);
        // The module from the previous case is freed first, so each case connects on a fresh
        // module with the new certificate.
        delete DataMC;
        DataMC = new TDataMC(tlsSettings());
        QList<bool> lamp;
        QObject listening;   // goes before the lamp's list does
        // Each change of the connection state is recorded in lamp, in the order the changes
        // arrive.
        QObject::connect(DataMC, &TDataMC::connectionChanged, &listening, [&lamp](bool open) { lamp << open; });
        if (c.taken) {
            ASSERT_NO_THROW(DataMC->DataModuleCreate());
            EXPECT_FALSE(sessionCipher().isEmpty());
            // A connection that succeeds reports exactly one change, which is that it opened.
            EXPECT_EQ(lamp, QList<bool> {true});
            continue;
        }
        try {
            DataMC->DataModuleCreate();
            ADD_FAILURE() << "connected to a server whose certificate names another host";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith("DBConnection Error. ")) << e.what();
            EXPECT_TRUE(e.message().contains("TLS/SSL")) << e.what();
            // The message must say which name the certificate was expected to carry, here
            // 127.0.0.1.
            EXPECT_TRUE(e.message().contains("выдан на имя «127.0.0.1»")) << e.what();
        }
        EXPECT_FALSE(DataMC->connected());
        // A refused connection sends no change at all, not even a closed one.
        EXPECT_TRUE(lamp.isEmpty());
    }
}

TEST_F(ServerNameTest, WithTlsSwitchedOffNothingIsEncryptedOrChecked)
{
    serve("/CN=db.example.invalid", "DNS:db.example.invalid");
    // These settings are not passed through tlsSettings(), so the certificate that names another
    // host is neither checked nor refused.
    DataMC = new TDataMC(server->settings("names"));   // UnsafeNoTls=true
    ASSERT_NO_THROW(DataMC->DataModuleCreate());
    // An empty Ssl_cipher shows the session runs without encryption.
    EXPECT_TRUE(sessionCipher().isEmpty());
}

}   // namespace
