// The settings file as something to trust: a CA named by a relative path is
// the one beside the file, whatever folder the program was started from; and
// whether the file, which holds the database password, is open to the other
// users of the machine.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "TestDb.h"
#include "TestSupport.h"
#include "data/AUnitDataMC.h"
#include "data/Settings.h"

namespace {

void chmodOrFail(const QString& path, int mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0) << path.toStdString();
}

}   // namespace

TEST(SettingsTrust, RelativeCaPathsNameFilesBesideTheSettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("conf/velmora.ini"));
    QDir().mkpath(dir.filePath(QStringLiteral("conf")));
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue("profile0/CaFile", "ca.pem");
        ini.setValue("profile0/FileServerCaFile", "certs/files.pem");
        ini.setValue("profile1/CaFile", "/etc/velmora/ca.pem");
        ini.setValue("mail/CaFile", "../mail-ca.pem");
    }
    // Started from another folder: the current one names nothing.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const Settings s = Settings::load(QStringLiteral("conf/velmora.ini"));
    QDir::setCurrent(started);
    const QDir conf(dir.filePath(QStringLiteral("conf")));
    EXPECT_EQ(s.profile[0].caFile, conf.filePath(QStringLiteral("ca.pem")));
    EXPECT_EQ(s.profile[0].fileServerCaFile, conf.filePath(QStringLiteral("certs/files.pem")));
    EXPECT_EQ(s.profile[1].caFile, QStringLiteral("/etc/velmora/ca.pem"));
    EXPECT_TRUE(s.profile[1].fileServerCaFile.isEmpty());
    EXPECT_EQ(s.mail.caFile, dir.filePath(QStringLiteral("mail-ca.pem")));
}

TEST(SettingsTrust, TheLinkIsVerifiedWithTheCaBesideTheSettingsFile)
{
    if (TestDb::caFile().isEmpty())
        GTEST_SKIP() << "the test server offers no TLS";
    TestDb db;
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(TestDb::caFile(), dir.filePath(QStringLiteral("centre-ca.pem"))));
    Settings written = db.settings();
    for (NetProfileSettings& p : written.profile)
        p.caFile = QStringLiteral("centre-ca.pem");
    const QString path = dir.filePath(QStringLiteral("velmora.ini"));
    writeSettingsFile(written, path);
    ASSERT_NE(QDir::currentPath(), dir.path());
    DataMC = new TDataMC(Settings::load(path));
    EXPECT_NO_THROW(DataMC->DataModuleCreate());
    EXPECT_TRUE(DataMC->connected());
    delete DataMC;
    DataMC = nullptr;
}

TEST(SettingsTrust, AFileIsOpenToOthersWhenItsModeAndEveryFolderAboveLetThemIn)
{
    QTemporaryDir dir;
    const QString open = dir.filePath(QStringLiteral("open"));
    const QString closed = dir.filePath(QStringLiteral("closed"));
    QDir().mkpath(open);
    QDir().mkpath(closed);
    chmodOrFail(dir.path(), 0755);
    chmodOrFail(open, 0755);
    chmodOrFail(closed, 0700);
    struct Case {
        const char* folder;
        int mode;
        bool expected;
    };
    const Case cases[] = {
        {"open", 0600, false},
        {"open", 0400, false},
        {"open", 0644, true},
        {"open", 0640, true},
        {"open", 0602, true},   // written by others: the password can be changed under the user
        {"closed", 0644, false},   // nobody else may pass the folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + QString::number(c.mode, 8).toStdString());
        const QString path = QDir(dir.filePath(QLatin1String(c.folder))).filePath(QStringLiteral("velmora.ini"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        chmodOrFail(path, c.mode);
        EXPECT_EQ(Settings::openToOthers(path), c.expected);
        QFile::remove(path);
    }
    EXPECT_FALSE(Settings::openToOthers(dir.filePath(QStringLiteral("absent.ini"))));
    chmodOrFail(dir.path(), 0700);
}
