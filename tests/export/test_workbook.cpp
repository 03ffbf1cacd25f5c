/*
 * Builds a rating-style workbook, saves it and checks the saved file through a JSON dump, then
 * tests the static helpers and the error paths. The main test sends writeRating's calls into one
 * Workbook, saves it to a temporary directory and compares chosen dump paths with expected values.
 * Here QJsonValue::Undefined means the key must be absent. The other tests cover colour
 * conversion, parsing and formatting of references, and calls the format cannot hold. They also
 * check that a failed save throws WorkbookError naming the path and leaves nothing behind.
 */
#include "WorkbookOracle.h"
#include "export/Workbook.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using HA = Workbook::HAlign;
using VA = Workbook::VAlign;

// A small rating workbook written the way the rating export writes one: title
// block, two header rows, three data rows, then the formatting pass with its
// overlapping ranges; plus the operations other exports use (row heights,
// rotation, font size and colour, a number, a left-aligned cell).
void writeRating(Workbook& wb)
{
    wb.setTitle(QStringLiteral("Рейтинг по результатам муниципального этапа"));
    wb.range("A1:M1").merge();
    wb.range("A2:M2").merge();
    wb.range("A3:M3").merge();
    wb.setText(1, 1, u"Министерство образования Вельтинской области");
    // The "\n\r" pair is stored exactly as given, and the test expects cell A2 to read back with
    // the same characters.
    wb.setText(2, 1, u"Образовательный центр \"Тавелин\"\n\rМуниципальное образование: Вельтинский район");
    wb.setText(3, 1, u"Информатика. Рейтинг муниципального этапа");
    wb.range("A4:G4").merge();
    wb.range("H4:M4").merge();
    wb.setText(4, 1, u"Сведения об участнике");
    wb.setText(4, 8, u"Сведения о наставнике");
    const QStringList headers = {"№ п/п", "Полное наименование ОО", "Фамилия, Имя, Отчество участника",
        "Класс обучения", "Класс участия", "Баллы", "Статус", "Тип наставника", "Фамилия", "Имя", "Отчество",
        "Место работы", "Должность"};
    // The saved file shows each width with 0.7109375 added, so 6 becomes 6.7109375 and 40 becomes
    // 40.7109375.
    const double widths[] = {6, 40, 40, 9, 8, 8, 40, 30, 20, 20, 20, 40, 30};
    for (int c = 1; c <= 13; ++c) {
        wb.setText(5, c, headers[c - 1]);
        wb.setColumnWidth(c, widths[c - 1]);
    }
    wb.setRowHeight(2, 40);
    wb.setRowHeight(3, 40);

    const QStringList rows[] = {
        {"1.", "МБОУ «СОШ № 1» г. Вельтинска", "Смирнова Анна Петровна", "9", "9", "45,5", "Победитель", "Учитель",
            "Кузнецова", "Ольга", "Ивановна", "МБОУ «СОШ № 1»", "учитель информатики"},
        {"2.", "МБОУ «Лицей № 2»", "Орлов Павел Сергеевич", "10", "9", "30", "Участник"},
        {"3.", "МАОУ «Гимназия № 5»", "Лебедев Илья Андреевич", "9", "9", "", "Участник"},
    };
    // The second and third records hold only seven values, so columns H to M of rows 7 and 8 get
    // formatting below but no value, as the expectation for H7 shows.
    for (int i = 0; i < 3; ++i)
        for (int c = 1; c <= rows[i].size(); ++c)
            wb.setText(6 + i, c, rows[i][c - 1]);
    // Replaces the empty text just written into F8 with a number, so the dump shows type "n" and
    // the value 12.5 there.
    wb.setNumber(8, 6, 12.5);
    wb.range("A7:G7").fill(12829635);   // a coloured record, during the data walk

    // The ranges overlap on purpose. Rows 6 to 8 pick up only the wrapping, vertical centring and
    // borders of A1:M8 and the centring of A5:A8 and D5:F8. That is why A6 is centred but not
    // bold, and B7 has no horizontal alignment.
    wb.range("A1:M5").wrap().bold().hAlign(HA::Center).vAlign(VA::Center);
    wb.range("A5:A8").hAlign(HA::Center);
    wb.range("D5:F8").hAlign(HA::Center);
    wb.range("A1:M8").wrap().vAlign(VA::Center);
    // This range does not meet A7:G7, so G7 keeps C3C3C3 while H7 and M8 show FFFFE0.
    wb.range("H4:M8").fill(14745599);
    wb.range("A1:M8").borders();
    wb.range("A5").select();

    wb.range("A3").bold(false);   // a later, narrower setting wins
    // E5 keeps all of the header formatting and adds rotation 90, the largest angle the refusal
    // test still accepts.
    wb.range("E5").orientation(90);
    wb.range("B6").hAlign(HA::Left);
    // Font colour index 3 is stored as FF0000, the value paletteRgb(3) gives.
    wb.range("B7").fontSize(8).fontColorIndex(3);
}

}   // namespace

TEST(Workbook, OperationsReachTheFileAsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("(0) Окончательный_рейтинг_01.02.2025.xlsx"));
    Workbook wb;
    writeRating(wb);
    wb.save(path);
    const QJsonObject book = dumpWorkbook(path);

    // Stored column widths carry the application's 5-pixel cell padding.
    struct Case {
        const char* path;
        QJsonValue expected;
    };
    // Each path names a key of the dump, dot by dot. Undefined means the key must not exist:
    // heights.6 because only rows 2 and 3 got heights, and A3.bold because the narrower
    // bold(false) cleared it.
    const Case cases[] = {
        {"sheets", QJsonArray {"Лист1"}},
        {"title", "Рейтинг по результатам муниципального этапа"},
        {"merges", QJsonArray {"A1:M1", "A2:M2", "A3:M3", "A4:G4", "H4:M4"}},
        {"widths.A", 6.7109375},
        {"widths.C", 40.7109375},
        {"widths.M", 30.7109375},
        {"heights.2", 40},
        {"heights.3", 40},
        {"heights.6", QJsonValue::Undefined},
        {"selection", "A5"},
        {"active", "A5"},
        {"cells.A1",
            QJsonObject {{"v", "Министерство образования Вельтинской области"}, {"t", "s"}, {"bold", true},
                {"h", "center"}, {"vert", "center"}, {"wrap", true}, {"border", "thin"}}},
        {"cells.A2.v", "Образовательный центр \"Тавелин\"\n\rМуниципальное образование: Вельтинский район"},
        {"cells.A3.bold", QJsonValue::Undefined},
        {"cells.H4.v", "Сведения о наставнике"},
        {"cells.H4.fill", "FFFFE0"},
        {"cells.E5",
            QJsonObject {{"v", "Класс участия"}, {"t", "s"}, {"bold", true}, {"h", "center"}, {"vert", "center"},
                {"wrap", true}, {"border", "thin"}, {"rot", 90}}},
        {"cells.A6",
            QJsonObject {
                {"v", "1."}, {"t", "s"}, {"h", "center"}, {"vert", "center"}, {"wrap", true}, {"border", "thin"}}},
        {"cells.B6.h", "left"},
        {"cells.C6.h", QJsonValue::Undefined},
        {"cells.F6.v", "45,5"},
        {"cells.B7",
            QJsonObject {{"v", "МБОУ «Лицей № 2»"}, {"t", "s"}, {"size", 8}, {"color", "FF0000"}, {"fill", "C3C3C3"},
                {"vert", "center"}, {"wrap", true}, {"border", "thin"}}},
        {"cells.G7.fill", "C3C3C3"},
        {"cells.H7", QJsonObject {{"fill", "FFFFE0"}, {"vert", "center"}, {"wrap", true}, {"border", "thin"}}},
        {"cells.F8.v", 12.5},
        {"cells.F8.t", "n"},
        {"cells.F8.h", "center"},
        {"cells.M8.fill", "FFFFE0"},
        {"cells.A6.fill", QJsonValue::Undefined},
        {"cells.N8", QJsonValue::Undefined},
        {"cells.A9", QJsonValue::Undefined},
    };
    // QJsonDocument serialises only an array or an object, so a single value is wrapped in a
    // one-element array before printing, and a missing key prints as "(absent)".
    auto text = [](const QJsonValue& v) {
        return v.isUndefined() ? std::string("(absent)")
                               : QJsonDocument(QJsonArray {v}).toJson(QJsonDocument::Compact).toStdString();
    };
    for (const Case& c : cases) {
        const QJsonValue got = jsonAt(book, QString::fromUtf8(c.path));
        EXPECT_TRUE(got == c.expected) << c.path << ": got " << text(got) << ", expected " << text(c.expected);
    }
}

TEST(Workbook, ColoursConvertFromTheApplicationsEncoding)
{
    EXPECT_EQ(Workbook::windowsColorToRgb(12829635), 0xC3C3C3u);
    // Red sits in the lowest byte of the argument: 8421616 is 0x8080F0, whose bytes read from the
    // low end give red F0, green 80 and blue 80, hence 0xF08080.
    EXPECT_EQ(Workbook::windowsColorToRgb(8421616), 0xF08080u);   // 240, 128, 128
    EXPECT_EQ(Workbook::windowsColorToRgb(12124153), 0xF9FFB8u);   // 249, 255, 184
    EXPECT_EQ(Workbook::windowsColorToRgb(14745599), 0xFFFFE0u);   // 255, 255, 224
    EXPECT_EQ(Workbook::paletteRgb(3), 0xFF0000u);
    // Index 56 is accepted here, while index 57 is refused in RefusesWhatTheFormatCannotHold.
    EXPECT_EQ(Workbook::paletteRgb(56), 0x333333u);
}

TEST(Workbook, ReferencesParseLikeTheApplicationsOnes)
{
    // CellRange takes top row, left column, bottom row and right column, so B2:M10 covers rows 2
    // to 10 and columns 2 (B) to 13 (M).
    EXPECT_EQ(CellRange::parse(u"B2:M10"), CellRange(2, 2, 10, 13));
    EXPECT_EQ(CellRange::parse(u"$A$1"), CellRange(1, 1));
    // Lower-case letters are accepted and reversed corners are put in order, so m5:a1 equals
    // A1:M5.
    EXPECT_EQ(CellRange::parse(u"m5:a1"), CellRange(1, 1, 5, 13));
    // AL is 1×26 + 12 = 38.
    EXPECT_EQ(CellRange::parse(u"AL998"), CellRange(998, 38));
    // Column 16384 is XFD, the last one. XFE1 below is one column past it, and A1048577 is one row
    // past the last.
    EXPECT_EQ(CellRange(4, 28, 6, 16384).toString(), QStringLiteral("AB4:XFD6"));
    for (const char* bad : {"", "A0", "1A", "A1:", "XFE1", "A1048577", "A1:B2:C3", "A 1"})
        EXPECT_THROW(CellRange::parse(QString::fromLatin1(bad)), WorkbookError) << bad;
}

TEST(Workbook, RefToCellWritesColumnLettersInBijectiveBase26)
{
    struct {
        int row, col;
        const char* ref;
    } cases[] = {
        {5, 28, "AB5"},
        {1, 26, "Z1"},
        {3, 53, "BA3"},
        {1, 1, "A1"},
        {10, 27, "AA10"},
        {7, 52, "AZ7"},
        {2, 702, "ZZ2"},
        {1, 703, "AAA1"},
        {1048576, 16384, "XFD1048576"},
    };
    // Letters count from A=1 to Z=26 with no zero digit. So 28 = 1×26 + 2 gives AB, 702 = 26×26 +
    // 26 gives ZZ, and 703 rolls over to AAA.
    for (const auto& c : cases)
        EXPECT_EQ(Workbook::RefToCell(c.row, c.col), QString(c.ref)) << c.row << "," << c.col;
    // Rows and columns start at 1, so a zero in either one throws.
    EXPECT_THROW(Workbook::RefToCell(1, 0), WorkbookError);
    EXPECT_THROW(Workbook::RefToCell(0, 1), WorkbookError);
}

TEST(Workbook, RefusesWhatTheFormatCannotHold)
{
    const std::function<void(Workbook&)> refused[] = {
        [](Workbook& wb) { wb.setText(0, 1, u"x"); },
        [](Workbook& wb) { wb.setText(1, Workbook::MaxColumns + 1, u"x"); },
        [](Workbook& wb) {
            // The second merge overlaps the first in B1:C1, so it is refused even though each
            // range is valid on its own.
            wb.range("A1:C1").merge();
            wb.range("B1:D2").merge();
        },
        [](Workbook& wb) { wb.range("A1").fontColorIndex(57); },
        [](Workbook& wb) { wb.range("A1").orientation(91); },
        [](Workbook& wb) { wb.range("A1").fontSize(0); },
        [](Workbook& wb) { wb.setColumnWidth(1, 256); },
        [](Workbook& wb) { wb.setSheetName(QStringLiteral("Лист[1]")); },
    };
    // Each case gets a fresh Workbook, so state left by an earlier case cannot cause or hide a
    // throw.
    for (size_t i = 0; i < std::size(refused); ++i) {
        Workbook wb;
        EXPECT_THROW(refused[i](wb), WorkbookError) << "case " << i;
    }
}

TEST(Workbook, SaveFailureThrowsWithThePathAndLeavesNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile plain(dir.filePath("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The targets are a folder that does not exist, a path that runs through a plain file, and the
    // temporary directory itself.
    const QString targets[] = {
        dir.filePath("Нет такой папки/(0) Список.xlsx"),
        dir.filePath("plain.txt/(0) Список.xlsx"),
        dir.path(),
    };
    for (const QString& target : targets) {
        Workbook wb;
        wb.setText(1, 1, u"Список");
        try {
            wb.save(target);
            ADD_FAILURE() << "saved into " << target.toStdString();
        } catch (const WorkbookError& e) {
            EXPECT_TRUE(e.message().contains(target)) << e.what();
        }
    }
    // After all three failures the directory holds only plain.txt, which shows that no partial or
    // temporary file was left by a save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList {"plain.txt"});
}
