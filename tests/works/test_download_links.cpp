// Downloaded works are never written through a symbolic link: a link planted
// at a work's file name or as the olympiad's folder is refused with the
// reason, and what it points to stays as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "WindowFixture.h"
#include "WorksSupport.h"
#include "works/UnitWorkLoadOriginal.h"

using namespace workstest;

namespace {

// Each case starts from a fresh database, file server and planted link, downloads both works of
// area 1, and checks that the error names Иванов's work first with the case's reason while nothing
// is created or changed through the link.
TEST(DownloadLinks, LinkAtAWorkOrAsTheFolderIsRefusedAndNothingIsWrittenThroughIt)
{
    const QByteArray kIvanov = "%PDF-1.4 Иванов";
    const QByteArray kKim = "%PDF-1.4 Ким";
    struct Case {
        const char* name;
        bool folderIsLink;   // else the link stands at Иванов's file name
        QString says;
        QStringList saved;   // in the olympiad's folder afterwards (the link not counted)
    };
    const QList<Case> cases = {
        {"link at a work's name", false, "на его месте символическая ссылка", {"Ким Анна Сергеевна.pdf"}},
        {"folder that is a link", true, "является символической ссылкой", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two ungraded works of olympiad 5 in period 2, for pupils 101 and 102, so the window's
        // list holds exactly the two records asserted below; the server gets a body for each under
        // the same names.
        auto db = worksDb("INSERT INTO `tkz_untestedwork` (`areas_id`,`user_id`,`period_id`,`educationallistID`,"
                          "`bodyFile`) VALUES (1,101,2,5,'MAT_5_2_101.pdf'),(1,102,2,5,'MAT_5_2_102.pdf')");
        FileServer server({}, FtpOptions {}, false);
        server.useInDataModule(2);
        server.put("untestedwork", "MAT_5_2_101.pdf", kIvanov);
        server.put("untestedwork", "MAT_5_2_102.pdf", kKim);

        // Someone else's folder with a file of its own.
        QTemporaryDir elsewhere;
        // The victim folder lies outside the output folder; its single file and that file's
        // content are checked after the download to show that no write went through the link.
        QFile victim(elsewhere.filePath("notes.txt"));
        ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
        victim.write("mine");
        victim.close();
        // This is the same path downloadFolder builds: the olympiad's name with ':' and '/' turned
        // into '_' and its final '.' dropped.
        const QString folder = db->outputDir() + "/Математика_ 9_11 кл";
        if (c.folderIsLink) {
            ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
        } else {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(QFile::link(victim.fileName(), folder + "/Иванов Иван Иванович.pdf"));
        }

        {
            // The window lives in this block so that it is destroyed before the folder is
            // inspected and before the data module is deleted.
            WindowFixture<TFormWorkLoadOriginal> w;
            ASSERT_EQ(w->list()->recordCount(), 2);
            w->findChild<QPushButton*>("BitBtn3")->click();
            // waitUntil turns the event loop until no transfer runs, or returns false at its
            // limit, so a hung download fails here.
            ASSERT_TRUE(waitUntil([&] { return !w->transfers().running(); }));

            ASSERT_GE(w.dialogs().count(), 1);
            const Dialogs::Record& failed = w.dialogs().records().first();
            EXPECT_EQ(failed.kind, Dialogs::Kind::Error);
            EXPECT_TRUE(failed.text.startsWith("Не удалось скачать файлы:\n\rИванов Иван Иванович (MAT_5_2_101.pdf): "))
                << failed.text.toStdString();
            EXPECT_TRUE(failed.text.contains(c.says)) << failed.text.toStdString();
        }

        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList {"notes.txt"});
        EXPECT_EQ(readAll(victim.fileName()), "mine");
        if (c.folderIsLink) {
            EXPECT_TRUE(QFileInfo(folder).isSymLink());
        } else {
            EXPECT_TRUE(QFileInfo(folder + "/Иванов Иван Иванович.pdf").isSymLink());
            QStringList files;
            // QDir::System is included so that a link whose target is missing is still listed;
            // links are then skipped, leaving only real files to compare with the case's list.
            for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::Hidden))
                if (!f.isSymLink())
                    files << f.fileName();
            EXPECT_EQ(files, c.saved);
            EXPECT_EQ(readAll(folder + "/Ким Анна Сергеевна.pdf"), kKim);
        }
        // The global data module is freed and cleared by hand at the end of each case, after the
        // window's block has closed.
        delete DataMC;
        DataMC = nullptr;
    }
}

}   // namespace
