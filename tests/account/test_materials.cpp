// The window of methodological materials: the list, sorting, and opening a
// document from the server through the desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "DialogRecorder.h"
#include "GridDriver.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "account/UnitMethod.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "ui/DbGrid.h"

namespace {

// Each test gets a fresh TestDb seeded with two periods, of which only id 2 is active, and two
// subjects. The data module is started before any window is built, so TFormMethod finds these rows
// when it opens.
class MaterialsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDb>(
            "INSERT INTO `tkz_periods` (`id`,`name`,`active`) VALUES (1,'2023-2024',0),(2,'2024-2025',1);\n"
            "INSERT INTO `tkz_educationallist` (`id`,`nameEdu`) VALUES (1,'Физика'),(2,'Астрономия')");
        db->startDataModule();
    }
    // Two of the three materials are in period 2 and one archive is in period 1. The name "astro
    // keys.pdf" holds a space so the opening test can check that the name reaches the desktop as
    // "astro%20keys.pdf".
    void addMaterials()
    {
        db->execScript(
            "INSERT INTO `tkz_methodology` (`educationlListID`,`periodID`,`comment`,`bodyFile`) VALUES "
            "(1,2,'Задания МЭ','fiz_2024.pdf'),(2,2,'Ключи','astro keys.pdf'),(1,1,'Архив','a_fiz_2023.zip')");
    }
    std::unique_ptr<TestDb> db;
};

// No materials are inserted here. Both the button click and the direct BitBtn4Click call must
// leave the desktop recorder empty, so the handler has to cope with an empty dataset as well as
// the disabled button.
TEST_F(MaterialsWindowTest, EmptyListHasViewingDisabled)
{
    WindowFixture<TFormMethod> w;
    DesktopRecorder& desk = w.desktop();
    EXPECT_EQ(w->windowTitle(), "Просмотр и скачивание контрольно-измерительных материалов");
    auto* view = w->findChild<QPushButton*>("BitBtn4");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text(), "Просмотр");
    EXPECT_FALSE(view->isEnabled());
    view->click();
    w->BitBtn4Click();
    EXPECT_TRUE(desk.requests().isEmpty());
}

// The window is hosted as an MDI child so the test can check that closing it through BitBtn1 also
// removes its subwindow from the area.
TEST_F(MaterialsWindowTest, ChosenRowOpensItsDocumentFromTheServer)
{
    addMaterials();
    QMdiArea area;
    area.resize(1000, 500);
    WindowFixture<TFormMethod> window(mdiChild<TFormMethod>(area));
    DesktopRecorder& desk = window.desktop();
    TFormMethod* w = window.get();

    auto* grid = w->findChild<DbGrid*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    Dataset* ds = grid->dataset();
    ASSERT_EQ(ds->recordCount(), 3);
    // By year, then olympiad.
    QStringList files;
    for (int r = 0; r < ds->recordCount(); ++r)
        files << ds->value(r, "bodyFile").toString();
    // Worked order: the 2023-2024 archive comes first. Within 2024-2025, Астрономия sorts before
    // Физика, which gives the archive, then the keys, then the tasks.
    EXPECT_EQ(files, QStringList({"a_fiz_2023.zip", "astro keys.pdf", "fiz_2024.pdf"}));
    EXPECT_EQ(DatasetModel::of(ds)->headerData(grid->viewColumnOf("name"), Qt::Horizontal, Qt::DisplayRole).toString(),
        "Уч. год");
    EXPECT_EQ(
        DatasetModel::of(ds)->headerData(grid->viewColumnOf("comment"), Qt::Horizontal, Qt::DisplayRole).toString(),
        "Коментарий");

    auto* view = w->findChild<QPushButton*>("BitBtn4");
    ASSERT_TRUE(view->isEnabled());
    const GridDriver driver(grid);
    // Row 1 is "astro keys.pdf", so the button click makes request 0. The double click on row 2
    // opens "fiz_2024.pdf" as request 1 without the button.
    driver.clickCell(1, "nameEdu");
    view->click();
    driver.doubleClickCell(2, "comment");
    // Sorted by comment (Архив, Задания МЭ, Ключи) the last row is another document.
    driver.clickTitle("comment");
    ASSERT_EQ(ds->recordCount(), 3);
    // After sorting by comment, row 2 holds Ключи, which is "astro keys.pdf" again, and it becomes
    // request 2.
    driver.clickRow(2);
    view->click();

    // Each expected target is hostGlobal, then the MethodologyMaterials folder, then the file name
    // with its space percent-encoded.
    const QString folder = DataMC->hostGlobal + "MethodologyMaterials/";
    ASSERT_EQ(desk.requests().size(), 3);
    EXPECT_EQ(desk.requests().at(0).target, folder + "astro%20keys.pdf");
    EXPECT_EQ(desk.requests().at(1).target, folder + "fiz_2024.pdf");
    EXPECT_EQ(desk.requests().at(2).target, folder + "astro%20keys.pdf");

    w->findChild<QPushButton*>("BitBtn1")->click();
    // Posted deferred deletions are flushed here; only after that is the fixture pointer expected
    // to read null and the area to have no subwindows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.get(), nullptr);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(MaterialsWindowTest, AFileNameFromTheDatabaseIsOneEncodedPartOfTheAddress)
{
    // Names that would otherwise end the path, start a query or a fragment,
    // or climb out of the folder.
    const QStringList names = {"Ключи 9 класс.pdf", "a#b?c=1.pdf", "../../admin/x.pdf", "50%.pdf"};
    // Each row's comment is its index in names. The grid may order rows differently from
    // insertion, so the loop below reads bodyFile back row by row.
    for (int i = 0; i < names.size(); ++i)
        db->exec(QString("INSERT INTO `tkz_methodology` (`educationlListID`,`periodID`,`comment`,`bodyFile`) "
                         "VALUES (1,2,'%1','%2')")
                     .arg(i)
                     .arg(names.at(i)));
    WindowFixture<TFormMethod> w;
    DesktopRecorder& desk = w.desktop();
    auto* grid = w->findChild<DbGrid*>("DBGrid1");
    const GridDriver driver(grid);
    auto* view = w->findChild<QPushButton*>("BitBtn4");
    QStringList opened;
    // The names are collected in grid order, which is also the order of the desktop requests.
    // Request i is therefore compared with opened.at(i), not with names.at(i).
    for (int r = 0; r < grid->dataset()->recordCount(); ++r) {
        driver.clickRow(r);
        view->click();
        opened << grid->dataset()->value(r, "bodyFile").toString();
    }
    ASSERT_EQ(desk.requests().size(), names.size());
    const QUrl folder(DataMC->hostGlobal + "MethodologyMaterials/");
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(opened.at(i).toStdString());
        // StrictMode makes a raw space or a "%" not followed by hex digits invalid. So "50%.pdf"
        // and the Cyrillic name with spaces must arrive fully encoded.
        const QUrl url(desk.requests().at(i).target, QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << desk.requests().at(i).target.toStdString();
        EXPECT_TRUE(url.query().isEmpty());
        EXPECT_TRUE(url.fragment().isEmpty());
        // The encoded path is split at its last slash. The part before it must equal the folder
        // path exactly, so "../" cannot leave the folder and the slashes in the name must be
        // encoded. The last segment must decode back to the whole stored name, and the empty query
        // and fragment checks mean "#" and "?" were encoded too.
        const QString path = url.path(QUrl::FullyEncoded);
        const qsizetype slash = path.lastIndexOf('/');
        EXPECT_EQ(path.left(slash + 1), folder.path(QUrl::FullyEncoded));
        EXPECT_EQ(QUrl::fromPercentEncoding(path.mid(slash + 1).toUtf8()), opened.at(i));
    }
}

}   // namespace
