#pragma once
// The sheet every list export shares: a title block, a header row, one row
// per record and a formatting pass.  A window states only its sheet
// (SheetDescription: folder, prefix, titles, headers, widths, fields,
// colouring); writeSheet() turns it and a Dataset into a Workbook.  This layer
// knows no widget and no window: the flow around it (folder check, progress,
// message boxes, opening the file) is forms/ExportFlow.
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>

#include "export/Workbook.h"

class Dataset;

// Fill colours of data rows, as red + 256*green + 65536*blue.
namespace SheetColors {
constexpr uint32_t Inactive = 12829635;   // 195,195,195: inactive accounts, schools, pupils
constexpr uint32_t InactivePerson = 12632256;   // 192,192,192: inactive accompanying persons
constexpr uint32_t NeedsHotel = 8421616;   // 240,128,128: accompanying persons needing a hotel
constexpr uint32_t Highlight = 12124153;   // 249,255,184: highlighted blocks
constexpr uint32_t MentorBlock = 14745599;   // 255,255,224: the mentor block of the rating
}   // namespace SheetColors

// The lines of the title block.
namespace SheetTitles {
// Row 1 of every sheet.
QString ministry();
// The forms of row 2.
enum class Centre {
    Plain,   // the centre alone
    AreaLine,   // centre, line break, "Муниципальное образование: " + area
    AreaSentence,   // centre + ". Муниципальное образование: " + area
    MoLine,   // centre, line break, "МО: " + area
    MoLineLatin,   // the same with a Latin M (the preliminary applications)
    AreaTwoLines,   // centre, "Муниципальное образование:" and the area on lines of their own
};
QString centre(Centre form = Centre::Plain, const QString& areaName = QString());
}   // namespace SheetTitles

struct SheetColumn {
    QString header;
    double width = 10;
    // The field whose shown text fills the column; empty for the running
    // number ("№ п/п") unless `text` is given.
    QString field;
    bool centred = false;   // centred over the data rows
    std::function<QString(const Dataset&, int record)> text;   // instead of a field
};

struct SheetDescription {
    QString folder = QStringLiteral("Списки");
    QString prefix;   // file-name prefix, also the workbook's title
    QString caption;   // the workbook's title when it is not the prefix
    QStringList titles;   // rows 1..n of the title block, each merged across the table
    QMap<int, double> rowHeights;   // sheet row -> height in points
    QList<SheetColumn> columns;
    // Fill of a whole data row; 0 leaves the row as it is.
    std::function<uint32_t(const Dataset&, int record)> rowFill;
    // The records written, in this order; unset: every record in the list's order.
    std::function<QVector<int>(const Dataset&)> records;

    // Sheets with a header block of their own (several rows, merged groups,
    // rotated cells) say how many rows it takes and write it themselves; the
    // skeleton still makes the block bold, wrapped and centred.
    int headerRows = 1;
    std::function<void(Workbook&, int firstHeaderRow)> writeHeader;
    // Extra cells or formats of one data row, after the columns are written.
    std::function<void(Workbook&, int sheetRow, const Dataset&, int record)> writeRow;
    // Extra formatting once all rows are written (lastRow = last data row,
    // or the last header row when there is no data).
    std::function<void(Workbook&, int firstDataRow, int lastRow)> finish;
    // Formats of single cells of a data row, decided from its record.  They
    // travel with the row, so a streamed sheet takes them as well.
    std::function<void(Workbook::RowFormats&, const Dataset&, int record)> rowFormats;
    // Formats of blocks that reach down to lastRow (as finish), set only
    // through ranges: a streamed sheet gives them before its rows, with
    // lastRow the sheet's last row, and the writer stops at the last row read.
    std::function<void(Workbook&, int firstDataRow, int lastRow)> formatRows;
    // The row selected when the sheet opens; 0 for the first data row.
    int selectRow = 0;
    // The status shown while the rows are written.
    QString rowsStage = QStringLiteral("Импорт данных...");

    int lastColumn() const { return int(columns.size()); }
    int firstHeaderRow() const { return int(titles.size()) + 1; }
    int firstDataRow() const { return firstHeaderRow() + headerRows; }

    // rowFill for "colour the row when field = value".
    static std::function<uint32_t(const Dataset&, int)> fillWhen(
        const QString& field, const QVariant& value, uint32_t color);
};

// Reports the writer's progress: the stage texts and the records written.
struct SheetProgress {
    std::function<void(const QString& stage)> stage;
    std::function<void(int recordsWritten)> step;
};

// Writes the whole sheet of ds (in its current order) into wb.  Throws
// AppError when a column names a field the list does not have; the current
// row of ds is left where it was.
void writeSheet(Workbook& wb, const SheetDescription& d, Dataset& ds, const SheetProgress& progress = {});

// A sheet written while its rows are still being read (a long report): the
// head at once, then each batch of rows as it arrives, libxlsxwriter writing
// them on a thread of its own while the next batch is read.  One row per
// record in the order read; formats of single cells through rowFormats and of
// blocks through formatRows only (rowFill, writeRow, finish and records unset).
class StreamedSheet {
public:
    // Writes the head of d into wb (wb then belongs to the writer thread:
    // only wb.save() and the destruction of wb are left to the caller).
    StreamedSheet(Workbook& wb, const SheetDescription& d, const SheetProgress& progress = {});
    ~StreamedSheet();
    StreamedSheet(const StreamedSheet&) = delete;
    StreamedSheet& operator=(const StreamedSheet&) = delete;

    // The fields of the rows to come.  Called again (the read started over),
    // the rows added before are dropped.  Throws AppError when a column names
    // a field that is not there.
    void start(const QStringList& fields);
    // The next records, in the sheet's order; throws WorkbookError when the
    // writer failed.
    void add(QVector<QVector<QVariant>>&& rows);
    // After the last record.
    void finish();
    int written() const { return m_written; }

private:
    Workbook& m_wb;
    const SheetDescription m_d;
    const SheetProgress m_progress;
    std::unique_ptr<Dataset> m_batch;   // the batch being turned into cells
    QStringList m_fields;
    QVector<int> m_fieldCol;
    int m_written = 0;
};

namespace SheetFiles {
// "(n)" + prefix + date + ".xlsx": the date in the locale's short format;
// a slash, a backslash or a control character in either becomes "_", so the
// file stays in its folder.
QString fileName(int n, const QString& prefix, const QDate& date);
// The first name from n = 0 that no file in dir has yet.
QString freePath(const QString& dir, const QString& prefix, const QDate& date);
}   // namespace SheetFiles
