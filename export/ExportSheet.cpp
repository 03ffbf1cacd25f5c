/*
 * Writes a Dataset into a Workbook sheet as a SheetDescription lays it out: title rows, a header
 * and widths, then one row per record, then formats and borders. writeSheet does this in one pass
 * over a whole list. It calls the description's hooks per record and applies the collected
 * single-cell formats last, so they sit on top of the block formats. StreamedSheet lays down every
 * format, up to Workbook::MaxRows, in its constructor; after that, start() fixes the fields, each
 * add() turns one batch into stream rows through a reused Dataset, and finish() closes the
 * progress. The file also gives the sheets' title texts and picks an unused numbered file name for
 * a workbook.
 */
#include "export/ExportSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/TextFiles.h"

// ---------------------------------------------------------------- titles

namespace SheetTitles {

QString ministry()
{
    return QStringLiteral("Министерство образования Вельтинской области");
}

// Line forms join the area with "\n\r", the sentence form with ". ". So AreaSentence with area "X"
// ends in ". Муниципальное образование: X".
QString centre(Centre form, const QString& areaName)
{
    const QString c = QStringLiteral("Образовательный центр \"Тавелин\"");
    switch (form) {
    case Centre::Plain: return c;
    case Centre::AreaLine: return c + QStringLiteral("\n\rМуниципальное образование: ") + areaName;
    case Centre::AreaSentence: return c + QStringLiteral(". Муниципальное образование: ") + areaName;
    case Centre::MoLine: return c + QStringLiteral("\n\rМО: ") + areaName;
    case Centre::MoLineLatin: return c + QStringLiteral("\n\rMО: ") + areaName;
    case Centre::AreaTwoLines: return c + QStringLiteral("\n\rМуниципальное образование:\n\r") + areaName;
    }
    // Reached only for a form value outside the listed ones.
    return c;
}

}   // namespace SheetTitles

std::function<uint32_t(const Dataset&, int)> SheetDescription::fillWhen(
    const QString& field, const QVariant& value, uint32_t color)
{
    // The field's value and the given value are compared as strings, so a number 1 matches a field
    // holding "1". A null field never matches, and 0 means no fill, since writeSheet fills only on
    // a nonzero colour.
    return [field, value, color](const Dataset& ds, int record) -> uint32_t {
        const QVariant v = ds.value(record, field);
        return !v.isNull() && v.toString() == value.toString() ? color : 0;
    };
}

// ---------------------------------------------------------------- file names

namespace SheetFiles {

// Example: n 2, prefix "Area " and a short date "1/31/25" give "(2)Area 1_31_25.xlsx". The number
// needs no cleaning because it is digits only.
QString fileName(int n, const QString& prefix, const QDate& date)
{
    // The prefix holds names from the database (an area, an olympiad) and the
    // short date of some locales holds a slash ("1/31/25"): the whole name
    // goes through the one cleaning every name made from data gets.
    return QStringLiteral("(%1)").arg(n)
        + TextFiles::safeFileName(prefix + QLocale().toString(date, QLocale::ShortFormat)) + QStringLiteral(".xlsx");
}

// Tries "(0)…", "(1)…" and so on, with no upper bound, and returns the first path with no file
// behind it.
QString freePath(const QString& dir, const QString& prefix, const QDate& date)
{
    const QDir d(dir);
    for (int n = 0;; ++n) {
        const QString path = d.filePath(fileName(n, prefix, date));
        if (!QFileInfo::exists(path))
            return path;
    }
}

}   // namespace SheetFiles

// ---------------------------------------------------------------- the writer

namespace {

void stageOf(const SheetProgress& progress, const QString& text)
{
    if (progress.stage)
        progress.stage(text);
}

// The title block, the header and the widths.
void writeHead(Workbook& wb, const SheetDescription& d)
{
    // Each title takes one row from row 1 down, merged across every column.
    const int last = d.lastColumn();
    int r = 1;
    for (const QString& title : d.titles) {
        wb.range(r, 1, r, last).merge();
        wb.setText(r, 1, title);
        ++r;
    }
    for (auto it = d.rowHeights.constBegin(); it != d.rowHeights.constEnd(); ++it)
        wb.setRowHeight(it.key(), it.value());

    // A writeHeader hook replaces the default header, which is one row holding each column's
    // header text.
    if (d.writeHeader)
        d.writeHeader(wb, d.firstHeaderRow());
    else
        for (int c = 0; c < last; ++c)
            wb.setText(d.firstHeaderRow(), c + 1, d.columns.at(c).header);
    // Everything above the first data row is formatted alike, the titles included.
    wb.range(1, 1, d.firstDataRow() - 1, last)
        .wrap()
        .bold()
        .hAlign(Workbook::HAlign::Center)
        .vAlign(Workbook::VAlign::Center);
    for (int c = 0; c < last; ++c)
        wb.setColumnWidth(c + 1, d.columns.at(c).width);
}

// The column of ds behind each sheet column, -1 where the column is computed.
// A field the list does not have is a fault of the description.
QVector<int> fieldColumns(const SheetDescription& d, const Dataset& ds)
{
    // A column with a text hook or with no field keeps -1; recordCells numbers such a column
    // unless it has a hook.
    QVector<int> fieldCol(d.lastColumn(), -1);
    for (int c = 0; c < d.lastColumn(); ++c) {
        const SheetColumn& col = d.columns.at(c);
        if (col.text || col.field.isEmpty())
            continue;
        fieldCol[c] = ds.fieldIndex(col.field);
        if (fieldCol[c] < 0)
            throw AppError(QStringLiteral("В списке нет поля %1").arg(col.field));
    }
    return fieldCol;
}

// The cells of one record: text(column, shown text) and number(column, the running number).
template <class Text, class Number>
void recordCells(const SheetDescription& d, const Dataset& ds, int rec, const QVector<int>& fieldCol, int running,
    Text text, Number number)
{
    for (int c = 0; c < d.lastColumn(); ++c) {
        const SheetColumn& col = d.columns.at(c);
        // Order of precedence: the text hook first, then the running number for a column with no
        // field, then the field's display text.
        if (col.text)
            text(c, col.text(ds, rec));
        else if (fieldCol[c] < 0)
            number(c, running);
        else
            text(c, ds.displayText(rec, fieldCol[c]));
    }
}

// The formats of the data rows firstData..lastRow and the borders of the whole table.
void formatTable(Workbook& wb, const SheetDescription& d, int lastRow)
{
    const int firstData = d.firstDataRow();
    // With no records, lastRow is firstData - 1, so no data formats are set; selectAndBorder still
    // borders the titles and header.
    if (lastRow >= firstData) {
        for (int c = 0; c < d.lastColumn(); ++c)
            if (d.columns.at(c).centred)
                wb.range(firstData, c + 1, lastRow, c + 1).hAlign(Workbook::HAlign::Center);
        wb.range(firstData, 1, lastRow, d.lastColumn()).wrap().vAlign(Workbook::VAlign::Top);
    }
}

void selectAndBorder(Workbook& wb, const SheetDescription& d, int lastRow)
{
    // With no selectRow set (0 or less), the cursor goes to the first cell of the first data row.
    wb.select(CellRange(d.selectRow > 0 ? d.selectRow : d.firstDataRow(), 1));
    wb.range(1, 1, lastRow, d.lastColumn()).borders();
}

}   // namespace

void writeSheet(Workbook& wb, const SheetDescription& d, Dataset& ds, const SheetProgress& progress)
{
    const int last = d.lastColumn();
    const int firstData = d.firstDataRow();
    writeHead(wb, d);
    const QVector<int> fieldCol = fieldColumns(d, ds);

    stageOf(progress, d.rowsStage);
    // Starts one above the first data row so that ++row lands on it. After the loop, row is the
    // last row written, or firstData - 1 when there were none.
    int row = firstData - 1;
    // The formats of single cells go on top of the blocks' formats, as a
    // streamed sheet gives them.
    std::vector<std::pair<int, Workbook::RowFormats>> cellFormats;
    QVector<int> chosen;
    if (d.records)
        chosen = d.records(ds);
    // A records hook picks and orders the records. The running number counts sheet rows, not
    // record indices: chosen {5, 2} numbers them 1 and 2.
    const int n = d.records ? int(chosen.size()) : ds.recordCount();
    for (int i = 0; i < n; ++i) {
        const int rec = d.records ? chosen.at(i) : i;
        ++row;
        recordCells(
            d, ds, rec, fieldCol, row - firstData + 1, [&](int c, const QString& t) { wb.setText(row, c + 1, t); },
            [&](int c, int number) { wb.setNumber(row, c + 1, number); });
        if (d.rowFill)
            if (const uint32_t color = d.rowFill(ds, rec))
                wb.range(row, 1, row, last).fill(color);
        if (d.rowFormats) {
            Workbook::RowFormats formats;
            d.rowFormats(formats, ds, rec);
            if (!formats.empty())
                cellFormats.emplace_back(row, std::move(formats));
        }
        if (d.writeRow)
            d.writeRow(wb, row, ds, rec);
        // step gets the number of rows written so far; the final step(0) marks the rows as done.
        if (progress.step)
            progress.step(row - firstData + 1);
    }
    if (progress.step)
        progress.step(0);

    stageOf(progress, QStringLiteral("Форматирование таблицы..."));
    formatTable(wb, d, row);
    if (d.formatRows)
        d.formatRows(wb, firstData, row);
    // Applied after formatTable and formatRows, so a single cell's format wins over its block's.
    for (const auto& [at, formats] : cellFormats)
        formats.applyTo(wb, at);
    // finish runs before borders and selection, with the same first and last data rows formatRows
    // got.
    if (d.finish)
        d.finish(wb, firstData, row);
    selectAndBorder(wb, d, row);
}

// ---------------------------------------------------------------- the streamed sheet

StreamedSheet::StreamedSheet(Workbook& wb, const SheetDescription& d, const SheetProgress& progress)
    : m_wb(wb), m_d(d), m_progress(progress), m_batch(std::make_unique<Dataset>())
{
    // Every format must be known before the first row goes out.
    if (d.rowFill || d.writeRow || d.finish || d.records)
        throw AppError(QStringLiteral("Лист с оформлением отдельных строк не пишется потоком"));
    // The hooks checked above need each row, or the last row, before formatting, which a stream
    // cannot give; here the head and formats are written with none of them.
    writeHead(wb, d);
    // The data rows' formats reach to the end of the sheet: the writer stops
    // at the last row read.
    formatTable(wb, d, Workbook::MaxRows);
    if (d.formatRows)
        d.formatRows(wb, d.firstDataRow(), Workbook::MaxRows);
    selectAndBorder(wb, d, Workbook::MaxRows);
}

StreamedSheet::~StreamedSheet() = default;

void StreamedSheet::start(const QStringList& fields)
{
    m_fields = fields;
    // An empty batch carrying the fields lets fieldColumns check every described field before the
    // first row arrives.
    m_batch->setRows(fields, {});
    m_fieldCol = fieldColumns(m_d, *m_batch);
    m_written = 0;
    m_wb.startStreaming(m_d.firstDataRow());
    stageOf(m_progress, m_d.rowsStage);
}

void StreamedSheet::add(QVector<QVector<QVariant>>&& rows)
{
    m_batch->setRows(m_fields, std::move(rows));
    const int n = m_batch->recordCount();
    // Every stream row holds one cell per column. The formats vector stays empty when there is no
    // rowFormats hook.
    std::vector<Workbook::StreamRow> out(size_t(n), Workbook::StreamRow(size_t(m_d.lastColumn())));
    std::vector<Workbook::RowFormats> formats(m_d.rowFormats ? size_t(n) : 0);
    for (int rec = 0; rec < n; ++rec) {
        Workbook::StreamRow& cells = out[size_t(rec)];
        recordCells(
            m_d, *m_batch, rec, m_fieldCol, m_written + rec + 1,
            [&](int c, const QString& t) { cells[size_t(c)] = QVariant(t); },
            [&](int c, int number) { cells[size_t(c)] = QVariant(double(number)); });
        if (m_d.rowFormats)
            m_d.rowFormats(formats[size_t(rec)], *m_batch, rec);
    }
    // The batch is emptied once its cells are built, so its rows are not kept beside the copies
    // handed to the workbook.
    m_batch->setRows(m_fields, {});
    m_wb.appendRows(std::move(out), std::move(formats));
    m_written += n;
    if (m_progress.step)
        m_progress.step(m_written);
}

// Only closes the progress, since the formats were all set in the constructor.
void StreamedSheet::finish()
{
    if (m_progress.step)
        m_progress.step(0);
    stageOf(m_progress, QStringLiteral("Форматирование таблицы..."));
}
