// A sheet written while its rows are read: the file is the one the sheet
// writer makes from the whole list, a read started over leaves only its own
// rows, and a failure or an abandoned sheet leaves no file.
#include "WorkbookOracle.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "export/ExportSheet.h"
#include "export/Workbook.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Rows = QVector<QVector<QVariant>>;

const QStringList kFields {"surname", "classStudy", "result", "birthday"};

// Titles, heights, a running number, a centred column, a computed column and
// values of every kind a read gives (text, whole number, real, date, NULL).
SheetDescription report()
{
    SheetDescription d;
    d.prefix = QStringLiteral(" Участники ");
    d.titles = QStringList {SheetTitles::ministry(), SheetTitles::centre(SheetTitles::Centre::AreaLine, "Район")};
    d.rowHeights = {{2, 40}};
    d.columns = {
        SheetColumn {"№ п/п", 6, QString(), true, {}},
        SheetColumn {"Фамилия", 15, "surname", false, {}},
        SheetColumn {"Класс", 10, "classStudy", true, {}},
        SheetColumn {"Результат", 10, "result", true, {}},
        SheetColumn {"Дата рождения", 12, "birthday", false, {}},
        SheetColumn {"Ф. И.", 20, QString(), false,
            [](const Dataset& ds, int rec) { return ds.value(rec, "surname").toString() + " <&> И."; }},
    };
    return d;
}

// n records; a long name (a few kilobytes) makes the writer free the texts
// of written rows several times over.
Rows rows(int n, const QString& prefix, int nameLength = 0)
{
    Rows out;
    for (int i = 0; i < n; ++i)
        out.push_back({(prefix + QString::number(i)).leftJustified(nameLength, u'ж'), i % 11 + 1,
            i % 3 ? QVariant(i * 1.5) : QVariant(QMetaType::fromType<double>()), QDate(2010, 1, 1).addDays(i)});
    return out;
}

QJsonObject written(const QString& path, const Rows& all, const SheetDescription& d = report())
{
    Dataset ds;
    ds.setRows(kFields, all);
    Workbook wb;
    writeSheet(wb, d, ds);
    wb.save(path);
    return dumpWorkbook(path);
}

void addInBatches(StreamedSheet& out, const Rows& all, int batch)
{
    for (int i = 0; i < all.size(); i += batch)
        out.add(all.mid(i, batch));
}

// The whole read: the fields, then the records a batch at a time.
void stream(Workbook& wb, const Rows& all, int batch, const SheetDescription& d = report())
{
    StreamedSheet out(wb, d);
    out.start(kFields);
    addInBatches(out, all, batch);
    out.finish();
    EXPECT_EQ(out.written(), all.size());
}

}   // namespace

TEST(StreamedSheet, WritesTheFileTheSheetWriterWritesFromTheWholeList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        int rows;
        int batch;
        int nameLength;
    };
    const Case cases[] = {{0, 1, 0}, {1, 1, 0}, {7, 3, 0}, {700, 256, 0}, {700, 64, 8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const Rows all = rows(c.rows, "Иванов", c.nameLength);
        Workbook wb;
        stream(wb, all, c.batch);
        EXPECT_EQ(wb.streamedRows(), c.rows);
        const QString path = dir.filePath(QStringLiteral("streamed%1-%2.xlsx").arg(c.rows).arg(c.batch));
        wb.save(path);
        const QJsonObject got = dumpWorkbook(path);
        const QJsonObject expected =
            written(dir.filePath(QStringLiteral("whole%1-%2.xlsx").arg(c.rows).arg(c.batch)), all);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(jsonAt(got, QString("cells.B%1.v").arg(c.rows + 3)).toString(),
            c.rows ? all.last().first().toString() : "Фамилия");
    }
}

TEST(StreamedSheet, FormatsOfSingleCellsAndOfBlocksAsTheWholeListGetsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SheetDescription d = report();
    // A cell's own formats decided by its record, over the blocks' formats.
    d.rowFormats = [](Workbook::RowFormats& f, const Dataset& ds, int rec) {
        if (ds.value(rec, "classStudy").toInt() == 3)
            f.bold(2).fontColorIndex(2, 3);
        if (rec % 4 == 1)
            f.fill(4, 5, SheetColors::Highlight).fontSize(5, 8);
    };
    d.formatRows = [](Workbook& wb, int firstData, int lastRow) {
        wb.range(firstData - 1, 3, lastRow, 4).fill(SheetColors::Inactive).hAlign(Workbook::HAlign::Right);
    };
    d.selectRow = 2;
    for (const int n : {0, 9, 300}) {
        SCOPED_TRACE(n);
        const Rows all = rows(n, "Орлов");
        Workbook wb;
        stream(wb, all, 64, d);
        const QString path = dir.filePath(QStringLiteral("formats%1.xlsx").arg(n));
        wb.save(path);
        const QJsonObject got = dumpWorkbook(path);
        EXPECT_EQ(got, written(dir.filePath(QStringLiteral("whole%1.xlsx").arg(n)), all, d));
        EXPECT_EQ(got["active"].toString(), "A2");
        EXPECT_EQ(cellOf(got, "C3")["fill"].toString(), "C3C3C3");   // the heading row too
        if (n == 0)
            continue;
        // Record 1: class 2, a fill over D and E (on top of the block's) and 8 points in E.
        EXPECT_EQ(cellOf(got, "D5")["fill"].toString(), "F9FFB8");
        EXPECT_EQ(cellOf(got, "C5")["fill"].toString(), "C3C3C3");
        EXPECT_EQ(cellOf(got, "E5")["size"].toDouble(), 8.0);
        EXPECT_FALSE(cellOf(got, "B5").contains("bold"));
        // Record 2: class 3, its surname bold and red.
        EXPECT_TRUE(cellOf(got, "B6")["bold"].toBool());
        EXPECT_EQ(cellOf(got, "B6")["color"].toString(), "FF0000");
        EXPECT_EQ(cellOf(got, "D6")["h"].toString(), "right");
    }
}

TEST(StreamedSheet, AReadStartedOverLeavesOnlyItsOwnRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Workbook wb;
    StreamedSheet out(wb, report());
    out.start(kFields);
    addInBatches(out, rows(600, "Прежний"), 256);
    out.start(kFields);
    const Rows again = rows(5, "Новый");
    addInBatches(out, again, 2);
    out.finish();
    wb.save(dir.filePath("again.xlsx"));
    EXPECT_EQ(dumpWorkbook(dir.filePath("again.xlsx")), written(dir.filePath("whole.xlsx"), again));
}

TEST(StreamedSheet, FailuresAndAbandonedSheetsLeaveNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // Saved into a folder that is not there: the error names the file,
        // and the rows are still there to be saved elsewhere.
        Workbook wb;
        const Rows all = rows(300, "Петров");
        stream(wb, all, 100);
        const QString target = dir.filePath("Нет такой папки/(0) Участники.xlsx");
        try {
            wb.save(target);
            ADD_FAILURE() << "saved";
        } catch (const WorkbookError& e) {
            EXPECT_TRUE(e.message().contains(target)) << e.what();
        }
        QTemporaryDir other;
        wb.save(other.filePath("saved.xlsx"));
        EXPECT_EQ(dumpWorkbook(other.filePath("saved.xlsx")), written(other.filePath("whole.xlsx"), all));
        // The writer has ended: a row after the save is refused, not lost unnoticed.
        EXPECT_THROW(wb.appendRows({Workbook::StreamRow {QVariant("x")}}), WorkbookError);
    }
    {
        // Dropped half-way, as the window drops it when the read fails.
        Workbook wb;
        stream(wb, rows(300, "Сидоров"), 100);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_FALSE(QFile::exists("velmora-unsaved.xlsx"));
}

TEST(StreamedSheet, RefusesWhatItCannotStream)
{
    Workbook wb;
    SheetDescription coloured = report();
    coloured.rowFill = SheetDescription::fillWhen("surname", "Иванов", SheetColors::Inactive);
    EXPECT_THROW(StreamedSheet(wb, coloured), AppError);

    Workbook other;
    StreamedSheet out(other, report());
    EXPECT_THROW(out.start({"surname", "classStudy"}), AppError);   // no "result"
    // The head is fixed once rows are on their way.
    out.start(kFields);
    EXPECT_THROW(other.setColumnWidth(1, 8), WorkbookError);
    EXPECT_THROW(other.range("A1:B2").bold(), WorkbookError);
}
