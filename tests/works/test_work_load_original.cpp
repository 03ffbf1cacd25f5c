// Download of ungraded works into the olympiad's folder: sanitised names,
// pupils of one name kept apart, a work recorded twice fetched once, failed
// downloads reported by name without partial files, cancel.
#include <gtest/gtest.h>

#include <QDir>
#include <QItemSelectionModel>

#include "SignedInArea.h"
#include "WindowFixture.h"
#include "WorksSupport.h"
#include "ui/DbLookupCombo.h"
#include "works/UnitWorkLoadOriginal.h"

using namespace workstest;

namespace {

const QByteArray kIvanov = QByteArray("%PDF-1.4 Иванов ") + QByteArray(200000, 'i');
const QByteArray kSmirnov106 = QByteArray("%PDF-1.4 106 ") + QByteArray(1000, 's');
const QByteArray kSmirnov107 = QByteArray("%PDF-1.4 107 ") + QByteArray(1000, 't');
const QByteArray kKim = QByteArray("%PDF-1.4 Ким");

class WorkLoadOriginalTest : public ::testing::Test {
protected:
    void start(HttpFaults faults)
    {
        db = worksDb(
            "INSERT INTO `tkz_untestedwork` (`areas_id`,`user_id`,`period_id`,`educationallistID`,`bodyFile`) VALUES "
            "(1,101,2,5,'MAT_5_2_101.pdf'),(1,101,2,5,'MAT_5_2_101.pdf'),(1,106,2,5,'MAT_5_2_106.pdf'),"
            "(1,107,2,5,'MAT_5_2_107.pdf'),(1,105,2,5,'MAT_5_2_105.pdf'),(1,102,2,5,'MAT_5_2_102.pdf'),"
            "(2,301,2,5,'MAT_5_2_301.pdf'),(1,103,1,5,'MAT_5_1_103.pdf')");
        server = std::make_unique<FileServer>(faults, FtpOptions {}, false);
        server->useInDataModule(2);
        server->put("untestedwork", "MAT_5_2_101.pdf", kIvanov);
        server->put("untestedwork", "MAT_5_2_106.pdf", kSmirnov106);
        server->put("untestedwork", "MAT_5_2_107.pdf", kSmirnov107);
        server->put("untestedwork", "MAT_5_2_102.pdf", kKim);
        // MAT_5_2_105.pdf is not on the server.
    }
    QString folder() const { return downloadFolder(*db); }
    QStringList saved() const { return filesIn(folder()); }
    int gets(const QString& name) const
    {
        int n = 0;
        for (const QJsonObject& r : server->requests())
            if (r["method"].toString() == "GET" && r["path"].toString() == "/untestedwork/" + name)
                ++n;
        return n;
    }

    std::unique_ptr<SignedInArea> db;
    std::unique_ptr<FileServer> server;
};

}   // namespace

TEST_F(WorkLoadOriginalTest, AllWorksLandUnderTheSanitisedFolderAndFailuresAreNamed)
{
    start(slowReply(6.0, "MAT_5_2_102"));
    WindowFixture<TFormWorkLoadOriginal> w;
    DialogRecorder& rec = w.dialogs();
    DesktopRecorder& desk = w.desktop();
    EXPECT_EQ(w->windowTitle(), "Сохранение на локальном компьютере работ участников");
    ASSERT_EQ(w->list()->recordCount(), 6);   // area 1, active period
    w->findChild<QPushButton*>("BitBtn3")->click();

    EXPECT_EQ(saved(),
        (QStringList {"Иванов Иван Иванович.pdf", "Смирнов Алексей Ильич (107).pdf", "Смирнов Алексей Ильич.pdf"}));
    EXPECT_EQ(readAll(folder() + "/Иванов Иван Иванович.pdf"), kIvanov);
    EXPECT_EQ(readAll(folder() + "/Смирнов Алексей Ильич.pdf"), kSmirnov106);
    EXPECT_EQ(readAll(folder() + "/Смирнов Алексей Ильич (107).pdf"), kSmirnov107);
    EXPECT_EQ(gets("MAT_5_2_101.pdf"), 1);   // recorded twice, fetched once

    ASSERT_EQ(rec.count(), 2) << rec.texts().join(" | ").toStdString();
    EXPECT_EQ(rec.records()[0].kind, Dialogs::Kind::Error);
    const QString failed = rec.records()[0].text;
    EXPECT_TRUE(failed.startsWith("Не удалось скачать файлы:\n\r"));
    EXPECT_TRUE(failed.contains("Сидорова Мария Ивановна (MAT_5_2_105.pdf)")) << failed.toStdString();
    EXPECT_TRUE(failed.contains("404"));
    EXPECT_TRUE(failed.contains("Ким Анна Сергеевна (MAT_5_2_102.pdf)")) << failed.toStdString();
    EXPECT_FALSE(failed.contains("Иванов Иван"));
    EXPECT_EQ(rec.records()[1].kind, Dialogs::Kind::Information);
    EXPECT_EQ(rec.records()[1].text, "Скачивание файлов завершено.\n\rФайлы сохранены в папке:\n\r" + folder());
    ASSERT_EQ(desk.requests().size(), 1);
    EXPECT_EQ(desk.requests()[0].target, folder());
    EXPECT_TRUE(w->BitBtn3->isEnabled());
}

TEST_F(WorkLoadOriginalTest, OnlyTheSelectedRowsAreSaved)
{
    start({});
    WindowFixture<TFormWorkLoadOriginal> w;
    DialogRecorder& rec = w.dialogs();
    DesktopRecorder& desk = w.desktop();
    w->DBGrid1->clearSelection();
    w->BitBtn2Click();
    EXPECT_EQ(rec.last().text, "Нет выбранных файлов для скачивания");
    EXPECT_TRUE(desk.requests().isEmpty());

    ASSERT_TRUE(w->list()->locate("id", 107));
    const int row = w->list()->current();
    w->DBGrid1->selectionModel()->select(
        w->DBGrid1->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->findChild<QPushButton*>("BitBtn2")->click();
    // The name the whole list gives it, whatever else is chosen.
    EXPECT_EQ(saved(), QStringList {"Смирнов Алексей Ильич (107).pdf"});
    EXPECT_EQ(readAll(folder() + "/Смирнов Алексей Ильич (107).pdf"), kSmirnov107);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    EXPECT_EQ(desk.requests().size(), 1);
}

TEST_F(WorkLoadOriginalTest, CancelStopsTheDownloadsAndLeavesNoPartialFiles)
{
    start(slowReply(30.0));
    WindowFixture<TFormWorkLoadOriginal> w;
    DialogRecorder& rec = w.dialogs();
    DesktopRecorder& desk = w.desktop();
    bool locked = false;
    clickWhenTransferRuns(
        w.get(), "BitBtnCancel", [&] { locked = !w->BitBtn3->isEnabled() && !w->DBGrid1->isEnabled(); });
    w->BitBtn3Click();
    EXPECT_TRUE(locked);
    EXPECT_TRUE(saved().isEmpty()) << saved().join(",").toStdString();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Скачивание файлов прервано.\n\rСохранено файлов: 0");
    EXPECT_TRUE(desk.requests().isEmpty());
    EXPECT_TRUE(w->BitBtn3->isEnabled());
}

TEST_F(WorkLoadOriginalTest, AnOlympiadWithoutWorksHasNothingToSave)
{
    start({});
    WindowFixture<TFormWorkLoadOriginal> w;
    DialogRecorder& rec = w.dialogs();
    ASSERT_TRUE(w->DBLookupComboBox1->setKeyValue(6));
    EXPECT_EQ(w->list()->recordCount(), 0);
    EXPECT_FALSE(w->BitBtn2->isEnabled());
    w->findChild<QPushButton*>("BitBtn3")->click();
    EXPECT_EQ(rec.last().text, "Нет файлов для скачивания");
    EXPECT_TRUE(server->requests().isEmpty());
}
