// Upload of ungraded works, driven as a coordinator works the window, against
// the real database and the file-server stand-in.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>

#include "SignedInArea.h"
#include "WindowFixture.h"
#include "WorksSupport.h"
#include "ui/DbLookupCombo.h"
#include "works/UnitUploadWork.h"

using namespace workstest;

namespace {

class UploadWorkTest : public ::testing::Test {
protected:
    void start(HttpFaults faults = {})
    {
        db = worksDb();
        server = std::make_unique<FileServer>(faults, FtpOptions {}, false);
        server->useInDataModule(3);
    }
    // With the default condition "1" the query ends in WHERE 1 and counts every row; callers pass
    // an SQL condition to count only the matching uploads.
    int records(const QString& where = "1") const { return db->count("`tkz_untestedwork` WHERE " + where); }
    // Returns whether a row with that userID was found; when it was, that row becomes the list's
    // current one.
    static bool selectUser(TFormUploadWork& w, int userID) { return w.list()->locate("userID", userID); }
    // Moves the current row to the pupil as a side effect, then reads that row's colour; an
    // uncoloured row gives an invalid QColor and so an empty string.
    static QString colorOf(TFormUploadWork& w, int userID)
    {
        selectUser(w, userID);
        const QColor c = DatasetModel::of(w.list())->rowColor(w.list()->current());
        return c.isValid() ? c.name() : QString();
    }

    std::unique_ptr<SignedInArea> db;
    std::unique_ptr<FileServer> server;
};

}   // namespace

TEST_F(UploadWorkTest, SingleUploadSendsTheScriptsFieldsThenRecordsTheWork)
{
    start();
    WindowFixture<TFormUploadWork> w;
    DialogRecorder& rec = w.dialogs();
    EXPECT_EQ(w->windowTitle(), "Загрузка в БД непроверенных конкурсный работ регионального этапа");
    EXPECT_EQ(w->DBLookupComboBoxEDU->currentText(), "Математика: 9/11 кл.");
    // Seven pupils are listed, and the counter reads "uploaded of listed", so it shows 0 of 7
    // before any upload.
    ASSERT_EQ(w->list()->recordCount(), 7);   // the pupil of area 2 is not listed
    EXPECT_EQ(w->Label3->text(), "Итого загружено работ - 0 из 7");

    const QString path = makeFile(server->scratch("скан работы.pdf"), 4096);
    ASSERT_TRUE(selectUser(*w, 101));
    // The queued answer is taken by the file dialog that the upload button opens.
    rec.choose(path);
    // Clicking the button found by its object name proves the real button is wired to the upload;
    // later tests call BitBtn2Click directly.
    w->findChild<QPushButton*>("BitBtn2")->click();

    // Exactly one open-file dialog, titled with the selected pupil's full name, then exactly one
    // message.
    ASSERT_EQ(rec.fileRequests().size(), 1);
    EXPECT_EQ(rec.fileRequests()[0].title, "Выберите файл для загрузки оригинальной работы Иванов Иван Иванович");
    EXPECT_EQ(rec.fileRequests()[0].kind, Dialogs::FileKind::OpenFile);
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    EXPECT_EQ(rec.last().text, "Файл отправлен на сервер.");

    const QList<QJsonObject> posts = server->posts("hostUploadWork.php");
    ASSERT_EQ(posts.size(), 1);
    // The post carries fixed browser-like headers, and Referer is the data module's hostGlobal
    // followed by the script name.
    const QJsonObject h = posts[0]["headers"].toObject();
    EXPECT_EQ(h["Referer"].toString(), DataMC->hostGlobal + "hostUploadWork.php");
    EXPECT_EQ(h["User-Agent"].toString(),
        "Mozilla/5.0 (Windows; U; Windows NT 5.1; ru; rv:1.9.0.5) Gecko/2008120122 Firefox/3.0.5");
    EXPECT_EQ(h["Accept"].toString(), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    const QJsonArray parts = posts[0]["parts"].toArray();
    // The four parts come in a fixed order: the file under "attach", then the server name twice,
    // then the pupil's id as text.
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0]["name"].toString(), "attach");
    EXPECT_EQ(parts[0]["filename"].toString(), "скан работы.pdf");
    EXPECT_EQ(parts[0]["content_type"].toString(), "application/x-rar-compressed");
    EXPECT_EQ(parts[0]["size"].toInt(), 4096);
    EXPECT_EQ(parts[1]["name"].toString(), "newNameFile");
    // The server name matches the record checked below: prefix MAT, list 5, period 2, pupil 101
    // and the chosen file's extension, giving MAT_5_2_101.pdf.
    EXPECT_EQ(parts[1]["value"].toString(), "MAT_5_2_101.pdf");
    EXPECT_EQ(parts[2]["name"].toString(), "NameCodeFile");
    EXPECT_EQ(parts[2]["value"].toString(), "MAT_5_2_101.pdf");
    EXPECT_EQ(parts[3]["name"].toString(), "userID");
    EXPECT_EQ(parts[3]["value"].toString(), "101");
    EXPECT_EQ(readAll(server->stored("untestedwork", "MAT_5_2_101.pdf")), readAll(path));

    EXPECT_EQ(records("`areas_id`=1 AND `user_id`=101 AND `period_id`=2 AND `educationallistID`=5 AND "
                      "`extFile`='pdf' AND `bodyFile`='MAT_5_2_101.pdf'"),
        1);
    // After the upload the list comes back to pupil 101's row, not to the first row.
    EXPECT_EQ(w->list()->integer("userID"), 101);   // back on the same row
    // One upload greys the row, a second turns it red, and a pupil with no upload stays
    // uncoloured.
    EXPECT_EQ(colorOf(*w, 101), "#c0c0c0");
    EXPECT_EQ(w->Label3->text(), "Итого загружено работ - 1 из 7");

    // A second upload for the pupil: same server name, a second record, red.
    selectUser(*w, 101);
    rec.choose(path);
    rec.clear();
    w->BitBtn2Click();
    // The second upload reuses the same server name yet adds a second record, so the counter
    // counts records and not pupils: 2 of 7.
    EXPECT_EQ(rec.texts(), QStringList {"Файл отправлен на сервер."});
    EXPECT_EQ(records("`user_id`=101"), 2);
    EXPECT_EQ(colorOf(*w, 101), "#ff0000");
    EXPECT_EQ(colorOf(*w, 102), "");
    EXPECT_EQ(w->Label3->text(), "Итого загружено работ - 2 из 7");
}

// 52428800 is 50 × 1024 × 1024, the largest size accepted, so 52428801 must be refused before
// anything is sent.
TEST_F(UploadWorkTest, FiftyMebibytesAreSentOneByteMoreIsRefused)
{
    start();
    WindowFixture<TFormUploadWork> w;
    DialogRecorder& rec = w.dialogs();
    const QString exact = makeFile(server->scratch("exact.pdf"), 52428800);
    const QString over = makeFile(server->scratch("over.pdf"), 52428801);

    selectUser(*w, 102);
    rec.choose(over);
    w->BitBtn2Click();
    // The size check comes before any post: one error naming the path, no post and no record.
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_EQ(
        rec.last().text, "Размер файла \n\r" + over + "\n\r превышает 50 мегабайт и не может быть загружен на сервер.");
    EXPECT_TRUE(server->posts("hostUploadWork.php").isEmpty());
    EXPECT_EQ(records(), 0);

    rec.choose(exact);
    w->BitBtn2Click();
    EXPECT_EQ(rec.last().text, "Файл отправлен на сервер.");
    ASSERT_EQ(server->posts("hostUploadWork.php").size(), 1);
    // The accepted file arrives whole, with all 52428800 bytes in the attach part.
    EXPECT_EQ(server->posts("hostUploadWork.php")[0]["parts"].toArray()[0].toObject()["size"].toInt(), 52428800);
    EXPECT_EQ(records("`user_id`=102"), 1);
}

TEST_F(UploadWorkTest, ForbiddenOlympiadShowsNoChooserAndSendsNothing)
{
    start();
    WindowFixture<TFormUploadWork> w;
    DialogRecorder& rec = w.dialogs();
    // Key 6 selects an olympiad for which the window refuses uploads, so in both modes it stops
    // with the same message before any file dialog or request.
    ASSERT_TRUE(w->DBLookupComboBoxEDU->setKeyValue(6));
    for (bool batch : {false, true}) {
        w->CheckBox1->setChecked(batch);
        w->findChild<QPushButton*>("BitBtn2")->click();
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
        EXPECT_EQ(rec.last().text, "По этому мероприятию администратором запрещена загрузка работ.");
    }
    EXPECT_TRUE(rec.fileRequests().isEmpty());
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(UploadWorkTest, RefusedUploadLeavesNoRecord)
{
    start(replyStatus(500));
    WindowFixture<TFormUploadWork> w;
    DialogRecorder& rec = w.dialogs();
    selectUser(*w, 101);
    rec.choose(makeFile(server->scratch("w.pdf"), 100));
    w->BitBtn2Click();
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    // The window's text, then the server's answer.
    EXPECT_EQ(rec.last().text, "Возникла ошибка при загрузке файла на сервер\n\rHTTP/1.1 500 Internal Server Error");
    // The one post failed, so no record is written, and the grid and the upload button are enabled
    // again for another try.
    EXPECT_EQ(server->posts("hostUploadWork.php").size(), 1);
    EXPECT_EQ(records(), 0);
    EXPECT_TRUE(w->DBGrid1->isEnabled());
    EXPECT_TRUE(w->findChild<QPushButton*>("BitBtn2")->isEnabled());
}

// Batch mode matches each file's name without its extension to a whole full name; files that match
// nobody, match several pupils or cannot be opened are reported and skipped, and the rest are
// uploaded.
TEST_F(UploadWorkTest, BatchMatchesWholeDecodedNamesAndGoesOnPastBadFiles)
{
    start();
    WindowFixture<TFormUploadWork> w;
    DialogRecorder& rec = w.dialogs();
    w->findChild<QCheckBox*>("CheckBox1")->click();
    QDir().mkpath(server->scratch("batch"));
    auto file = [&](const QString& name) { return makeFile(server->scratch("batch/" + name), 200); };
    const QStringList files {
        file("Иванов Иван Иванович.pdf"), file("Неизвестный Некто Никто.pdf"), file("Ким.pdf"),
        file("Ким Анна Сергеевна.pdf"),
        server->scratch("batch/Петров Пётр.pdf"),   // not there: cannot be opened
        file("кимов  олег петрович .pdf"),
        file("Смирнов Алексей Ильич.pdf"),   // two pupils of that name
    };
    rec.choose(files);
    w->BitBtn2Click();

    ASSERT_EQ(rec.fileRequests().size(), 1);
    EXPECT_EQ(rec.fileRequests()[0].title, "Выберите файлы для загрузки оригинальных работ");
    EXPECT_EQ(rec.fileRequests()[0].kind, Dialogs::FileKind::OpenFiles);
    const QStringList texts = rec.texts();
    // The five messages come in file order: two unmatched names, the unopened file, the name
    // shared by two pupils, and the closing message; matched files add no message.
    ASSERT_EQ(texts.size(), 5) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts[0],
        "Не найден участник для файла Неизвестный Некто Никто\n\rЗагрузите для него работу в обыччном режиме.");
    // A surname alone does not find Ким Анна Сергеевна, so matching needs the whole name, not a
    // prefix.
    EXPECT_EQ(texts[1], "Не найден участник для файла Ким\n\rЗагрузите для него работу в обыччном режиме.");
    EXPECT_TRUE(texts[2].startsWith("Не удалось открыть файл")) << texts[2].toStdString();
    EXPECT_TRUE(texts[2].contains("Петров Пётр.pdf"));
    EXPECT_EQ(texts[3],
        "Файлу Смирнов Алексей Ильич соответствуют несколько участников с одинаковыми ФИО (2)\n\rЗагрузите для "
        "каждого из них работу в обычном режиме.");
    EXPECT_EQ(texts[4], "Загрузка файлов завершена.");

    // Three records: 101 and 102 from exact names and 103 from the lower-case name with extra
    // spaces, so case and spacing do not prevent a match.
    EXPECT_EQ(records(), 3);
    EXPECT_EQ(records("`user_id`=101 AND `bodyFile`='MAT_5_2_101.pdf'"), 1);
    EXPECT_EQ(records("`user_id`=102 AND `bodyFile`='MAT_5_2_102.pdf'"), 1);
    EXPECT_EQ(records("`user_id`=103 AND `bodyFile`='MAT_5_2_103.pdf'"), 1);
    EXPECT_EQ(w->Label3->text(), "Итого загружено работ - 3 из 7");
    // The batch progress bar is back at 0 once the batch ends.
    EXPECT_EQ(w->ProgressBar2->value(), 0);
    EXPECT_TRUE(w->DBGrid1->isEnabled());
}

TEST_F(UploadWorkTest, ControlsAreLockedDuringATransferAndCancelLeavesNoRecord)
{
    start(slowReply(30.0));
    WindowFixture<TFormUploadWork> w;
    DialogRecorder& rec = w.dialogs();
    selectUser(*w, 101);
    rec.choose(makeFile(server->scratch("w.pdf"), 2000));
    bool lockedWhileRunning = false;
    // The callback runs when the transfer is seen running and before cancel is clicked, so it sees
    // every control locked except cancel.
    clickWhenTransferRuns(w.get(), "BitBtnCancel", [&] {
        lockedWhileRunning = !w->BitBtn2->isEnabled() && !w->DBGrid1->isEnabled()
            && !w->DBLookupComboBoxEDU->isEnabled() && !w->CheckBox1->isEnabled() && w->BitBtnCancel->isEnabled();
    });
    w->findChild<QPushButton*>("BitBtn2")->click();
    EXPECT_TRUE(lockedWhileRunning);
    // A cancelled single upload shows no message, writes no record and hides the cancel button
    // again.
    EXPECT_EQ(rec.count(), 0) << rec.texts().join(" | ").toStdString();
    EXPECT_EQ(records(), 0);
    EXPECT_TRUE(w->BitBtn2->isEnabled());
    EXPECT_TRUE(w->DBGrid1->isEnabled());
    EXPECT_FALSE(w->BitBtnCancel->isVisible());
}

TEST_F(UploadWorkTest, ClosingTheWindowCancelsItsTransferAndThenCloses)
{
    start(slowReply(30.0));
    QMdiArea area;
    // The window sits in an MDI area, so closing it goes through its subwindow.
    WindowFixture<TFormUploadWork> w(mdiChild<TFormUploadWork>(area));
    DialogRecorder& rec = w.dialogs();
    selectUser(*w, 101);
    rec.choose(makeFile(server->scratch("w.pdf"), 2000));
    // Here the window is closed in place of a button click, so it must cancel the running transfer
    // and only then go away.
    clickWhenTransferRuns(w.get(), "close");
    w->BitBtn2Click();
    // w.get() turns null once the window is deleted; waitUntil gives the cancel time to finish
    // first.
    EXPECT_TRUE(waitUntil([&w] { return !w.get(); }));
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(rec.count(), 0);
}

TEST_F(UploadWorkTest, BatchReportsARefusedFileAndStopsWhenCancelled)
{
    start(replyStatus(500));
    WindowFixture<TFormUploadWork> w;
    DialogRecorder& rec = w.dialogs();
    w->CheckBox1->setChecked(true);
    QDir().mkpath(server->scratch("b"));
    rec.choose(QStringList {makeFile(server->scratch("b/Иванов Иван Иванович.pdf"), 100)});
    w->BitBtn2Click();
    // In batch mode a refused file is reported with its decoded name and the server's status line,
    // and the batch still ends with its closing message.
    EXPECT_EQ(rec.texts(),
        (QStringList {
            "При загрузке файла\n\rИванов Иван Иванович\n\rвозникла ошибка\n\rHTTP/1.1 500 Internal Server Error",
            "Загрузка файлов завершена."}));
    EXPECT_EQ(records(), 0);

    server = std::make_unique<FileServer>(slowReply(30.0), FtpOptions {}, false);
    server->useInDataModule(3);
    QDir().mkpath(server->scratch("b"));
    rec.clear();
    rec.choose(QStringList {makeFile(server->scratch("b/Иванов Иван Иванович.pdf"), 100),
        makeFile(server->scratch("b/Ким Анна Сергеевна.pdf"), 100)});
    w->show();
    clickWhenTransferRuns(w.get(), "BitBtnCancel");
    w->BitBtn2Click();
    // Cancelling a batch gives one interrupted message in place of the closing one.
    EXPECT_EQ(rec.texts(), QStringList {"Загрузка файлов прервана."});
    EXPECT_EQ(server->posts("hostUploadWork.php").size(), 1);   // the second file was never sent
    EXPECT_EQ(records(), 0);
}
