// Upload of graded works by participant number and their deletion, against
// the real database and the file-server stand-in.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>

#include "SignedInArea.h"
#include "WindowFixture.h"
#include "WorksSupport.h"
#include "ui/DbLookupCombo.h"
#include "works/UnitUploadCheckWork.h"

using namespace workstest;

namespace {

// start builds the database with two ungraded works, pupil 101's in area 1 and pupil 301's in area
// 2, plus any extra SQL. It also creates a file server with the given faults and points the data
// module at it.
class UploadCheckWorkTest : public ::testing::Test {
protected:
    void start(HttpFaults faults = {}, const QString& sql = QString())
    {
        db = worksDb("INSERT INTO `tkz_untestedwork` (`areas_id`,`user_id`,`period_id`,`educationallistID`,`bodyFile`) "
                     "VALUES (1,101,2,5,'MAT_5_2_101.pdf'),(2,301,2,5,'MAT_5_2_301.pdf')"
            + (sql.isEmpty() ? QString() : ";\n" + sql));
        server = std::make_unique<FileServer>(faults, FtpOptions {}, false);
        server->useInDataModule(3);
    }
    // Counts the tkz_testedwork rows that match the condition; the default "1" counts every row.
    int records(const QString& where = "1") const { return db->count("`tkz_testedwork` WHERE " + where); }

    std::unique_ptr<SignedInArea> db;
    std::unique_ptr<FileServer> server;
};

// Rows 11 and 12 name the same file for pupil 101, so deleting only one of them must keep the file
// on the server. Row 13 is the only row for pupil 102.
const char* kTwoRecords =
    "INSERT INTO `tkz_testedwork` (`id`,`areas_id`,`user_id`,`period_id`,`educationList_id`,`bodyFile`) VALUES "
    "(11,1,101,2,5,'MAT_5_2_101.pdf'),(12,1,101,2,5,'MAT_5_2_101.pdf'),(13,1,102,2,5,'MAT_5_2_102.pdf')";

}   // namespace

TEST_F(UploadCheckWorkTest, UploadByNumberFilesTheWorkUnderItsArea)
{
    start();
    WindowFixture<TFormUploadCheckWork> w;
    DialogRecorder& rec = w.dialogs();
    EXPECT_EQ(w->windowTitle(), "Загрузка в БД проверенных и отсканированных работ");
    EXPECT_EQ(w->Label3->text(), "Итого загружено работ - 0");
    EXPECT_FALSE(w->BitBtn3->isEnabled());

    const QString path = makeFile(server->scratch("graded.pdf"), 3000);
    // The typed number keeps its spaces in the chooser's title but is read as 101. The name sent
    // as newNameFile, MAT_5_2_101.pdf, is the one pupil 101's ungraded work carries. The new row
    // takes that work's area 1, which puts it in this window's list and enables deletion.
    w->Edit1->setText(" 101 ");
    rec.choose(path);
    w->findChild<QPushButton*>("BitBtn2")->click();
    ASSERT_EQ(rec.fileRequests().size(), 1);
    EXPECT_EQ(rec.fileRequests()[0].title, "Выберите файл для загрузки проверенной работы  101 ");
    EXPECT_EQ(rec.last().text, "Файл отправлен на сервер.");
    const QList<QJsonObject> posts = server->posts("hostUploadCheckWork.php");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0]["headers"].toObject()["Referer"].toString(), DataMC->hostGlobal + "hostUploadCheckWork.php");
    const QJsonArray parts = posts[0]["parts"].toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0]["name"].toString(), "attach");
    EXPECT_EQ(parts[0]["filename"].toString(), "graded.pdf");
    EXPECT_EQ(parts[0]["content_type"].toString(), "application/x-rar-compressed");
    EXPECT_EQ(parts[1]["name"].toString(), "newNameFile");
    EXPECT_EQ(parts[1]["value"].toString(), "MAT_5_2_101.pdf");
    EXPECT_EQ(readAll(server->stored("testedwork", "MAT_5_2_101.pdf")), readAll(path));
    EXPECT_EQ(records("`areas_id`=1 AND `user_id`=101 AND `period_id`=2 AND `educationList_id`=5 AND "
                      "`bodyFile`='MAT_5_2_101.pdf'"),
        1);
    EXPECT_EQ(w->Label3->text(), "Итого загружено работ - 1");
    EXPECT_TRUE(w->BitBtn3->isEnabled());

    // Without an ungraded work the graded one is filed under area 10, out of this list.
    w->Edit1->setText("103");
    rec.choose(path);
    // The recorder is cleared after the choice is queued, so texts() holds only this upload's
    // messages.
    rec.clear();
    w->BitBtn2Click();
    EXPECT_EQ(rec.texts(), QStringList {"Файл отправлен на сервер."});
    EXPECT_EQ(records("`areas_id`=10 AND `user_id`=103 AND `bodyFile`='MAT_5_2_103.pdf'"), 1);
    EXPECT_EQ(w->list()->recordCount(), 1);
}

TEST_F(UploadCheckWorkTest, NumbersThatNameNoPupilAreRefusedBeforeTheChooser)
{
    start();
    WindowFixture<TFormUploadCheckWork> w;
    DialogRecorder& rec = w.dialogs();
    // Every case fails before the file chooser opens, so no request reaches the server and no row
    // is written. Non-numbers and the empty text share one message. -5 passes as an integer and
    // then fails the pupil lookup, like 999.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"abc", "Введенный номер участника не является целым числом."},
        {"12.5", "Введенный номер участника не является целым числом."},
        {"", "Введенный номер участника не является целым числом."}, {"-5", "Участник с номером -5 не найден."},
        {"999", "Участник с номером 999 не найден."},
        {"201", "Участник с номером 201 не найден."},   // a coordinator, not a pupil
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w->Edit1->setText(c.typed);
        w->BitBtn2Click();
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
        EXPECT_EQ(rec.last().text, c.message);
    }
    EXPECT_TRUE(rec.fileRequests().isEmpty());
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(records(), 0);
}

TEST_F(UploadCheckWorkTest, BatchTakesTheNumberFromTheFileName)
{
    start();
    WindowFixture<TFormUploadCheckWork> w;
    DialogRecorder& rec = w.dialogs();
    // CheckBox1 turns on batch mode: the number field and its label are disabled, and each file's
    // name without its extension is taken as the number.
    w->CheckBox1->click();
    EXPECT_FALSE(w->Edit1->isEnabled());
    EXPECT_FALSE(w->Label4->isEnabled());
    QDir().mkpath(server->scratch("b"));
    const QStringList files {makeFile(server->scratch("b/101.pdf"), 100), makeFile(server->scratch("b/101a.pdf"), 100),
        makeFile(server->scratch("b/999.pdf"), 100), makeFile(server->scratch("b/102.pdf"), 100)};
    // 101 is filed under area 1, 101a fails as a non-integer, 999 names no pupil, and 102, which
    // has no ungraded work, goes to area 10. Only the failures and one closing message are shown,
    // in file order, with no success box per file.
    rec.choose(files);
    w->BitBtn2Click();
    EXPECT_EQ(rec.fileRequests().last().title, "Выберите файлы для загрузки проверенных работ");
    EXPECT_EQ(rec.texts(),
        (QStringList {"Имя файла 101a не является целым числом.", "Участник с номером 999 не найден.",
            "Загрузка файлов завершена."}));
    EXPECT_EQ(records(), 2);
    EXPECT_EQ(records("`user_id`=101 AND `areas_id`=1"), 1);
    EXPECT_EQ(records("`user_id`=102 AND `areas_id`=10"), 1);
    w->CheckBox1->click();
    EXPECT_TRUE(w->Edit1->isEnabled());
}

TEST_F(UploadCheckWorkTest, DeletingKeepsTheServerFileWhileAnotherRecordNamesIt)
{
    start({}, kTwoRecords);
    server->put("testedwork", "MAT_5_2_101.pdf", "graded");
    WindowFixture<TFormUploadCheckWork> w;
    DialogRecorder& rec = w.dialogs();
    ASSERT_EQ(w->list()->recordCount(), 3);

    // Cancel at the question changes nothing.
    ASSERT_TRUE(w->list()->locate("id", 11));
    // The queued Cancel answers this first question, so the warning appears and no row changes.
    rec.answer(QMessageBox::Cancel);
    w->findChild<QPushButton*>("BitBtn3")->click();
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Warning);
    EXPECT_EQ(rec.last().text, "Файл будет удален без возможности восстановления.\n\rПродолжить?");
    EXPECT_EQ(records(), 3);

    w->list()->locate("id", 11);
    // Row 12 still names MAT_5_2_101.pdf, so row 11 is removed without a delete request and the
    // server file stays.
    w->BitBtn3Click();
    EXPECT_EQ(records("`id`=11"), 0);
    EXPECT_TRUE(server->posts("deleteCheckWork.php").isEmpty());
    EXPECT_TRUE(QFile::exists(server->stored("testedwork", "MAT_5_2_101.pdf")));

    ASSERT_TRUE(w->list()->locate("id", 12));
    // Row 12 was the last row naming the file, so deleteCheckWork.php is posted with that name as
    // its only part, and the server file is removed.
    w->BitBtn3Click();
    EXPECT_EQ(records("`id`=12"), 0);
    const QList<QJsonObject> posts = server->posts("deleteCheckWork.php");
    ASSERT_EQ(posts.size(), 1);
    const QJsonArray parts = posts[0]["parts"].toArray();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0]["name"].toString(), "nameDeleteFile");
    EXPECT_EQ(parts[0]["value"].toString(), "MAT_5_2_101.pdf");
    EXPECT_EQ(posts[0]["headers"].toObject()["Referer"].toString(), DataMC->hostGlobal + "deleteCheckWork.php");
    EXPECT_FALSE(QFile::exists(server->stored("testedwork", "MAT_5_2_101.pdf")));
    EXPECT_EQ(w->list()->recordCount(), 1);
    EXPECT_EQ(rec.count(), 3);   // the three questions, no other box
}

TEST_F(UploadCheckWorkTest, ARefusedDeletionKeepsTheRecord)
{
    // Every request gets a 500. Row 13 is the only row naming MAT_5_2_102.pdf, so deleting it
    // needs the server. The refusal keeps the row, shows the status in an error and leaves the
    // delete button enabled.
    start(replyStatus(500), kTwoRecords);
    WindowFixture<TFormUploadCheckWork> w;
    DialogRecorder& rec = w.dialogs();
    ASSERT_TRUE(w->list()->locate("id", 13));
    w->BitBtn3Click();
    EXPECT_EQ(records("`id`=13"), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_TRUE(rec.last().text.startsWith("Не удалось удалить файл с сервера:\n\r")) << rec.last().text.toStdString();
    EXPECT_TRUE(rec.last().text.contains("500"));
    EXPECT_EQ(w->list()->recordCount(), 3);
    EXPECT_TRUE(w->BitBtn3->isEnabled());
}
