// The update check, the program file's version, and the help documents.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QWidget>

#include "DialogRecorder.h"
#include "TestDb.h"
#include "TestSupport.h"
#include "account/UpdateCheck.h"
#include "data/AUnitDataMC.h"
#include "data/Errors.h"
#include "data/Settings.h"

namespace {

// The release this program is, as the published-version table names it.
const QString kOwnVersion = QStringLiteral("v5.0.0 build 22");
// Compared character for character with the dialog text, so the "\n\r" order inside the string
// must match exactly.
const char* const kAsk = "Опубликована более новая версия программного продукта.\n\rОбновить сейчас?";
const char* const kLatest = "У Вас установлена последняя версии программы.\n\rОбновление не требуется";

// An executable file of that name in the folder.
QString plantUpdater(const QString& folder, const QString& name = QStringLiteral("Updrix.exe"))
{
    // Creates or truncates the file; the name defaults to the updater name the locator searches
    // for.
    QFile exe(QDir(folder).filePath(name));
    EXPECT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("#!/bin/sh\n");
    exe.close();
    // The owner-execute bit is added to the existing permissions rather than replacing them, so
    // the file stays readable and writable and counts as executable.
    exe.setPermissions(exe.permissions() | QFileDevice::ExeOwner);
    return QFileInfo(exe).absoluteFilePath();
}

class UpdateCheckTest : public ::testing::Test {
protected:
    // One database serves the whole suite; each test only restarts the data module and resets the
    // version table in SetUp.
    static void SetUpTestSuite() { db = new TestDb; }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        // The updater is installed in a folder of PATH.
        savedPath = qgetenv("PATH");
        // The temporary folder goes first with a ':' separator, so its updater is found before any
        // other one named on the inherited PATH.
        qputenv("PATH", (pathDir.path() + ':').toLocal8Bit() + savedPath);
        installed = plantUpdater(pathDir.path());
        db->startDataModule();
        // Clears the table so each test starts from exactly the two rows inserted next, plus
        // whatever publish adds.
        db->exec("DELETE FROM `tkz_updatearm`");
        // Other roles' versions must not count.
        db->exec("INSERT INTO `tkz_updatearm` (`roleID`,`Version`) VALUES (7,'v5.0.0 build 22'),(10,'v9.9.9 build 9')");
        // Calling winId makes the native handle exist now, so the number the code passes and the
        // one updaterCall prints are the same.
        window.winId();
    }
    void publish(const QString& version)
    {
        // A null string means no coordinator row at all; an empty but non-null string would still
        // insert a row with ''.
        if (!version.isNull())
            db->exec(QStringLiteral("INSERT INTO `tkz_updatearm` (`roleID`,`Version`) VALUES (3,'%1')").arg(version));
    }
    QStringList updaterCall() const
    {
        // The updater gets exactly two arguments: this program's path, then the window handle as
        // an unsigned decimal number.
        return {QCoreApplication::applicationFilePath(), QString::number(quintptr(window.winId()))};
    }

    // Restores PATH; pathDir and its planted updater are removed when the fixture is destroyed.
    void TearDown() override { qputenv("PATH", savedPath); }

    static TestDb* db;
    QWidget window;   // stands for the main window: only its handle is passed on
    QTemporaryDir pathDir;
    QByteArray savedPath;
    QString installed;
};
// Static member definition; the suite's SetUpTestSuite fills it and TearDownTestSuite clears it.
TestDb* UpdateCheckTest::db = nullptr;

TEST(FileVersionTest, ReadsTheVersionRecordOfTheFile)
{
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The version record is found by this marker, with the dotted version after it and ending at
    // byte 0x03.
    const QByteArray marker("\x01VelmoraFileVersion\x02");
    struct Case {
        QString file;
        QString expected;   // a prefix for failures
    };
    const Case cases[] = {
        {QCoreApplication::applicationFilePath(), kOwnVersion},
        {write("older.bin", QByteArray(5000, 'x') + marker + "4.2.17.3\x03" + QByteArray(100, '\0')),
            "v4.2.17 build 3"},
        // A marker without a well-formed version is passed over.
        {write("two.bin", marker + "1.2\x03" + marker + "70000.1.1.1\x03" + marker + "6.0.1.65535\x03"),
            "v6.0.1 build 65535"},
        {write("plain.txt", "no version here"), QStringLiteral("GetFileVersionInfo failed: (%1) ").arg(ENODATA)},
        {write("empty.bin", {}), QStringLiteral("GetFileVersionInfo failed: (%1) ").arg(ENODATA)},
        {dir.filePath("missing.exe"), QStringLiteral("GetFileVersionInfo failed: (%1) ").arg(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString got = UpdateCheck::FileVersion(c.file);
        // Error cases are checked by prefix only, because the system's own message text follows
        // the errno number.
        if (c.expected.startsWith("GetFileVersionInfo")) {
            EXPECT_TRUE(got.startsWith(c.expected)) << got.toStdString();
            EXPECT_GT(got.size(), c.expected.size()) << "the system's message is missing";
        } else {
            EXPECT_EQ(got, c.expected);
        }
    }
    // ownVersion must agree with reading this program's own file, the first case above.
    EXPECT_EQ(UpdateCheck::ownVersion(), kOwnVersion);
}

TEST_F(UpdateCheckTest, StartAsksOnlyWhenThePublishedTextDiffers)
{
    struct Case {
        QString published;   // null: no row for coordinators
        bool asks;
    };
    // The published text is compared for inequality only: a missing row, a change of letter case
    // and an older version all count as an update.
    const Case cases[] = {
        {kOwnVersion, false},
        {QString(), true},
        {QString(kOwnVersion).replace(0, 1, "V"), true},   // letter case counts
        {"v4.9.9 build 1", true},   // older counts as newer too
        {"v5.1.0 build 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.published.isNull() ? std::string("no row") : c.published.toStdString());
        db->exec("DELETE FROM `tkz_updatearm` WHERE `roleID`=3");
        publish(c.published);
        // Each case is run with both answers, so a question that is shown but refused is told
        // apart from one that is never shown.
        for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::Cancel}) {
            DialogRecorder rec;
            DesktopRecorder desk;
            rec.answer(answer);
            UpdateCheck::AutoRenewal(&window);
            // When the versions match, neither the question nor a launch may happen, whatever
            // answer was prepared.
            if (!c.asks) {
                EXPECT_EQ(rec.count(), 0);
                EXPECT_TRUE(desk.requests().isEmpty());
                continue;
            }
            ASSERT_EQ(rec.count(), 1);
            EXPECT_EQ(rec.last().kind, Dialogs::Kind::Warning);
            EXPECT_EQ(rec.last().text, kAsk);
            EXPECT_EQ(rec.last().buttons, QMessageBox::Yes | QMessageBox::Cancel);
            // Cancel still shows the question but must start nothing.
            if (answer == QMessageBox::Cancel) {
                EXPECT_TRUE(desk.requests().isEmpty());
                continue;
            }
            ASSERT_EQ(desk.requests().size(), 1);
            EXPECT_EQ(desk.requests().first().target, installed);
            EXPECT_EQ(desk.requests().first().arguments, updaterCall());
        }
    }
}

TEST_F(UpdateCheckTest, OnDemandStartsTheUpdaterAtOnceOrSaysItIsTheLatest)
{
    struct Case {
        QString published;
        bool starts;
    };
    // The same comparison as the automatic check, but a difference starts the updater without
    // asking.
    const Case cases[] = {{kOwnVersion, false}, {QString(), true}, {QString(kOwnVersion).replace(0, 1, "V"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.published.isNull() ? std::string("no row") : c.published.toStdString());
        db->exec("DELETE FROM `tkz_updatearm` WHERE `roleID`=3");
        publish(c.published);
        DialogRecorder rec;
        DesktopRecorder desk;
        UpdateCheck::N17Click(&window);
        if (c.starts) {
            EXPECT_EQ(rec.count(), 0);
            ASSERT_EQ(desk.requests().size(), 1);
            EXPECT_EQ(desk.requests().first().target, installed);
            EXPECT_EQ(desk.requests().first().arguments, updaterCall());
            // Joining the arguments also shows that nothing extra was appended after the window
            // handle.
            EXPECT_EQ(desk.requests().first().arguments.join(' '),
                QCoreApplication::applicationFilePath() + ' ' + QString::number(quintptr(window.winId())));
        } else {
            EXPECT_TRUE(desk.requests().isEmpty());
            ASSERT_EQ(rec.count(), 1);
            EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
            EXPECT_EQ(rec.last().text, kLatest);
        }
    }
}

TEST_F(UpdateCheckTest, UpdaterIsTakenFromBesideTheProgramOrPathNeverTheCurrentFolder)
{
    // A folder anyone could have made the current one: a download folder,
    // a share.  An updater placed there must never run.
    QTemporaryDir current;
    const QString planted = plantUpdater(current.path());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    struct Case {
        const char* name;
        QByteArray path;   // PATH while the updater is started
        QString expected;   // empty: not started, an error instead
    };
    // Empty PATH entries and "." both stand for the current folder on Unix; the updater there must
    // still not be found.
    const Case cases[] = {
        {"on PATH", (pathDir.path() + ':').toLocal8Bit() + savedPath, installed},
        {"only in the current folder", savedPath, QString()},
        {"PATH naming the current folder", "::.:" + savedPath, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("PATH", c.path);
        DesktopRecorder desk;
        // An empty expectation means launchUpdater must throw AppError; if it returns, the failure
        // reports what it asked to start.
        if (c.expected.isEmpty()) {
            try {
                UpdateCheck::launchUpdater(&window);
                ADD_FAILURE() << "started " << desk.requests().value(0).target.toStdString();
            } catch (const AppError& e) {
                EXPECT_EQ(
                    e.message(), "Программа обновления \"Updrix.exe\" не найдена ни в папке программы, ни в PATH");
            }
            EXPECT_TRUE(desk.requests().isEmpty());
        } else {
            UpdateCheck::launchUpdater(&window);
            ASSERT_EQ(desk.requests().size(), 1);
            EXPECT_EQ(desk.requests().first().target, c.expected);
            EXPECT_EQ(desk.requests().first().arguments, updaterCall());
        }
    }
    // The working folder and a PATH with pathDir are restored before the precedence check below,
    // which must not depend on the cases above.
    QDir::setCurrent(before);
    qputenv("PATH", cases[0].path);

    // Beside the program it is found before PATH.
    const QString name = QStringLiteral("velmora-test-updater-%1").arg(QCoreApplication::applicationPid());
    const QString beside = plantUpdater(QCoreApplication::applicationDirPath(), name);
    plantUpdater(pathDir.path(), name);
    // With copies in both places, the one beside the program wins; once it is removed, the PATH
    // copy is found.
    EXPECT_EQ(UpdateCheck::locateUpdater(name), beside);
    QFile::remove(beside);
    EXPECT_EQ(UpdateCheck::locateUpdater(name), QDir(pathDir.path()).absoluteFilePath(name));
    EXPECT_TRUE(planted.startsWith(current.path()));
}

TEST_F(UpdateCheckTest, StartWithTheDatabaseDownAddsNoSecondError)
{
    // The server gone: nothing listens where the profile points.
    Settings gone = db->settings();
    // Every profile gets a closed port, encoded with b64 as the settings hold it, so the
    // connection attempt fails at once.
    for (NetProfileSettings& p : gone.profile)
        p.port = b64(QString::number(closedPort()));
    delete DataMC;
    DataMC = new TDataMC(gone);
    // DataMC is left as the module whose creation failed, and the update checks below run against
    // it.
    EXPECT_THROW(DataMC->DataModuleCreate(), std::exception);
    DialogRecorder rec;
    DesktopRecorder desk;
    // The automatic check swallows the database failure: no dialog and no launch.
    UpdateCheck::AutoRenewal(&window);
    EXPECT_EQ(rec.count(), 0);
    EXPECT_TRUE(desk.requests().isEmpty());
    // On demand the failure is reported (by the general handler, to which it is thrown).
    EXPECT_THROW(UpdateCheck::N17Click(&window), std::exception);
    EXPECT_TRUE(desk.requests().isEmpty());
}

TEST_F(UpdateCheckTest, HelpAndManualOpenFromTheServer)
{
    DesktopRecorder desk;
    UpdateCheck::onLine1Click();
    UpdateCheck::N137Click();
    ASSERT_EQ(desk.requests().size(), 2);
    // Both addresses are hostGlobal followed by the help path, so the two requests are checked in
    // call order.
    EXPECT_EQ(desk.requests().at(0).target, "http://127.0.0.1:17002/help3v3/index.htm");
    EXPECT_EQ(desk.requests().at(1).target, "http://127.0.0.1:17002/help3v3/help3v3.pdf");
    EXPECT_EQ(DataMC->hostGlobal, "http://127.0.0.1:17002/");
}

}   // namespace
