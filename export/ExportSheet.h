#pragma once
// The export every list window shares: a workbook with a three-row title
// block, a header row, one row per record and a formatting pass, saved in an
// output folder under a name that is never reused, then opened for the user.
//
// A window states only its sheet (SheetDescription: folder, prefix, titles,
// headers, widths, fields, colouring) and hands it with its Dataset to a
// SheetExporter, which does the rest: folder check, the stage texts and the
// progress of its ProgressLabel, writing, saving, the information box.
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

#include "export/Workbook.h"

class Dataset;
class ProgressLabel;
class QWidget;

// Fill colours of data rows, as red + 256*green + 65536*blue.
namespace SheetColors {
constexpr uint32_t Inactive = 12829635;        // 195,195,195: inactive accounts, schools, pupils
constexpr uint32_t InactivePerson = 12632256;  // 192,192,192: inactive accompanying persons
constexpr uint32_t NeedsHotel = 8421616;       // 240,128,128: accompanying persons needing a hotel
constexpr uint32_t Highlight = 12124153;       // 249,255,184: highlighted blocks
constexpr uint32_t MentorBlock = 14745599;     // 255,255,224: the mentor block of the rating
}  // namespace SheetColors

// The lines of the title block.
namespace SheetTitles {
// Row 1 of every sheet.
QString ministry();
// The forms of row 2.
enum class Centre {
    Plain,         // the centre alone
    AreaLine,      // centre, line break, "Муниципальное образование: " + area
    AreaSentence,  // centre + ". Муниципальное образование: " + area
    MoLine,        // centre, line break, "МО: " + area
    MoLineLatin,   // the same with a Latin M (the preliminary applications)
    AreaTwoLines,  // centre, "Муниципальное образование:" and the area on lines of their own
};
QString centre(Centre form = Centre::Plain, const QString& areaName = QString());
// The name of the signed-in coordinator's area (GETnameArea).
QString areaName();
}  // namespace SheetTitles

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
    QString prefix;           // file-name prefix, also the workbook's title
    QStringList titles;       // rows 1..n of the title block, each merged across the table
    QMap<int, double> rowHeights;   // sheet row -> height in points
    QList<SheetColumn> columns;
    // Fill of a whole data row; 0 leaves the row as it is.
    std::function<uint32_t(const Dataset&, int record)> rowFill;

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

    int lastColumn() const { return int(columns.size()); }
    int firstHeaderRow() const { return int(titles.size()) + 1; }
    int firstDataRow() const { return firstHeaderRow() + headerRows; }

    // rowFill for "colour the row when field = value".
    static std::function<uint32_t(const Dataset&, int)> fillWhen(const QString& field, const QVariant& value,
                                                                 uint32_t color);
};

class SheetExporter {
public:
    // progress is the window's ProgressBar1; its label Lb is styled and hidden here.
    explicit SheetExporter(ProgressLabel* progress, QWidget* owner = nullptr);
    ~SheetExporter();
    SheetExporter(const SheetExporter&) = delete;
    SheetExporter& operator=(const SheetExporter&) = delete;

    // The whole export of ds (in its current order) as d describes it.
    // boundControl (the grid) is disabled while the records are walked.
    // Returns the saved file, or an empty string when the export stopped
    // (the user has been told why).
    QString exportList(const SheetDescription& d, Dataset* ds, QWidget* boundControl = nullptr);

    // The steps, for writers that fill the sheet themselves.
    // Makes the folder; on failure shows its error box and returns false.
    bool checkFolder(const QString& folder) const;
    // A fresh workbook titled appCaption; false (and the label says so) if none could be made.
    bool createXLS(const QString& appCaption);
    Workbook* book() const { return m_book.get(); }
    // Saves under the first free name, tells the user, opens the file and
    // releases the workbook.  Returns the path, empty when saving failed.
    QString saveXLS(const QString& prefixFileName, const QString& folder = QStringLiteral("Списки"));
    // Drops a half-written workbook and clears the label and the progress.
    void abandon();

    ProgressLabel* progress() const { return m_progress; }

    // "(n)" + prefix + date + ".xlsx": the date in the locale's short format;
    // a slash or backslash in either becomes "_", so the file stays in its folder.
    static QString fileName(int n, const QString& prefix, const QDate& date);
    // The first name from n = 0 that no file in dir has yet.
    static QString freePath(const QString& dir, const QString& prefix, const QDate& date);

private:
    void stage(const QString& text);
    void cleanup();

    ProgressLabel* m_progress;
    QWidget* m_owner;
    std::unique_ptr<Workbook> m_book;
};
