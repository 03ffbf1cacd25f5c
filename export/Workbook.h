#pragma once

// The workbook of an export: one sheet, written to the way the exporting
// windows write to a spreadsheet application (cell values, merges, widths,
// heights, fonts, alignment, fills, borders, selection), kept in memory and
// written out as .xlsx by save().
//
// Addresses are 1-based like the spreadsheet application's (row 1 = first
// row, column 1 = A).  Formatting is stored as range operations in the order
// they were given, so overlapping ranges behave like repeated selections: for
// each property of a cell the last operation that covers the cell wins.

#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Every failure of the workbook engine (writing or reading): a clear text for
// the user, with what() holding the same text in UTF-8.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// A block of cells r1,c1 .. r2,c2 (inclusive, 1-based, normalised so that
// row1 <= row2 and col1 <= col2).
struct CellRange {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;

    CellRange() = default;
    CellRange(int row, int col) : CellRange(row, col, row, col) { }
    CellRange(int r1, int c1, int r2, int c2);

    // "A1", "B2:M10" or "$A$1:$C$3"; throws WorkbookError for anything else.
    static CellRange parse(QStringView ref);
    QString toString() const;

    bool operator==(const CellRange& o) const
    {
        return row1 == o.row1 && col1 == o.col1 && row2 == o.row2 && col2 == o.col2;
    }
};

class Workbook {
    enum class Prop : uint8_t { Wrap, Bold, FontSize, FontColor, HAlign, VAlign, Rotation, Fill, Border };
    struct Op {
        CellRange r;
        Prop prop;
        int32_t value;
    };

public:
    // The spreadsheet application's alignment codes, as the exporting windows
    // pass them (3 = centred, 2 = left; vertical 1 = top, 2 = centred, 3 = bottom).
    enum class HAlign : uint8_t {
        General = 1,
        Left = 2,
        Center = 3,
        Right = 4,
        Fill = 5,
        Justify = 6,
        CenterAcrossSelection = 7,
        Distributed = 8
    };
    enum class VAlign : uint8_t { Top = 1, Center = 2, Bottom = 3, Justify = 4, Distributed = 5 };

    // Font.ColorIndex values that mean "no explicit colour".
    static constexpr int ColorIndexAutomatic = -4105;
    static constexpr int ColorIndexNone = -4142;

    // Limits of the .xlsx format.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    static constexpr int MaxTextLength = 32767;

    // A block of cells bound to its workbook, so that a writer can chain the
    // settings of one selection: wb.range("A1:M5").bold().wrap().hAlign(...).
    class Range {
    public:
        Range(Workbook& wb, const CellRange& r) : m_wb(wb), m_r(r) { }
        Range& merge()
        {
            m_wb.merge(m_r);
            return *this;
        }
        Range& wrap(bool on = true)
        {
            m_wb.setWrap(m_r, on);
            return *this;
        }
        Range& bold(bool on = true)
        {
            m_wb.setBold(m_r, on);
            return *this;
        }
        Range& fontSize(double points)
        {
            m_wb.setFontSize(m_r, points);
            return *this;
        }
        Range& fontColorIndex(int index)
        {
            m_wb.setFontColorIndex(m_r, index);
            return *this;
        }
        Range& hAlign(HAlign a)
        {
            m_wb.setHorizontalAlignment(m_r, a);
            return *this;
        }
        Range& vAlign(VAlign a)
        {
            m_wb.setVerticalAlignment(m_r, a);
            return *this;
        }
        Range& orientation(int degrees)
        {
            m_wb.setOrientation(m_r, degrees);
            return *this;
        }
        Range& fill(uint32_t windowsColor)
        {
            m_wb.setFillColor(m_r, windowsColor);
            return *this;
        }
        Range& borders()
        {
            m_wb.setBorders(m_r);
            return *this;
        }
        Range& select()
        {
            m_wb.select(m_r);
            return *this;
        }
        const CellRange& cells() const { return m_r; }

    private:
        Workbook& m_wb;
        CellRange m_r;
    };

    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    Range range(const CellRange& r) { return Range(*this, r); }
    Range range(int r1, int c1, int r2, int c2) { return Range(*this, CellRange(r1, c1, r2, c2)); }
    Range range(const QString& ref) { return Range(*this, CellRange::parse(ref)); }

    // Sheet name (default "Лист1", as a new workbook of the Russian
    // spreadsheet application has) and the document title of the file.
    void setSheetName(const QString& name);
    void setTitle(const QString& title);

    // Cell values.  Text is stored as given (line breaks included); text
    // beyond the format's 32767 characters per cell is cut there.  An empty
    // text clears the cell.
    void setText(int row, int col, QStringView text);
    void setNumber(int row, int col, double value);
    void clearCell(int row, int col);

    // Read back what a cell holds: its text, or a number as the shortest
    // round-trip text in C notation ("2.5"); empty when the cell is empty.
    QString text(int row, int col) const;
    bool isNumber(int row, int col) const;

    // Last row and column that hold a value (0 when the sheet is empty).
    int rowCount() const;
    int columnCount() const;

    // Column width in character units, row height in points.
    void setColumnWidth(int col, double width);
    void setRowHeight(int row, double points);

    // Merging a single cell does nothing, merging the same block twice is
    // harmless; a block that partly overlaps an earlier merge is refused.
    // A merged block shows the value of its first cell only; values given to
    // its other cells are not written, as the spreadsheet application drops
    // them too.  Formats still apply to every cell of the block (borders).
    void merge(const CellRange& r);

    void setWrap(const CellRange& r, bool on = true);
    void setBold(const CellRange& r, bool on = true);
    void setFontSize(const CellRange& r, double points);
    // A colour of the application's 56-colour palette (1 = black, 3 = red, ...),
    // or ColorIndexAutomatic / ColorIndexNone for the default colour.
    void setFontColorIndex(const CellRange& r, int index);
    void setHorizontalAlignment(const CellRange& r, HAlign a);
    void setVerticalAlignment(const CellRange& r, VAlign a);
    // Text rotation in degrees, -90 .. 90 (90 = reading upwards).
    void setOrientation(const CellRange& r, int degrees);
    // Interior colour as the application takes it: red + 256*green + 65536*blue.
    void setFillColor(const CellRange& r, uint32_t windowsColor);
    // Continuous thin lines on every edge of every cell of the block.
    void setBorders(const CellRange& r);
    // The selection the sheet opens with; its first cell is the active cell.
    void select(const CellRange& r);

    // Writes the .xlsx file (replacing a file of that name).  Throws
    // WorkbookError with the path and the cause when the file cannot be
    // written; no partial file is left behind then.
    void save(const QString& path) const;

    // Saving a sheet too long to hold, while its rows are still being read.
    // Once the head is set (the rows above firstRow with their values, and
    // every merge, height and format, ranges for the rows to come reaching
    // down to MaxRows), startStreaming() hands the workbook to a writer of its
    // own thread: appendRows() queues the next rows from firstRow on, which
    // the writer gives libxlsxwriter at once, and save() waits for the last
    // one, writes no row below it and closes the file.  Until then only
    // appendRows(), save() and the destructor may be called (the workbook is
    // the writer's).  Calling startStreaming() again drops the rows appended
    // so far and starts afresh (a read run again from its start).
    // A cell is a text (QString), a number (double or int) or empty.
    using StreamRow = std::vector<QVariant>;
    // Formats of single cells of one streamed row, given with the row: they
    // go on top of the formats set before streaming (a fill, a red bold word).
    class RowFormats {
    public:
        RowFormats& fill(int col1, int col2, uint32_t windowsColor);
        RowFormats& bold(int col);
        RowFormats& fontColorIndex(int col, int index);
        RowFormats& fontSize(int col, double points);
        bool empty() const { return m_ops.empty(); }
        const std::vector<Op>& ops() const { return m_ops; }
        // The same formats as range operations of a sheet kept whole.
        void applyTo(Workbook& wb, int row) const;

    private:
        friend class Workbook;
        void add(int col1, int col2, Prop p, int32_t value);
        std::vector<Op> m_ops;   // rows unused: the row they come with
    };
    void startStreaming(int firstRow);
    // Blocks while the writer is far behind; throws WorkbookError when it
    // failed.  formats, when given, holds one entry per row of rows.
    void appendRows(std::vector<StreamRow>&& rows, std::vector<RowFormats>&& formats = {});
    // The rows appended since startStreaming().
    int streamedRows() const;

    // 0x00BBGGRR (the application's colour integer) to 0xRRGGBB.
    static uint32_t windowsColorToRgb(uint32_t windowsColor);
    // RGB (0xRRGGBB) of an entry of the application's default palette, 1..56.
    static uint32_t paletteRgb(int colorIndex);
    // 1 -> "A", 27 -> "AA", 16384 -> "XFD".
    static QString columnName(int col);
    // The A1-style reference of a cell: RefToCell(5, 28) is "AB5".
    static QString RefToCell(int RowID, int ColID);

private:
    struct Cell {
        enum Kind : uint8_t { Empty, Text, Number };
        union {
            const char* text;
            double number;
        };
        Kind kind = Empty;
        Cell() : text(nullptr) { }
    };
    class TextArena;
    struct Writer;
    class Streamer;

    Cell& cellAt(int row, int col);
    const Cell* findCell(int row, int col) const;
    void addOp(const CellRange& r, Prop p, int32_t value);
    void checkNotStreaming() const;
    // The writer thread's side of a streamed sheet.
    void setStreamed(int row, int col, const QVariant& v);
    void releaseRows(int first, int last);

    std::vector<std::vector<Cell>> m_rows;
    std::unique_ptr<TextArena> m_text;
    int m_widthHint = 0;   // widest row so far: new rows reserve that much
    std::vector<Op> m_ops;
    std::vector<CellRange> m_merges;
    std::map<int, double> m_colWidths;
    std::map<int, double> m_rowHeights;
    CellRange m_selection;
    bool m_hasSelection = false;
    QString m_sheetName;
    QString m_title;
    std::unique_ptr<Streamer> m_streamer;
    // The formats of the rows the writer thread is writing now, from row
    // m_rowFormatsFirst on (the writer's own, like the streamed rows).
    const std::vector<RowFormats>* m_rowFormats = nullptr;
    int m_rowFormatsFirst = 0;
};
