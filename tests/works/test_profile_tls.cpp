// A profile's settings choose https and FTP over TLS for the file server;
// without them both stay plain, as the centre's server speaks.
#include <gtest/gtest.h>

#include <QSettings>

#include "TestDb.h"
#include "data/AUnitDataMC.h"
#include "data/Settings.h"

TEST(ProfileTlsTest, SettingsSwitchTheFileServerToTls)
{
    TestDb db;
    const QString path = db.writeConfig();
    {
        const Settings plain = Settings::load(path);
        TDataMC dm(plain);
        dm.DataModuleCreate();
        EXPECT_EQ(dm.hostGlobal, "http://127.0.0.1:17002/");
        EXPECT_FALSE(dm.FTPtls);
        EXPECT_EQ(dm.fileServerTimeoutSec, 60);
    }
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup("profile1");
        ini.setValue("HttpTls", true);
        ini.setValue("FtpTls", true);
        ini.setValue("FileServerCaFile", "/etc/velmora/files-ca.pem");
        ini.setValue("FileServerTimeoutSec", 20);
        ini.endGroup();
    }
    TDataMC dm(Settings::load(path));
    dm.DataModuleCreate();
    dm.changeNET(1);
    EXPECT_EQ(dm.hostGlobal, "https://127.0.0.1:80/");
    EXPECT_TRUE(dm.FTPtls);
    EXPECT_EQ(dm.fileServerCaFile, "/etc/velmora/files-ca.pem");
    EXPECT_EQ(dm.fileServerTimeoutSec, 20);
    dm.changeNET(0);   // the other profile keeps its plain endpoints
    EXPECT_EQ(dm.hostGlobal, "http://127.0.0.1:17002/");
    EXPECT_FALSE(dm.FTPtls);
}
