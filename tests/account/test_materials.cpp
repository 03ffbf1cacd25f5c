// The window of methodological materials: the list, sorting, and opening a
// document from the server through the desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>

#include "DialogRecorder.h"
#include "TestDb.h"
#include "account/UnitMethod.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "ui/DbGrid.h"

namespace {

class MaterialsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDb>(
            "INSERT INTO `tkz_periods` (`id`,`name`,`active`) VALUES (1,'2023-2024',0),(2,'2024-2025',1);\n"
            "INSERT INTO `tkz_educationallist` (`id`,`nameEdu`) VALUES (1,'Физика'),(2,'Астрономия')");
        db->startDataModule();
    }
    void addMaterials()
    {
        db->execScript(
            "INSERT INTO `tkz_methodology` (`educationlListID`,`periodID`,`comment`,`bodyFile`) VALUES "
            "(1,2,'Задания МЭ','fiz_2024.pdf'),(2,2,'Ключи','astro keys.pdf'),(1,1,'Архив','a_fiz_2023.zip')");
    }
    static void doubleClick(DbGrid* grid, int row, int col)
    {
        const QPoint at = grid->visualRect(grid->model()->index(row, col)).center();
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                 QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &e);
        }
    }

    std::unique_ptr<TestDb> db;
};

TEST_F(MaterialsWindowTest, EmptyListHasViewingDisabled)
{
    DesktopRecorder desk;
    TFormMethod w;
    EXPECT_EQ(w.windowTitle(), "Просмотр и скачивание контрольно-измерительных материалов");
    auto* view = w.findChild<QPushButton*>("BitBtn4");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text(), "Просмотр");
    EXPECT_FALSE(view->isEnabled());
    view->click();
    w.BitBtn4Click();
    EXPECT_TRUE(desk.requests().isEmpty());
}

TEST_F(MaterialsWindowTest, ChosenRowOpensItsDocumentFromTheServer)
{
    addMaterials();
    DesktopRecorder desk;
    QMdiArea area;
    auto* w = new TFormMethod;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area.addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    area.resize(1000, 500);
    area.show();
    EXPECT_EQ(FormMethod, w);

    auto* grid = w->findChild<DbGrid*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    Dataset* ds = grid->dataset();
    ASSERT_EQ(ds->recordCount(), 3);
    // By year, then olympiad.
    QStringList files;
    for (int r = 0; r < ds->recordCount(); ++r)
        files << ds->value(r, "bodyFile").toString();
    EXPECT_EQ(files, QStringList({"a_fiz_2023.zip", "astro keys.pdf", "fiz_2024.pdf"}));
    EXPECT_EQ(DatasetModel::of(ds)->headerData(grid->viewColumnOf("name"), Qt::Horizontal, Qt::DisplayRole).toString(),
        "Уч. год");
    EXPECT_EQ(
        DatasetModel::of(ds)->headerData(grid->viewColumnOf("comment"), Qt::Horizontal, Qt::DisplayRole).toString(),
        "Коментарий");

    auto* view = w->findChild<QPushButton*>("BitBtn4");
    ASSERT_TRUE(view->isEnabled());
    grid->setCurrentIndex(grid->model()->index(1, grid->viewColumnOf("nameEdu")));
    view->click();
    doubleClick(grid, 2, grid->viewColumnOf("comment"));
    // Sorted by comment (Архив, Задания МЭ, Ключи) the last row is another document.
    grid->clickTitle("comment");
    ASSERT_EQ(ds->recordCount(), 3);
    grid->setCurrentIndex(grid->model()->index(2, 0));
    view->click();

    const QString folder = DataMC->hostGlobal + "MethodologyMaterials/";
    ASSERT_EQ(desk.requests().size(), 3);
    EXPECT_EQ(desk.requests().at(0).target, folder + "astro keys.pdf");
    EXPECT_EQ(desk.requests().at(1).target, folder + "fiz_2024.pdf");
    EXPECT_EQ(desk.requests().at(2).target, folder + "astro keys.pdf");

    w->findChild<QPushButton*>("BitBtn1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormMethod, nullptr);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

}   // namespace
