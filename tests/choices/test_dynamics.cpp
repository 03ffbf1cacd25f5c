// The success dynamics workbook: two years and three olympiads with winners
// and prize-winners at each stage; the year blocks, the fills, the texts; and
// a sheet wider than 702 columns.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QJsonArray>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <memory>

#include "ChoicesSupport.h"
#include "DialogRecorder.h"
#include "TestDb.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WorkbookOracle.h"
#include "data/AUnitDataMC.h"
#include "participants/UnitPrizeWinner01.h"
#include "ui/ProgressLabel.h"

namespace {

// Иванов: year 1 Математика won at school (5), prize at the municipal stage
// (12), only took part at the regional one (4); year 2 won Физика at the
// municipal stage (6) and took a prize in Химия at the regional one (11).
// Ивашкин: year 2 Математика prize at school (10), then a later entry of the
// same stage that only took part (the first entry decides).  Петров only took
// part; Иванцов won in another area.
const char* kHistory =
    "UPDATE tkz_periods SET name='2024-2025 учебный' WHERE id=1;\n"
    "INSERT INTO tkz_application (id, userID, classStudy, classPart, educationlListID, levelolimpID, periodID, areaID,"
    " statusparticipantID, result) VALUES"
    " (1, 100, 8, 8, 1, 1, 1, 1, 5, 50), (2, 100, 8, 8, 1, 2, 1, 1, 12, 40), (3, 100, 8, 8, 1, 3, 1, 1, 4, 30),"
    " (4, 100, 9, 9, 2, 2, 2, 1, 6, 45), (5, 100, 9, 9, 3, 3, 2, 1, 11, 35),"
    " (6, 101, 8, 8, 1, 1, 2, 1, 10, 20), (7, 101, 8, 8, 1, 1, 2, 1, 1, 10),"
    " (8, 102, 10, 10, 2, 1, 2, 1, 1, 5), (9, 103, 9, 9, 1, 2, 2, 2, 6, 60)";

// Column letters of the oracle's own making: A..Z, AA..ZZ, AAA...
QString letters(int col)
{
    // Builds spreadsheet column letters in bijective base 26, where 1 is A and 27 is AA.
    // Subtracting 1 before each % and / step is what makes this work, since there is no zero
    // digit. For example, 28 gives 27 % 26 = 1, so 'B'; then (28 - 1) / 26 = 1 gives 'A'; the
    // result is "AB". Likewise 702 gives "ZZ" and 750 gives "ABV".
    QString s;
    for (; col > 0; col = (col - 1) / 26)
        s.prepend(QChar('A' + (col - 1) % 26));
    return s;
}

// Each test of this fixture starts from the area data plus kHistory: two periods and the
// application rows that the workbook is built from.
class DynamicsTest : public AreaTest {
protected:
    DynamicsTest() : AreaTest(kHistory) { }
    // The file name carries today's date, so a report run on another day is never mistaken for
    // this one; its absence is also what proves a refusal.
    QString path() const { return db->outputDir() + "/Статистика/(0) Динамика успеха" + today() + ".xlsx"; }
    // Runs the report with the given olympiads ticked; returns the workbook.
    QJsonObject report(WindowFixture<TFormPrizeWinner01>& w, const QStringList& keys)
    {
        // An unknown key throws rather than being skipped, so a missing check box fails the test
        // instead of silently giving a report over fewer olympiads.
        for (const QString& k : keys) {
            QCheckBox* b = w->olympiads.box(k);
            if (!b)
                throw std::runtime_error("no box " + k.toStdString());
            b->setChecked(true);
        }
        // The recorder is cleared so that only the dialogs raised by this click are counted.
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        w->BitBtn4->click();
        // A saved report must raise exactly one dialog, the save message with the full path.
        // Anything else throws and carries the last dialog's text, or nothing when no dialog was
        // raised.
        if (rec.count() != 1 || rec.last().text != "Таблица сохранена в файле:\n\r" + path())
            throw std::runtime_error("not saved: " + (rec.count() ? rec.last().text.toStdString() : std::string()));
        return dumpWorkbook(path());
    }
    // Data rows begin at row 7, after the three title rows and the three heading rows 4 to 6. Only
    // rows up to 99 are searched. -1 means the surname is absent, and callers catch that with
    // ASSERT_GT.
    static int rowOf(const QJsonObject& x, const QString& surname)
    {
        for (int r = 7; r < 100; ++r)
            if (cellOf(x, "B" + QString::number(r)).value("v").toString() == surname)
                return r;
        return -1;
    }
};

TEST_F(DynamicsTest, NothingTickedIsRefused)
{
    WindowFixture<TFormPrizeWinner01> w;
    EXPECT_EQ(w->windowTitle(),
        "Формирование списка победителей (призеров) и их история участия по годам, этапам, "
        "олимпиадам, муниципальным образованиям");
    // Pairs each box's object name with its text, so both the keys and the order in which they are
    // offered are checked.
    QStringList offered;
    for (QCheckBox* b : w->olympiads.boxes())
        offered << b->objectName() + "=" + b->text();
    // Elementary-school olympiads are offered here; "II" ones are not.
    EXPECT_EQ(offered,
        (QStringList {
            "checkOlymp_1=Математика", "checkOlymp_5=Окружающий мир", "checkOlymp_2=Физика", "checkOlymp_3=Химия"}));
    // With no olympiad ticked, one information box is shown and no workbook is written.
    DialogRecorder& rec = w.dialogs();
    w->BitBtn4->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    EXPECT_EQ(rec.last().text, "Один из параметров не определен");
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(DynamicsTest, YearBlocksStagesAndFills)
{
    WindowFixture<TFormPrizeWinner01> w;
    const QJsonObject x = report(w, {"1", "2", "3"});
    // Only two periods and three olympiads carry entries of this area, which fixes the column
    // count checked below.
    EXPECT_EQ(w->periods.size(), 2);
    EXPECT_EQ(w->Olimp.size(), 3);

    // 6 + 3 olympiads x 2 years x 3 stages = 24 columns: A..X.
    QStringList merges;
    for (const QJsonValue& m : x.value("merges").toArray())
        merges << m.toString();
    // Rows 1 to 3 span A..X. Each fixed column is merged down rows 4 to 6. Row 4 holds one
    // 9-column block per year: G..O, then P..X. Row 5 holds one 3-column block per olympiad.
    QStringList expected {"A1:X1", "A2:X2", "A3:X3", "A4:A6", "B4:B6", "C4:C6", "D4:D6", "E4:E6", "F4:F6", "G4:O4",
        "P4:X4", "G5:I5", "J5:L5", "M5:O5", "P5:R5", "S5:U5", "V5:X5"};
    // Sorted so that it is compared in the same order as the dump's merge list.
    expected.sort();
    EXPECT_EQ(merges, expected);

    const auto text = [&](const QString& ref) { return cellOf(x, ref).value("v").toString(); };
    EXPECT_EQ(text("A1"), "Министерство образования Вельтинской области");
    EXPECT_EQ(text("A2"), "Образовательный центр \"Тавелин\"");
    EXPECT_EQ(text("A3"),
        "Cписoк победителей (призеров) и их история участия по годам, этапам, олимпиадам, "
        "муниципальным образованиям");
    const QStringList fixed {"№ п/п", "Фамилия", "Имя", "Отчество", "Муниципальное образование",
        "Полное название общеобразовательного учреждения по уставу"};
    const QList<double> widths {7, 15, 15, 15, 20, 33};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(text(letters(c + 1) + "4"), fixed.at(c));
        EXPECT_NEAR(charWidth(x, letters(c + 1)), widths.at(c), 0.01);
    }
    EXPECT_EQ(text("G4"), "Учебный год: 2024-2025 ");   // the name cut to 10 characters
    EXPECT_EQ(text("P4"), "Учебный год: 2025-2026");
    const QStringList olymp {"Математика", "Физика", "Химия"};
    const QStringList stages {"Школьный", "Муниципальный", "Региональный"};
    // j = (col - 7) / 3 % 3 restarts the olympiad index in each year block. Column 16 (P) gives 9
    // / 3 % 3 = 0, which is Математика again for year 2. The olympiad name sits only in the first
    // column of its 3-column merge.
    for (int col = 7; col <= 24; ++col) {
        const int j = (col - 7) / 3 % 3;
        if ((col - 7) % 3 == 0)
            EXPECT_EQ(text(letters(col) + "5"), olymp.at(j)) << col;
        EXPECT_EQ(text(letters(col) + "6"), stages.at((col - 7) % 3)) << col;
        EXPECT_NEAR(charWidth(x, letters(col)), 20, 0.01);
    }
    // The heading format covers rows 1 to 4; the olympiad and stage rows are only wrapped.
    EXPECT_FALSE(cellOf(x, "G5").value("bold").toBool());
    EXPECT_TRUE(cellOf(x, "G6").value("wrap").toBool());
    for (const char* ref : {"A1", "A4", "G4", "P4"}) {
        const QJsonObject c = cellOf(x, ref);
        EXPECT_TRUE(c.value("bold").toBool() && c.value("wrap").toBool()) << ref;
        EXPECT_EQ(c.value("h").toString(), "center") << ref;
        EXPECT_EQ(c.value("vert").toString(), "center") << ref;
    }
    EXPECT_EQ(x.value("selection").toString(), "A5");

    // Two pupils: Иванов and Ивашкин, each once; nobody else.
    const int iv = rowOf(x, "Иванов"), ish = rowOf(x, "Ивашкин");
    ASSERT_GT(iv, 0);
    ASSERT_GT(ish, 0);
    EXPECT_EQ(QSet<int>({iv, ish}), QSet<int>({7, 8}));
    // Row 9 stays empty. Петров only took part, and Иванцов belongs to another area.
    EXPECT_TRUE(text("A9").isEmpty() && text("B9").isEmpty());
    // The № column counts data rows, so it equals the sheet row less 6.
    EXPECT_EQ(cellOf(x, "A" + QString::number(iv)).value("v").toDouble(), iv - 6);
    EXPECT_EQ(text("C" + QString::number(iv)), "Пётр");
    EXPECT_EQ(text("D" + QString::number(iv)), "Сергеевич");
    EXPECT_EQ(text("E" + QString::number(iv)), "Вельтинский район");
    EXPECT_EQ(text("F" + QString::number(ish)), "МАОУ Гимназия №2");

    const QString none = "Не вошел(ла) в лидеры или не участвовал(а)";
    // How the map is laid out: G is year 1, Математика, school stage (status 5), and H is the
    // municipal stage of the same olympiad (status 12). Year 2 starts at column 16. For Физика at
    // the municipal stage, 16 + 3 + 1 = 20, which is T. For Химия at the regional stage, 16 + 6 +
    // 2 = 24, which is X. Ивашкин's P comes from the first of his two school entries. Every other
    // cell is expected to hold the "none" text.
    QHash<QString, QString> won {{"G" + QString::number(iv), "Победитель"}, {"H" + QString::number(iv), "Призер"},
        {"T" + QString::number(iv), "Победитель"}, {"X" + QString::number(iv), "Призер"},
        {"P" + QString::number(ish), "Призер"}};
    for (int r : {iv, ish})
        for (int col = 7; col <= 24; ++col) {
            const QString ref = letters(col) + QString::number(r);
            const QJsonObject c = cellOf(x, ref);
            EXPECT_EQ(c.value("v").toString(), won.value(ref, none)) << ref.toStdString();
            // Only a winner's or prize-winner's cell gets the fill; every other data cell has
            // none.
            EXPECT_EQ(c.value("fill").toString(), won.contains(ref) ? "F9FFB8" : "") << ref.toStdString();
            EXPECT_EQ(c.value("vert").toString(), "top") << ref.toStdString();
            EXPECT_TRUE(c.value("wrap").toBool());
            EXPECT_EQ(c.value("border").toString(), "thin") << ref.toStdString();
        }
    // Borders stop at the last olympiad column X and at the last pupil row 8.
    EXPECT_FALSE(cellOf(x, "Y8").contains("border"));
    EXPECT_FALSE(cellOf(x, "A9").contains("border"));
}

// 124 olympiads over two years: 750 columns, past ZZ.
TEST_F(DynamicsTest, MoreThan702Columns)
{
    // Adds 120 olympiads, ids 1000 to 1119, named from two letters of alpha. Index i / 10 picks
    // the first letter and i % 10 the second. So i = 119 gives alpha[11] and alpha[9], "мк".
    const QString alpha = "абвгдежзиклм";
    QStringList rows;
    for (int i = 0; i < 120; ++i)
        rows << QString("(%1, 'Яолимп %2%3', 0, 1)").arg(1000 + i).arg(alpha.at(i / 10)).arg(alpha.at(i % 10));
    db->exec("INSERT INTO tkz_educationallist (id, nameEdu, ElementarySchool, isActive) VALUES " + rows.join(","));
    // Петров gets status 7 in olympiad 1119, at the regional stage (3) of year 2. That is the very
    // last cell of his row.
    db->exec("INSERT INTO tkz_application (userID, classStudy, classPart, educationlListID, levelolimpID, periodID,"
             " areaID, statusparticipantID, result) VALUES (102, 10, 10, 1119, 3, 2, 1, 7, 70)");
    WindowFixture<TFormPrizeWinner01> w;
    // No key is ticked by hand. The 124 olympiads asserted below, 120 new plus the four already
    // present, rely on this button's click.
    w->findChild<QToolButton*>("SpeedButton1")->click();
    const QJsonObject x = report(w, {});
    ASSERT_EQ(w->Olimp.size(), 124);
    // 124 olympiads x 2 years x 3 stages, plus the 6 fixed columns, comes to 750, which is "ABV".
    const int last = 124 * 2 * 3 + 6;
    const QString L = letters(last);
    ASSERT_EQ(L, "ABV");
    QStringList merges;
    for (const QJsonValue& m : x.value("merges").toArray())
        merges << m.toString();
    EXPECT_TRUE(merges.contains("A1:" + L + "1"));
    // The last olympiad's merge covers columns 748 to 750 in row 5. Year 2's row-4 block starts
    // after the 124 x 3 columns of year 1, at column 379.
    EXPECT_TRUE(merges.contains(letters(last - 2) + "5:" + L + "5"));
    EXPECT_TRUE(merges.contains(letters(7 + 124 * 3) + "4:" + L + "4"));
    EXPECT_EQ(cellOf(x, letters(last - 2) + "5").value("v").toString(), "Яолимп мк");
    EXPECT_EQ(cellOf(x, L + "6").value("v").toString(), "Региональный");
    const int petrov = rowOf(x, "Петров");
    ASSERT_GT(petrov, 0);
    const QJsonObject cell = cellOf(x, L + QString::number(petrov));
    EXPECT_EQ(cell.value("v").toString(), "Победитель");
    EXPECT_EQ(cell.value("fill").toString(), "F9FFB8");
    // Column 749 is the municipal stage of that olympiad, where Петров has no entry.
    EXPECT_EQ(cellOf(x, letters(last - 1) + QString::number(petrov)).value("v").toString(),
        "Не вошел(ла) в лидеры или не участвовал(а)");
    // The bar counted the pupils (Иванов, Ивашкин, Петров) and is cleared.
    EXPECT_EQ(w->ProgressBar1->maximum(), 3);
    // After the run the bar is back at its minimum while still keeping the pupil count as its
    // maximum.
    EXPECT_EQ(w->ProgressBar1->value(), w->ProgressBar1->minimum());
}

}   // namespace
