/*
 * Checks XlsxReader against three kinds of workbook: one written by openpyxl through the oracle,
 * hand-made zip packages laid out the way other writers lay them out, and files saved by Workbook.
 * Each reader is built from a path and then asked for the first sheet's name, its row and column
 * counts, typed cell values and locale-formatted display text. The failure tests expect every
 * malformed or oversized input to throw WorkbookError with a message that contains the path. The
 * bounds test also checks that a workbook sitting exactly at each limit still reads.
 */
#include "WorkbookOracle.h"
#include "export/XlsxReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One expected cell: a 1-based row and column and the value, where an invalid QVariant stands for
// an empty cell.
struct Expect {
    int row, col;
    QVariant value;
};

void expectCells(const XlsxReader& r, std::initializer_list<Expect> cases)
{
    for (const Expect& e : cases) {
        const QVariant got = r.cell(e.row, e.col);
        // The type is compared on its own, so a value with the right content but the wrong type
        // still fails, such as an int 7 where the double 7.0 is expected.
        EXPECT_EQ(got.typeId(), e.value.typeId()) << "cell " << e.row << "," << e.col;
        EXPECT_EQ(got, e.value) << "cell " << e.row << "," << e.col << ": " << got.toString().toStdString();
    }
}

const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");

// Wraps row XML in a minimal worksheet part in the main spreadsheet namespace.
QString sheetXml(const QString& rows)
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"%1\"><sheetData>%2</sheetData></worksheet>")
        .arg(kMainNs, rows);
}

// A package as other writers make them: the first sheet is not sheet1.xml,
// the workbook is named by an absolute target, texts come as shared strings
// with rich-text runs and phonetic hints, inline strings, formula results,
// booleans, errors and cells without addresses.
QJsonObject handMadePackage(const QString& firstSheetRows)
{
    QJsonObject parts;
    parts["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    // The root relationship names the workbook by an absolute target starting with a slash, which
    // the reader must resolve from the package root.
    parts["_rels/.rels"] = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"%1/officeDocument\" Target=\"/xl/workbook.xml\"/></Relationships>")
                               .arg(kRelNs);
    // The first sheet listed, "Итоги", is reached through rId7 under the prefix rel rather than
    // the usual r. The reader therefore has to go by namespace and relationship id, not by prefix
    // or file name.
    parts["xl/workbook.xml"] = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"%1\" xmlns:rel=\"%2\"><sheets>"
        "<sheet name=\"Итоги\" sheetId=\"2\" rel:id=\"rId7\"/><sheet name=\"Sheet1\" sheetId=\"1\" rel:id=\"rId1\"/>"
        "</sheets></workbook>")
                                   .arg(kMainNs, kRelNs);
    // Besides the two worksheets and the shared strings, the relationships include an external
    // hyperlink that the reader must pass over.
    parts["xl/_rels/workbook.xml.rels"] = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"%1/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"%1/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "<Relationship Id=\"rId7\" Type=\"%1/worksheet\" Target=\"worksheets/results.xml\"/>"
        "<Relationship Id=\"rId9\" Type=\"%1/hyperlink\" Target=\"http://example.org/\" TargetMode=\"External\"/>"
        "</Relationships>")
                                              .arg(kRelNs);
    // The second entry is split into a bold run and a plain run that join to "Смирнов Пётр", plus
    // a phonetic run that is not part of the value. The third entry carries the _x000D_ escape,
    // which reads back as a carriage return.
    parts["xl/sharedStrings.xml"] =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"%1\" count=\"3\" uniqueCount=\"3\">"
                       "<si><t>Фамилия</t></si>"
                       "<si><r><rPr><b/></rPr><t xml:space=\"preserve\">Смирнов </t></r><r><t>Пётр</t></r>"
                       "<rPh sb=\"0\" eb=\"1\"><t>не часть значения</t></rPh></si>"
                       "<si><t>a_x000D_b</t></si></sst>")
            .arg(kMainNs);
    parts["xl/worksheets/results.xml"] = sheetXml(firstSheetRows);
    // A decoy: sheet1.xml is the file a reader might guess, but it is the workbook's second sheet,
    // so reading "не тот лист" would mean the first sheet was found the wrong way.
    parts["xl/worksheets/sheet1.xml"] =
        sheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>не тот лист</t></is></c></row>");
    return parts;
}

// Row 3 has no cell addresses, so its cells take columns 1 to 5 in order. Row 4 is absent, and D5
// has an empty value element.
const QString kResultsRows = QStringLiteral(
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
    "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\" s=\"3\"><v>12.75</v></c>"
    "<c r=\"C2\" t=\"inlineStr\"><is><t>встроенная</t></is></c></row>"
    "<row r=\"3\"><c t=\"inlineStr\"><is><r><t>по</t></r><r><t>частям</t></r></is></c><c t=\"b\"><v>1</v></c>"
    "<c t=\"e\"><v>#N/A</v></c><c t=\"str\"><f>A1</f><v>формула</v></c><c s=\"1\"/></row>"
    "<row r=\"5\"><c r=\"B5\" t=\"s\"><v>2</v></c><c r=\"D5\"><v></v></c></row>");

}   // namespace

TEST(XlsxReader, ReadsAWorkbookWrittenByOpenpyxl)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Баллы жюри.xlsx");
    QJsonObject first {{"name", "Баллы"},
        {"cells",
            QJsonObject {{"A1", "ФИО"}, {"B1", "Балл"}, {"A2", "Иванов Иван Иванович"}, {"B2", 45.5},
                {"A3", "Петрова Анна Сергеевна"}, {"B4", 7}, {"A5", "  "}, {"C6", true},
                {"D6", "Иванов Иван Иванович"}}}};
    QJsonObject second {{"name", "Sheet1"}, {"cells", QJsonObject {{"A1", "второй лист"}}}};
    makeWorkbook("openpyxl", path, QJsonObject {{"sheets", QJsonArray {first, second}}});

    const XlsxReader r(path);
    EXPECT_EQ(r.sheetName(), QStringLiteral("Баллы"));
    // Six rows because C6 and D6 are the lowest cells. Four columns because of D6.
    EXPECT_EQ(r.rowCount(), 6);
    EXPECT_EQ(r.colCount(), 4);
    // The whole number 7 comes back as a double, and the whitespace-only text in A5 is kept. Cells
    // beyond the counts, such as row 7 or column 20, read as empty.
    expectCells(r,
        {{1, 1, QString("ФИО")}, {2, 1, QString("Иванов Иван Иванович")}, {2, 2, 45.5}, {3, 2, QVariant()},
            {4, 1, QVariant()}, {4, 2, 7.0}, {5, 1, QString("  ")}, {6, 3, true},
            {6, 4, QString("Иванов Иван Иванович")}, {7, 1, QVariant()}, {1, 20, QVariant()}});
    // Numbers are formatted with the given locale, so 45.5 shows as "45,5" and 7 shows with no
    // fraction. An empty cell gives an empty string.
    EXPECT_EQ(r.displayText(2, 2, QLocale(QLocale::Russian)), QStringLiteral("45,5"));
    EXPECT_EQ(r.displayText(4, 2, QLocale(QLocale::Russian)), QStringLiteral("7"));
    EXPECT_EQ(r.displayText(3, 2), QString());
}

TEST(XlsxReader, FindsTheFirstSheetThroughTheWorkbookAndReadsEveryValueKind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("package.xlsx");
    makeWorkbook("zip", path, handMadePackage(kResultsRows));

    const XlsxReader r(path);
    EXPECT_EQ(r.sheetName(), QStringLiteral("Итоги"));
    // Five rows even though row 4 is missing. Four columns, with the formula result in column 4 as
    // the rightmost value, since the styled empty cell in column 5 does not count.
    EXPECT_EQ(r.rowCount(), 5);
    EXPECT_EQ(r.colCount(), 4);
    expectCells(r,
        {{1, 1, QString("Фамилия")}, {2, 1, QString("Смирнов Пётр")}, {2, 2, 12.75}, {2, 3, QString("встроенная")},
            {3, 1, QString("почастям")}, {3, 2, true}, {3, 3, QString("#N/A")}, {3, 4, QString("формула")},
            {3, 5, QVariant()}, {4, 1, QVariant()}, {5, 2, QString("a\rb")}, {5, 4, QVariant()}});
}

TEST(XlsxReader, ReadsBackWhatTheWorkbookWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("(0) Список.xlsx");
    Workbook wb;
    // After the merge only the top-left cell holds the text, so B1 reads as empty.
    wb.range("A1:C1").merge();
    wb.setText(1, 1, u"Образовательный центр \"Тавелин\"\n\rМО: Вельтинский район");
    wb.setText(2, 1, u"Сидоров Глеб Олегович");
    wb.setNumber(2, 2, 45.5);
    // Angle brackets, an ampersand and quotes must be escaped on writing and come back unchanged.
    wb.setText(2, 3, u"<b> & \"кавычки\"");
    // The borders reach row 4, but formatted cells without values are not counted, so the reader
    // sees two rows and three columns.
    wb.range("A1:C4").borders();
    wb.save(path);

    const XlsxReader r(path);
    EXPECT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.colCount(), 3);
    expectCells(r,
        {{1, 1, QString("Образовательный центр \"Тавелин\"\n\rМО: Вельтинский район")}, {1, 2, QVariant()},
            {2, 1, QString("Сидоров Глеб Олегович")}, {2, 2, 45.5}, {2, 3, QString("<b> & \"кавычки\"")},
            {4, 1, QVariant()}});
}

TEST(XlsxReader, MalformedInputThrowsWithThePath)
{
    QTemporaryDir dir;
    auto writeBytes = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // 4096 pseudo-random bytes from a fixed seed, so a failure repeats from run to run.
    QByteArray noise(4096, '\0');
    QRandomGenerator rng(20250201);
    for (char& b : noise)
        b = char(rng.bounded(256));

    const QString good = dir.filePath("good.xlsx");
    makeWorkbook("zip", good, handMadePackage(kResultsRows));
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = goodFile.readAll();

    const QString noWorkbook = dir.filePath("not a workbook.xlsx");
    makeWorkbook("zip", noWorkbook, QJsonObject {{"hello.txt", "привет"}});
    const QString brokenSheet = dir.filePath("broken sheet.xlsx");
    // The cell element is never closed, so the sheet XML is not well formed.
    makeWorkbook("zip", brokenSheet, handMadePackage("<row r=\"1\"><c r=\"A1\"><v>1</v></row>"));
    const QString badIndex = dir.filePath("bad index.xlsx");
    // Shared string index 99 points past the three strings the package holds.
    makeWorkbook("zip", badIndex, handMadePackage("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>99</v></c></row>"));
    const QString badNumber = dir.filePath("bad number.xlsx");
    // A decimal comma is not a valid number in the file format, which writes values with a point.
    makeWorkbook("zip", badNumber, handMadePackage("<row r=\"1\"><c r=\"A1\"><v>12,5</v></c></row>"));

    const QString paths[] = {
        writeBytes("noise.xlsx", noise),
        writeBytes("empty.xlsx", QByteArray()),
        writeBytes("truncated.xlsx", goodBytes.left(goodBytes.size() / 2)),
        noWorkbook,
        brokenSheet,
        badIndex,
        badNumber,
        dir.filePath("missing.xlsx"),
    };
    // Every input, including a file that does not exist, must throw WorkbookError naming the path.
    // A reader built without a throw counts as a failure.
    for (const QString& path : paths) {
        try {
            XlsxReader r(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const WorkbookError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
        }
    }
}

TEST(XlsxReader, RefusesWorkbooksBeyondItsBounds)
{
    QTemporaryDir dir;
    // Builds a hand-made package from the given rows. A non-null sharedStrings replaces the whole
    // shared-string table, in the same namespace.
    auto package = [&](const QString& name, const QString& rows, const QString& sharedStrings = QString()) {
        QJsonObject parts = handMadePackage(rows);
        if (!sharedStrings.isNull())
            parts["xl/sharedStrings.xml"] =
                QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"%1\">%2</sst>")
                    .arg(kMainNs, sharedStrings);
        const QString path = dir.filePath(name);
        makeWorkbook("zip", path, parts);
        return path;
    };
    // The reference of the last column the reader allows, used for the edge case below.
    // pastLastColumn is one column beyond it.
    const QString lastColumn = CellRange(1, XlsxReader::MaxColumns).toString();
    // A thousand rows of a thousand empty cells: as many cells as allowed.
    const QString thousandRows = ("<row>" + QStringLiteral("<c/>").repeated(1000) + "</row>").repeated(1000);
    const QString pastLastColumn = CellRange(1, XlsxReader::MaxColumns + 1).toString();
    struct Case {
        QString path;
        QString says;   // part of the message
    };
    // Each case goes one step over a limit, and the message must name that limit as well as the
    // path.
    const Case cases[] = {
        // 42 KB on disk, 40 MiB once unpacked (tests/fixtures/xlsx/make_bomb.py).
        {QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/xlsx/bomb.xlsx"), "больше 32 МБ после распаковки"},
        {package("strings.xlsx", "", QStringLiteral("<si/>").repeated(XlsxReader::MaxSharedStrings + 1)),
            "в таблице строк больше 1000000 строк"},
        {package("cells.xlsx", thousandRows + "<row><c/></row>"), "на листе больше 1000000 ячеек"},
        {package("columns.xlsx", "<row r=\"1\"><c r=\"" + pastLastColumn + "\"><v>1</v></c></row>"),
            "на листе больше 1024 столбцов"},
        {package(
             "deep.xlsx", "<row r=\"1\"><c r=\"A1\"><v>" + QStringLiteral("<x>").repeated(100000) + "</v></c></row>"),
            "вложенность элементов глубже 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            XlsxReader r(c.path);
            ADD_FAILURE() << "read a workbook beyond the bounds";
        } catch (const WorkbookError& e) {
            EXPECT_TRUE(e.message().contains(c.path)) << e.what();
            EXPECT_TRUE(e.message().contains(c.says)) << e.what();
        }
    }

    // Right at the bounds a workbook still reads.
    const QString edgeRows = "<row>" + QStringLiteral("<c/>").repeated(999) + "<c r=\"" + lastColumn
        + "\"><v>7</v></c></row>" + thousandRows.mid(thousandRows.size() / 1000);
    // Row 1 of the edge sheet holds 1000 cell elements, and thousandRows loses its first row. That
    // gives 1000 + 999 × 1000 = 1000000 cells, one fewer than cells.xlsx. The shared-string table
    // holds exactly MaxSharedStrings entries.
    const XlsxReader edge(
        package("edge.xlsx", edgeRows, QStringLiteral("<si><t>x</t></si>").repeated(XlsxReader::MaxSharedStrings)));
    // The r attribute moves the thousandth cell to the last allowed column, so the count reaches
    // MaxColumns even though only 999 cells come before it.
    EXPECT_EQ(edge.colCount(), XlsxReader::MaxColumns);
    EXPECT_EQ(edge.cell(1, XlsxReader::MaxColumns), QVariant(7.0));
}
