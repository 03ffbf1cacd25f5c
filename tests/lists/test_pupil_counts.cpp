// The pupil counts: the per-class sums with their charts, the detailed table
// and the registered pupils by class.
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QToolButton>
#include <memory>

#include "DialogRecorder.h"
#include "GridDriver.h"
#include "ListsSupport.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "schools/UnitSizeDetail.h"
#include "schools/UnitSizeUsersClass.h"
#include "schools/UnitStudentSize.h"

namespace {

// Adds to the list fixture only the folder where the count windows save their pictures.
class PupilCountsTest : public ListsTest {
protected:
    // The saved-picture paths expected by the tests are built from this folder under the
    // database's output directory.
    QString statDir() const { return db->outputDir() + "/Статистика"; }
};

// Returns the first series of the view's chart cast to a bar series; callers dereference it at
// once, so the chart must already hold a bar series.
QBarSeries* barsOf(QChartView* v)
{
    return qobject_cast<QBarSeries*>(v->chart()->series().value(0));
}

// Returns the categories of the first category axis attached to the bars, or an empty list when
// none is attached.
QStringList categoriesOf(QChartView* v)
{
    for (QAbstractAxis* a : barsOf(v)->attachedAxes())
        if (auto* x = qobject_cast<QBarCategoryAxis*>(a))
            return x->categories();
    return {};
}

// Copies the bar values in order so that a whole series can be compared in one check.
QList<double> valuesOf(QBarSet* set)
{
    QList<double> out;
    for (int i = 0; i < set->count(); ++i)
        out << set->at(i);
    return out;
}

// A picture of one colour is a blank.
int coloursIn(const QString& path)
{
    // A file that cannot be read yields an empty image and therefore a count of 0.
    const QImage img(path);
    QSet<QRgb> seen;
    // Sampling every third pixel in each direction keeps the count quick; a blank picture still
    // yields 1.
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            seen.insert(img.pixel(x, y));
    return seen.size();
}

// Checks the per-class sums with the totals drawn from them, the bar chart of both series and the
// pie of the two shares, for the signed-in area's fixture.
TEST_F(PupilCountsTest, SumsByClassAndTheirCharts)
{
    WindowFixture<TFormStudentSize> w;
    // The window title ends with today's date.
    EXPECT_EQ(w->windowTitle(), "Численность обучающихся ОО по классам, в том числе с ОВЗ " + today());
    // Every school of the area, the inactive one too; never another area's.
    QStringList expected;
    // The arrays are indexed by class minus one: class 2 holds 20, class 5 holds 37 with 3 of them
    // with limited health, class 11 holds 15, so the total is 20 + 37 + 15 = 72.
    const int sizes[] = {0, 20, 0, 0, 37, 0, 0, 0, 0, 0, 15};
    const int ovz[] = {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0};
    // One expected row per class, all eleven even when empty, e.g. "5|37|3" for class 5.
    for (int k = 1; k <= 11; ++k)
        expected << QString("%1|%2|%3").arg(k).arg(sizes[k - 1]).arg(ovz[k - 1]);
    EXPECT_EQ(rowsOf(w->perClass(), {"classStudy", "classSize", "ovz"}), expected);
    // The totals shown are 72 pupils, 3 of them with limited health.
    EXPECT_EQ(w->total(), 72);
    EXPECT_EQ(w->withOvz(), 3);

    // Bars: both series by class.
    QBarSeries* bars = barsOf(w->DBChart1);
    // The bar chart holds two series: the totals and the limited-health counts.
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets().at(0)->label(), "Численность");
    EXPECT_EQ(bars->barSets().at(1)->label(), "ОВЗ");
    // Both series follow the class order 1 to 11.
    EXPECT_EQ(valuesOf(bars->barSets().at(0)), QList<double>({0, 20, 0, 0, 37, 0, 0, 0, 0, 0, 15}));
    EXPECT_EQ(valuesOf(bars->barSets().at(1)), QList<double>({0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(categoriesOf(w->DBChart1), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    // The bar chart carries the window title as its own title.
    EXPECT_EQ(w->DBChart1->chart()->title(), w->windowTitle());

    // The pie: the two parts of the whole, the bigger pulled out, shares in the labels.
    QPieSeries* pie = w->pie();
    EXPECT_EQ(pie->name(), "Доля с ОВЗ");
    // The pie chart title is followed by today's date.
    EXPECT_EQ(w->DBChart2->chart()->title(), "Доля обучающихся с ОВЗ " + today());
    ASSERT_EQ(pie->count(), 2);
    // The first slice is the rest of the whole, 72 - 3 = 69, and the second is the 3 with limited
    // health.
    EXPECT_EQ(pie->slices().at(0)->value(), 69);
    EXPECT_EQ(pie->slices().at(1)->value(), 3);
    EXPECT_EQ(pie->sum(), 72);
    // The shares are printed with one decimal and a comma: 69 / 72 = 95.83 gives "95,8 %", and 3 /
    // 72 = 4.17 gives "4,2 %".
    EXPECT_EQ(pie->slices().at(0)->label(), "Без ОВЗ: 95,8 %");
    EXPECT_EQ(pie->slices().at(1)->label(), "С ОВЗ: 4,2 %");
    // Only the bigger slice is pulled out of the pie.
    EXPECT_TRUE(pie->slices().at(0)->isExploded());
    EXPECT_FALSE(pie->slices().at(1)->isExploded());
}

// Checks an area with no counts at all.
TEST_F(PupilCountsTest, AnAreaWithoutCountsShowsElevenZeroClassesAndAnEmptyPie)
{
    // After this sign-in the window reads an area with no counts, so every class row must come
    // back as zero.
    db->signInAs({1, 3});
    WindowFixture<TFormStudentSize> w;
    // All eleven classes are listed even for an area without counts.
    ASSERT_EQ(w->perClass()->recordCount(), 11);
    for (int r = 0; r < 11; ++r) {
        EXPECT_EQ(w->perClass()->value(r, "classSize").toInt(), 0);
        EXPECT_EQ(w->perClass()->value(r, "ovz").toInt(), 0);
    }
    // With a zero sum the pie still keeps both of its slices.
    ASSERT_EQ(w->pie()->count(), 2);
    EXPECT_EQ(w->pie()->sum(), 0);
}

// Tests the switches.
TEST_F(PupilCountsTest, SwitchesActOnBothCharts)
{
    // Checks that the three switches and the colour button act on both charts at once.
    WindowFixture<TFormStudentSize> w;
    auto* depth = w->findChild<QCheckBox*>("CheckBox1");
    auto* legend = w->findChild<QCheckBox*>("CheckBox2");
    auto* marks = w->findChild<QCheckBox*>("CheckBox3");
    ASSERT_TRUE(depth && legend && marks);
    EXPECT_EQ(depth->text(), "3D");
    EXPECT_EQ(legend->text(), "Легенда");
    EXPECT_EQ(marks->text(), "Маркеры");
    // As opened: depth and legends on, value labels off.
    const auto state = [&] {
        QStringList s;
        for (QChartView* v : {w->DBChart1, w->DBChart2})
            s << QString("%1%2").arg(v->chart()->isDropShadowEnabled()).arg(v->chart()->legend()->isVisible());
        // The value-label and gradient flags follow the two chart digits.
        s << QString::number(barsOf(w->DBChart1)->isLabelsVisible())
          << QString::number(w->pie()->slices().at(0)->isLabelVisible())
          << QString::number(barsOf(w->DBChart1)->barSets().at(0)->brush().gradient() != nullptr)
          << QString::number(w->pie()->slices().at(1)->brush().gradient() != nullptr);
        return s.join(',');
    };
    EXPECT_EQ(state(), "11,11,0,0,1,1");
    // Turning depth off drops the shadow and the gradients on both charts but leaves the legends,
    // giving "01,01,0,0,0,0".
    depth->click();
    EXPECT_EQ(state(), "01,01,0,0,0,0");
    // The flat colours come back as they were.
    EXPECT_EQ(barsOf(w->DBChart1)->barSets().at(0)->brush().color(), CountCharts::seriesColor(0));
    // Turning the legends off hides them on both charts.
    legend->click();
    EXPECT_EQ(state(), "00,00,0,0,0,0");
    // Turns the markers on.
    marks->click();
    // The marks switch turns on the value labels of the bars and of the pie together.
    EXPECT_EQ(state(), "00,00,1,1,0,0");

    // The background colour chosen becomes both charts' background; Cancel keeps it.
    Dialogs::setColorRecorder([](const QColor&) { return QColor(255, 250, 200); });
    // Opens the colour chooser through the first tool button.
    w->findChild<QToolButton*>("SpeedButton1")->click();
    EXPECT_EQ(w->DBChart1->chart()->backgroundBrush().color(), QColor(255, 250, 200));
    EXPECT_EQ(w->DBChart2->chart()->backgroundBrush().color(), QColor(255, 250, 200));
    // An invalid QColor is what Cancel returns, and the background set before must survive it.
    Dialogs::setColorRecorder([](const QColor&) { return QColor(); });
    // Pressing the button again now gets Cancel.
    w->findChild<QToolButton*>("SpeedButton1")->click();
    EXPECT_EQ(w->DBChart2->chart()->backgroundBrush().color(), QColor(255, 250, 200));
    // Clears the colour recorder.
    Dialogs::setColorRecorder({});
}

// Checks that saved pictures get free names, are real BMP files and are not blank.
TEST_F(PupilCountsTest, PicturesAreSavedUnderFreeNamesAndAreNotBlank)
{
    WindowFixture<TFormStudentSize> w;
    DialogRecorder& rec = w.dialogs();
    // The save button is found by its name.
    auto* save = w->findChild<QToolButton*>("SpeedButton2");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->toolTip(), "Сохранить изображение");
    // Two saves in a row show that each save takes the next free index: the first writes the "(0)"
    // files and the second the "(1)" files, with one message per save.
    save->click();
    save->click();
    ASSERT_EQ(rec.count(), 2);
    // These are the names of the second save.
    const QString bars1 = statDir() + "/(1) Численность обучающихся .bmp";
    const QString pie1 = statDir() + "/(1) Доля обучающихся c ОВЗ .bmp";
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    // The paths in the platform's separators, as the workbook message shows them.
    EXPECT_EQ(rec.last().text,
        "Изображения сохранены в файлах:\n\r" + QDir::toNativeSeparators(bars1) + "\n\r"
            + QDir::toNativeSeparators(pie1));
    // Every one of the four files is checked to be a real BMP with more than three sampled
    // colours, so none of them is a blank picture.
    for (const QString& p : {statDir() + "/(0) Численность обучающихся .bmp", bars1,
             statDir() + "/(0) Доля обучающихся c ОВЗ .bmp", pie1}) {
        EXPECT_GT(coloursIn(p), 3) << p.toStdString();
        EXPECT_EQ(QImageReader::imageFormat(p), "bmp");
    }

    // The registered pupils' chart is saved the same way.
    WindowFixture<TFormSizeUsersClass> u;
    // Saves the single chart.
    u->findChild<QToolButton*>("SpeedButton2")->click();
    ASSERT_EQ(u.dialogs().count(), 1);
    const QString one = statDir() + "/(0) Количество зарегистрированных .bmp";
    // The path in the message is shown with the platform's separators.
    EXPECT_EQ(u.dialogs().last().text, "Изображение сохранено в файле:\n\r" + QDir::toNativeSeparators(one));
    // The single picture is not blank either.
    EXPECT_GT(coloursIn(one), 3);
}

// Checks the detail table, whose 23 columns are the school name, 11 class totals and 11 class
// counts with limited health, and whose 4 rows are two header rows and two schools.
TEST_F(PupilCountsTest, DetailGridHasTwoMergedHeaderRowsAndGreenZeroCells)
{
    // Opens the detail window.
    WindowFixture<TFormSizeDetail> w;
    QTableWidget* g = w->StringGrid1;
    // Active schools with counts only: Гимназия №1 and Лицей №2.
    ASSERT_EQ(g->columnCount(), 23);
    // The table has two header rows and one row per school.
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->item(0, 0)->text(), "ОО:");
    // The first header cell spans both header rows.
    EXPECT_EQ(g->rowSpan(0, 0), 2);
    EXPECT_EQ(g->item(0, 1)->text(), "Общая численность обучающихся по классам обучения");
    // Each group header spans its 11 class columns.
    EXPECT_EQ(g->columnSpan(0, 1), 11);
    EXPECT_EQ(g->item(0, 12)->text(), "В том числе с ОВЗ по классам обучения");
    EXPECT_EQ(g->columnSpan(0, 12), 11);
    // The second header row numbers the classes from 1 in column 1 to 11 in column 22.
    EXPECT_EQ(g->item(1, 1)->text(), "1");
    EXPECT_EQ(g->item(1, 22)->text(), "11");
    // The header font is Tahoma.
    EXPECT_EQ(g->item(0, 1)->font().family(), "Tahoma");
    EXPECT_EQ(g->item(0, 1)->font().pointSize(), 12);
    // The header text is bold Tahoma at 12 points.
    EXPECT_TRUE(g->item(0, 1)->font().bold());

    // The schools follow the header rows.
    EXPECT_EQ(g->item(2, 0)->text(), "Гимназия №1");
    // The school names are in 8 point.
    EXPECT_EQ(g->item(2, 0)->font().pointSize(), 8);
    EXPECT_EQ(g->item(3, 0)->text(), "Лицей №2");
    // Гимназия №1: class 1 empty (green), class 2 of 20 (white), class 5 with 2 of limited health.
    EXPECT_EQ(g->item(2, 1)->text(), "0");
    // A zero count is marked in green, while a non-zero count keeps a white background.
    EXPECT_EQ(g->item(2, 1)->background().color(), QColor(152, 252, 152));
    EXPECT_EQ(g->item(2, 2)->text(), "20");
    EXPECT_EQ(g->item(2, 2)->background().color(), QColor(Qt::white));
    // Column 16 is 12 + (5 - 1), the class 5 cell of the limited-health half.
    EXPECT_EQ(g->item(2, 16)->text(), "2");
    EXPECT_EQ(g->item(2, 16)->font().pointSize(), 12);
    // Every count of Лицей №2 is zero, so each of its cells is green.
    for (int c = 1; c < 23; ++c)
        EXPECT_EQ(g->item(3, c)->background().color(), QColor(152, 252, 152)) << c;
    // The name column is set to 450 wide.
    EXPECT_EQ(g->columnWidth(0), 450);
}

// Checks the count of active pupils with additional data per class, its one-series chart and a
// sort by a column title.
TEST_F(PupilCountsTest, RegisteredPupilsByClassWithTheirChart)
{
    // Opens the registered pupils window.
    WindowFixture<TFormSizeUsersClass> w;
    // Active pupils with additional data, a NULL class in a row of its own.
    EXPECT_EQ(rowsOf(w->list(), {"classStudy", "kol"}), QStringList({"|1", "5|1", "6|1", "7|1"}));
    // The chart has a single series, the registered pupils.
    QBarSeries* bars = barsOf(w->DBChart1);
    // There is one bar set.
    ASSERT_EQ(bars->count(), 1);
    EXPECT_EQ(bars->barSets().at(0)->label(), "Зарегистр.");
    EXPECT_EQ(valuesOf(bars->barSets().at(0)), QList<double>({1, 1, 1, 1}));
    // The NULL class gets a blank " " category so its bar still has a place on the axis.
    EXPECT_EQ(categoriesOf(w->DBChart1), QStringList({" ", "5", "6", "7"}));
    EXPECT_EQ(w->DBChart1->chart()->title(),
        "Количество зарегистрированных активных<br>участников по классам обучения<br>(заполнивших "
        "дополнительные личные данные)");
    // Sorting by a title redraws the chart in the new order.
    GridDriver(w->DBGrid1).clickTitle("kol");
    EXPECT_EQ(valuesOf(barsOf(w->DBChart1)->barSets().at(0)).size(), 4);
}

// A title click reads the list again through the window's own reload: a read
// that fails shows its error and leaves the window working; the next click
// sorts as asked, in the signed-in area, back on the row the user was on.
TEST_F(PupilCountsTest, ATitleClickSortsThroughTheWindowsReload)
{
    // Adds two pupils of area 1 in class 6 and one of area 2 in class 7, so area 1's class 6 grows
    // from 1 to 3 while class 7 stays at 1.
    db->execScript("INSERT INTO tkz_users (id, roleID, surname, name, patronymic, areaID, isActive) VALUES"
                   " (120, 4, 'x', 'x', 'x', 1, 1), (121, 4, 'x', 'x', 'x', 1, 1), (122, 4, 'x', 'x', 'x', 2, 1);\n"
                   "INSERT INTO tkz_users4add (usersID, classStudy) VALUES (120, 6), (121, 6), (122, 7)");
    // Opens the window after the extra pupils are inserted.
    WindowFixture<TFormSizeUsersClass> w;
    // Drives the grid.
    GridDriver grid(w->DBGrid1);
    // Reads the class of whichever row is current.
    const auto currentClass = [&] { return w->list()->value(w->list()->current(), "classStudy").toInt(); };
    // Puts the cursor on the class 7 row so the tests can check it is kept after each reload.
    grid.clickCell(grid.rowOf("classStudy", 7), "kol");
    // The fixture must have the class 7 row before the sorts are checked.
    ASSERT_EQ(currentClass(), 7);

    // Sorts by count.
    grid.clickTitle("kol");
    // The first sort must raise no message at all.
    EXPECT_EQ(w.dialogs().count(), 0) << w.dialogs().texts().join("|").toStdString();
    const QStringList rows = rowsOf(w->list(), {"classStudy", "kol"});
    // Pupil 122 belongs to area 2, so only area 1's four classes may be listed.
    ASSERT_EQ(rows.size(), 4);   // area 1 only
    EXPECT_EQ(rows.last(), "6|3");
    // Sorted by count ascending, the three single rows come first and class 6 with 3 comes last.
    EXPECT_EQ(grid.column("kol"), QStringList({"1", "1", "1", "3"}));
    // The cursor returns to the class 7 row after the sort.
    EXPECT_EQ(currentClass(), 7);
    // The chart follows the sorted order, so class 6 comes last.
    EXPECT_EQ(categoriesOf(w->DBChart1).last(), "6");

    // Renaming the table makes the next read fail on the server.
    db->exec("RENAME TABLE tkz_users4add TO tkz_users4add_away");
    // Sorting now triggers the failed read.
    grid.clickTitle("classStudy");
    // The failed read is reported once, as an error.
    ASSERT_EQ(w.dialogs().count(), 1);
    EXPECT_EQ(w.dialogs().last().kind, Dialogs::Kind::Error);
    // After the failed read the grid is empty but stays usable, the chart has no categories and
    // the export is disabled.
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 0);
    EXPECT_TRUE(w->DBGrid1->isEnabled());
    // A failed read leaves the chart with no categories.
    EXPECT_TRUE(categoriesOf(w->DBChart1).isEmpty());
    EXPECT_FALSE(w->findChild<QPushButton*>("BitBtn4")->isEnabled());

    // With the table back, the next sort adds no new message and brings back the rows, the chart
    // and the export.
    db->exec("RENAME TABLE tkz_users4add_away TO tkz_users4add");
    // Sorts by count after the table is restored.
    grid.clickTitle("kol");
    EXPECT_EQ(w.dialogs().count(), 1) << w.dialogs().texts().join("|").toStdString();
    // The restored read sorts by count again.
    EXPECT_EQ(grid.column("kol"), QStringList({"1", "1", "1", "3"}));
    EXPECT_EQ(categoriesOf(w->DBChart1).last(), "6");
    // The export is enabled again once the list has rows.
    EXPECT_TRUE(w->findChild<QPushButton*>("BitBtn4")->isEnabled());
}

}   // namespace
