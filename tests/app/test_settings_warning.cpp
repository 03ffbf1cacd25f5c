// The settings file holds the database password: a file that other users of
// the machine may read or write is named in a warning at start, with the way
// to close it, and the program goes on connected.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "DialogRecorder.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "data/AUnitDataMC.h"

TEST(SettingsWarning, ASettingsFileOpenToOthersIsNamedInAWarningAndTheProgramGoesOn)
{
    TestDb db;
    // A folder others may pass, as a home folder often is.
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString path = dir.filePath(QStringLiteral("velmora.ini"));
    ASSERT_TRUE(QFile::copy(db.writeConfig(), path));
    struct Case {
        int mode;
        bool warned;
    };
    const Case cases[] = {{0644, true}, {0660, true}, {0600, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::number(c.mode, 8).toStdString());
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(c.mode)), 0);
        WindowFixture<TFormMainMC> main {openLater};
        DialogRecorder& rec = main.dialogs();
        main.open([&] { return createMainWindow(path); }, false);
        ASSERT_EQ(rec.count(), c.warned ? 1 : 0) << rec.texts().join('\n').toStdString();
        if (c.warned) {
            EXPECT_EQ(rec.last().kind, Dialogs::Kind::Warning);
            EXPECT_EQ(rec.last().text,
                QStringLiteral("Файл настроек «%1» доступен другим пользователям этого компьютера, а в нём "
                               "хранится пароль базы данных.\n\rЗакройте к нему доступ всем, кроме себя: "
                               "chmod 600 \"%1\"")
                    .arg(path));
        }
        EXPECT_EQ(main->lampPicture(), 1);
        EXPECT_TRUE(DataMC->connected());
    }
}
