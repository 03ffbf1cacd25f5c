// The code table of works: the codes, the selection rules and the workbook.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>

#include "RegionalSupport.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WorkbookOracle.h"
#include "municipal/UnitEncodeWorkTable.h"
#include "ui/DbLookupCombo.h"

namespace {

// Builds on RegionalTest, which provides the shared `db` handle used below; rows() turns a listed
// dataset into comparable strings.
class CodeTableTest : public RegionalTest {
protected:
    // Joins each record's computed full name, class and code with "|" and sorts the result, so
    // comparisons do not depend on the order the grid loads in; an empty dataset gives an empty
    // list.
    static QStringList rows(Dataset* ds)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, "fioCalc").toString() + "|" + ds->value(r, "classStudy").toString() + "|"
                    + ds->value(r, "CODEuser").toString();
        out.sort();
        return out;
    }
};

// Checks which pupils the code table lists for each olympiad, how the code is formed from the
// subject prefix, and that export is enabled only when something is listed.
TEST_F(CodeTableTest, CodesOfTheAreasPupils)
{
    WindowFixture<TFormEncodeWorkTable> w;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Формирование таблицы кодирования работ участников"));
    // The export button is found by object name; its enabled state follows whether the list has
    // any rows.
    QPushButton* exportBtn = w->findChild<QPushButton*>("BitBtn4");
    EXPECT_EQ(w->DBLookupComboBox1->currentText(), "Математика");
    // By the pupil's area, not the entry's: 107 lives elsewhere, 108's entry names area 2; 106's is of another period.
    EXPECT_EQ(rows(w->list()),
        (QStringList {
            "Лебедев Лев Львович|9|МАТ_108", "Петров Иван Сергеевич|9|МАТ_100", "Сидорова Анна Олеговна|10|МАТ_101"}));
    // Three rows are listed, so export must be available.
    EXPECT_TRUE(exportBtn->isEnabled());
    // Changing the combo reloads list() for that olympiad; here the one pupil's prefix is NULL, so
    // no code is built at all.
    w->DBLookupComboBox1->setCurrentIndex(w->DBLookupComboBox1->findText("Физика/Астрономия"));
    EXPECT_EQ(w->list()->recordCount(), 1);
    EXPECT_TRUE(w->list()->value(0, "CODEuser").isNull());   // NULL prefix: no code
    w->DBLookupComboBox1->setCurrentIndex(w->DBLookupComboBox1->findText("Химия"));
    // An empty prefix still yields a code, just the underscore and number, so only a NULL prefix
    // suppresses the code.
    EXPECT_EQ(rows(w->list()), QStringList {"Кузнецов Олег Игоревич|9|_102"});   // empty prefix

    // Removing every entry of olympiad 3 and reloading leaves the list empty, which must disable
    // the export button.
    db->exec("DELETE FROM tkz_application WHERE educationlListID=3");
    w->reload();
    EXPECT_FALSE(exportBtn->isEnabled());
}

// Exports a workbook and checks where it is written, its name, layout and formatting, then that
// codes appear in the grid's order.
TEST_F(CodeTableTest, WorkbookStaysInsideItsFolder)
{
    WindowFixture<TFormEncodeWorkTable> w;
    DialogRecorder& rec = w.dialogs();
    w->DBLookupComboBox1->setCurrentIndex(w->DBLookupComboBox1->findText("Физика/Астрономия"));
    w->findChild<QPushButton*>("BitBtn4")->click();
    ASSERT_EQ(rec.count(), 1);
    // The dialog text holds a message and the path separated by "\n\r"; section 1 takes everything
    // after the first separator.
    const QString path = rec.last().text.section(QStringLiteral("\n\r"), 1);
    const QString folder = db->outputDir() + QStringLiteral("/Таблицы кодов");
    // Comparing absolute folders proves the file sits directly in the code-table subfolder, not
    // below or beside it, and the folder holds exactly one file.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    // The slash in the subject name is expected as an underscore, so the name cannot introduce a
    // subdirectory.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("(0)Физика_Астрономия_") + today() + ".xlsx");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);

    const QJsonObject d = dumpWorkbook(path);
    EXPECT_EQ(d["title"].toString(), "Таблица кодирования работ");
    // Each of the three title rows is merged across the four columns A to D.
    EXPECT_EQ(d["merges"].toVariant().toStringList(), (QStringList {"A1:D1", "A2:D2", "A3:D3"}));
    EXPECT_EQ(cellOf(d, "A2")["v"].toString(),
        QStringLiteral("Образовательный центр \"Тавелин\". Муниципальное образование: Вельтинский район"));
    EXPECT_EQ(cellOf(d, "A3")["v"].toString(), "Физика/Астрономия. Таблица кодирования работ");
    EXPECT_EQ(cellOf(d, "B4")["v"].toString(), "Фамилия, Имя, Отчество участника");
    EXPECT_EQ(cellOf(d, "A5")["v"].toString(), "1.");
    EXPECT_EQ(cellOf(d, "B5")["v"].toString(), "Петров Иван Сергеевич");
    // A NULL code gives a cell with no value, yet the cell still carries alignment and border.
    EXPECT_FALSE(cellOf(d, "D5").contains("v"));   // NULL code: empty cell
    EXPECT_EQ(cellOf(d, "D5")["h"].toString(), "center");
    EXPECT_EQ(cellOf(d, "B5")["vert"].toString(), "center");
    EXPECT_EQ(cellOf(d, "D5")["border"].toString(), "thin");
    // Expected widths in characters for columns A to D, compared within 0.01.
    const double widths[] = {6, 50, 6, 18};
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(charWidth(d, QString(QChar('A' + c))), widths[c], 0.01) << c;

    // Codes of a named prefix, in the grid's order.
    rec.clear();
    // The recorder was cleared, so rec.last() below is this second export's message.
    w->DBLookupComboBox1->setCurrentIndex(w->DBLookupComboBox1->findText("Математика"));
    w->findChild<QPushButton*>("BitBtn4")->click();
    const QJsonObject m = dumpWorkbook(rec.last().text.section(QStringLiteral("\n\r"), 1));
    QStringList codes;
    // Grid record r is expected on workbook row 5 + r, so record 0 goes to D5 and record 2 to D7;
    // comparing per row checks the order as well as the values.
    for (int r = 0; r < w->list()->recordCount(); ++r) {
        EXPECT_EQ(cellOf(m, "D" + QString::number(5 + r))["v"].toString(), w->list()->value(r, "CODEuser").toString());
        codes << cellOf(m, "D" + QString::number(5 + r))["v"].toString();
    }
    codes.sort();
    // Sorted, the codes must be the three of the pupils listed for this subject in the first test.
    EXPECT_EQ(codes, (QStringList {"МАТ_100", "МАТ_101", "МАТ_108"}));
}

}   // namespace
