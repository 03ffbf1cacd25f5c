/*
 * Holds one worksheet's values, column widths, row heights, merges and range formatting in memory,
 * then writes them to an .xlsx file through libxlsxwriter in constant-memory mode. Cells are kept
 * row by row as small records whose texts live in a shared UTF-8 arena. Formatting is kept as a
 * list of range operations, which the Writer resolves band by band into libxlsxwriter formats, one
 * per distinct FormatKey. save() either runs a Writer over everything at once or, after
 * startStreaming(), lets a Streamer thread take the batches given to appendRows(), write them and
 * free their rows and texts. Layout calls (sheet name, title, widths, heights, merges, formats,
 * selection) throw once streaming has begun, so they must come first.
 */
#include "export/Workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "data/Errors.h"
#include "data/SafeFile.h"

// The message reaches std::runtime_error as UTF-8 through toStdString(), so what() gives back the
// Russian text that lxwText-style callers decode with fromUtf8.
WorkbookError::WorkbookError(const QString& message) : std::runtime_error(message.toStdString())
{ }

namespace {

// Rows and columns are 1-based everywhere in this file; anything below 1 or past Workbook::MaxRows
// / MaxColumns throws before any storage is touched.
void checkAddress(int row, int col)
{
    if (row < 1 || row > Workbook::MaxRows || col < 1 || col > Workbook::MaxColumns)
        throw WorkbookError(QStringLiteral("Адрес ячейки вне листа: строка %1, столбец %2").arg(row).arg(col));
}

// The application's default 56-colour palette (Font.ColorIndex 1..56), 0xRRGGBB.
constexpr uint32_t kPalette[56] = {
    0x000000,
    0xFFFFFF,
    0xFF0000,
    0x00FF00,
    0x0000FF,
    0xFFFF00,
    0xFF00FF,
    0x00FFFF,
    0x800000,
    0x008000,
    0x000080,
    0x808000,
    0x800080,
    0x008080,
    0xC0C0C0,
    0x808080,
    0x9999FF,
    0x993366,
    0xFFFFCC,
    0xCCFFFF,
    0x660066,
    0xFF8080,
    0x0066CC,
    0xCCCCFF,
    0x000080,
    0xFF00FF,
    0xFFFF00,
    0x00FFFF,
    0x800080,
    0x800000,
    0x008080,
    0x0000FF,
    0x00CCFF,
    0xCCFFFF,
    0xCCFFCC,
    0xFFFF99,
    0x99CCFF,
    0xFF99CC,
    0xCC99FF,
    0xFFCC99,
    0x3366FF,
    0x33CCCC,
    0x99CC00,
    0xFFCC00,
    0xFF9900,
    0xFF6600,
    0x666699,
    0x969696,
    0x003366,
    0x339966,
    0x003300,
    0x333300,
    0x993300,
    0x993366,
    0x333399,
    0x333333,
};

// Everything a cell's format can say; the all-default key means "no format".
struct FormatKey {
    // Lies outside the 24-bit RGB range, so every real colour, black (0) included, stays distinct
    // from "not set".
    static constexpr uint32_t NoColor = 0xFFFFFFFFu;
    uint32_t fill = NoColor;
    uint32_t fontColor = NoColor;
    uint16_t fontSize = 0;   // hundredths of a point, 0 = default
    // Degrees in -90..90, the range setOrientation() enforces, so the value always fits int8_t.
    int8_t rotation = 0;
    uint8_t hAlign = 0;   // Workbook::HAlign code, 0 = general
    uint8_t vAlign = 0;   // Workbook::VAlign code, 0 = bottom (the default)
    // Bold, wrap and border hold 0 or 1, taken from the op values; border 1 becomes a thin border
    // in formatFor().
    uint8_t bold = 0;
    uint8_t wrap = 0;
    uint8_t border = 0;

    // Compares every field, so two keys are equal exactly when they would build identical formats;
    // the format cache and isDefault() both rely on this.
    bool operator==(const FormatKey& o) const
    {
        return fill == o.fill && fontColor == o.fontColor && fontSize == o.fontSize && rotation == o.rotation
            && hAlign == o.hAlign && vAlign == o.vAlign && bold == o.bold && wrap == o.wrap && border == o.border;
    }
    // formatFor() returns no format for a default key, so unformatted cells are written without a
    // format object at all.
    bool isDefault() const { return *this == FormatKey {}; }
};

struct FormatKeyHash {
    // Packs the two colours into one 64-bit word and the small fields into another, then mixes the
    // two words; equal keys always give equal words, so equal keys hash alike.
    size_t operator()(const FormatKey& k) const
    {
        uint64_t a = (uint64_t(k.fill) << 32) | k.fontColor;
        // rotation goes through uint8_t first so a negative angle does not sign-extend over the
        // fields above it: -90 lands in bits 40..47 as 166.
        uint64_t b = (uint64_t(k.fontSize) << 48) | (uint64_t(uint8_t(k.rotation)) << 40) | (uint64_t(k.hAlign) << 32)
            | (uint64_t(k.vAlign) << 24) | (uint64_t(k.bold) << 16) | (uint64_t(k.wrap) << 8) | k.border;
        return std::hash<uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
    }
};

// Maps a Workbook::HAlign code to the libxlsxwriter constant; General and any code not listed fall
// through to LXW_ALIGN_NONE.
uint8_t lxwHAlign(uint8_t code)
{
    switch (Workbook::HAlign(code)) {
    case Workbook::HAlign::Left: return LXW_ALIGN_LEFT;
    case Workbook::HAlign::Center: return LXW_ALIGN_CENTER;
    case Workbook::HAlign::Right: return LXW_ALIGN_RIGHT;
    case Workbook::HAlign::Fill: return LXW_ALIGN_FILL;
    case Workbook::HAlign::Justify: return LXW_ALIGN_JUSTIFY;
    case Workbook::HAlign::CenterAcrossSelection: return LXW_ALIGN_CENTER_ACROSS;
    case Workbook::HAlign::Distributed: return LXW_ALIGN_DISTRIBUTED;
    case Workbook::HAlign::General: break;
    }
    return LXW_ALIGN_NONE;
}

// Same mapping for vertical alignment; Bottom and any code not listed give
// LXW_ALIGN_VERTICAL_BOTTOM.
uint8_t lxwVAlign(uint8_t code)
{
    switch (Workbook::VAlign(code)) {
    case Workbook::VAlign::Top: return LXW_ALIGN_VERTICAL_TOP;
    case Workbook::VAlign::Center: return LXW_ALIGN_VERTICAL_CENTER;
    case Workbook::VAlign::Justify: return LXW_ALIGN_VERTICAL_JUSTIFY;
    case Workbook::VAlign::Distributed: return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    case Workbook::VAlign::Bottom: break;
    }
    return LXW_ALIGN_VERTICAL_BOTTOM;
}

// libxlsxwriter reads colour 0 as "unset"; black has its own value.
lxw_color_t lxwColor(uint32_t rgb)
{
    // Example: a black font stored as 0x000000 is passed as LXW_COLOR_BLACK, while 0xFF0000 passes
    // through unchanged.
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

QString lxwText(lxw_error err)
{
    return QString::fromUtf8(lxw_strerror(err));
}

}   // namespace

// ---------------------------------------------------------------- CellRange

CellRange::CellRange(int r1, int c1, int r2, int c2)
{
    // Both corners are checked before they are ordered, so an out-of-sheet corner throws
    // regardless of which argument it came in.
    checkAddress(r1, c1);
    checkAddress(r2, c2);
    // Normalises the corners, so any two opposite corners give the same range: (5, 3, 2, 1)
    // becomes rows 2..5, columns 1..3.
    row1 = std::min(r1, r2);
    row2 = std::max(r1, r2);
    col1 = std::min(c1, c2);
    col2 = std::max(c1, c2);
}

// Accepts "A1", "$A$1" and "A1:B2" forms, with optional dollar signs and letters in either case;
// anything else, including spaces or trailing text, throws WorkbookError naming the input.
CellRange CellRange::parse(QStringView ref)
{
    // Declared to return CellRange only so that "return fail();" type-checks; it always throws.
    auto fail = [&]() -> CellRange {
        throw WorkbookError(QStringLiteral("Неверная ссылка на ячейки: \"%1\"").arg(ref.toString()));
    };
    // One "$A$1" reference starting at pos; returns false when malformed.
    auto cellRef = [&](qsizetype& pos, int& row, int& col) {
        if (pos < ref.size() && ref[pos] == u'$')
            ++pos;
        col = 0;
        int letters = 0;
        // Reads up to four letters so that a four-letter column is consumed and then rejected,
        // rather than leaving letters where digits are expected; this also keeps col small enough
        // for int.
        while (pos < ref.size() && letters < 4) {
            const char16_t ch = ref[pos].toUpper().unicode();
            if (ch < u'A' || ch > u'Z')
                break;
            // Bijective base 26 with A = 1: "AB" gives 1 * 26 + 2 = 28.
            col = col * 26 + (ch - u'A' + 1);
            ++letters;
            ++pos;
        }
        if (letters == 0 || letters > 3)
            return false;
        if (pos < ref.size() && ref[pos] == u'$')
            ++pos;
        row = 0;
        int digits = 0;
        // At most eight digits are read; the check below rejects eight, so rows have at most seven
        // digits and the sum cannot overflow int.
        while (pos < ref.size() && ref[pos].isDigit() && digits < 8) {
            row = row * 10 + ref[pos].digitValue();
            ++digits;
            ++pos;
        }
        // letters > 0 already guarantees col >= 1, so only the upper limits of column and row need
        // checking here.
        return digits > 0 && digits < 8 && row >= 1 && row <= Workbook::MaxRows && col <= Workbook::MaxColumns;
    };
    qsizetype pos = 0;
    int r1 = 0, c1 = 0;
    if (!cellRef(pos, r1, c1))
        return fail();
    // A lone reference with nothing after it is a one-cell range.
    if (pos == ref.size())
        return CellRange(r1, c1);
    if (ref[pos] != u':')
        return fail();
    ++pos;
    int r2 = 0, c2 = 0;
    // The second reference must end the string exactly; "A1:B2x" fails here.
    if (!cellRef(pos, r2, c2) || pos != ref.size())
        return fail();
    return CellRange(r1, c1, r2, c2);
}

// Produces relative references without dollar signs, so parse(toString()) gives back the same
// range.
QString CellRange::toString() const
{
    QString first = Workbook::RefToCell(row1, col1);
    if (row1 == row2 && col1 == col2)
        return first;
    return first + u':' + Workbook::RefToCell(row2, col2);
}

// ---------------------------------------------------------------- text storage

// Cell texts live as NUL-terminated UTF-8 in large blocks: one allocation per
// megabyte instead of one per cell, and ready to be handed to the writer as is.
// A list repeats many of its texts (the school, the class, the status, the
// post), so a text met recently is kept once and shared by the cells that hold
// it: the one above in its column, or the one a small table of recent texts
// remembers under its hash.  The table never grows, so texts that are all
// different (names, e-mails) cost a hash each and nothing more.
class Workbook::TextArena {
public:
    // Encodes straight into the free space of the current block. When the text matches the cell
    // above or a recent text, the old pointer is returned and the cursor is not advanced, so the
    // bytes just encoded are overwritten by the next store. Returned pointers stay valid until
    // rewind() drops their block or space.
    const char* store(QStringView text, const char* above)
    {
        // requiredSpace() is an upper bound on the UTF-8 length; the extra byte is room for the
        // terminating NUL.
        const qsizetype room = m_encoder.requiredSpace(text.size()) + 1;
        char* dst = reserve(size_t(room));
        char* end = m_encoder.appendToBuffer(dst, text);
        const size_t length = size_t(end - dst);
        // The cell above in the same column is tried first, since repeated values in a list tend
        // to sit under one another.
        if (above && same(above, dst, length))
            return above;
        // Masking with RecentSize - 1 only works because RecentSize is a power of two; a colliding
        // text simply replaces the slot below, so the table never grows.
        const char*& recent = m_recent[std::hash<std::string_view>()(std::string_view(dst, length)) & (RecentSize - 1)];
        if (recent && same(recent, dst, length))
            return recent;
        *end++ = '\0';
        // Only a text that is kept moves the cursor; both counters shrink by the same amount, so
        // m_cur + m_left always marks the block's end.
        m_cur += length + 1;
        m_left -= length + 1;
        recent = dst;
        return dst;
    }

    // The texts stored so far stay; rewind() drops every one stored after
    // them (the rows of a streamed sheet once written) and starts again there.
    void mark()
    {
        if (!m_marked)
            m_mark = Mark {m_blocks.size(), m_cur, m_left};
        m_marked = true;
    }
    // Drops the blocks allocated after the mark and resets the cursor into the marked block, so
    // texts stored after the mark in that block are overwritten later.
    void rewind()
    {
        m_blocks.resize(m_mark.blocks);
        m_cur = m_mark.cur;
        m_left = m_mark.left;
        // The recent table is emptied because its slots may point into freed blocks or into space
        // that will be reused.
        std::fill(m_recent.begin(), m_recent.end(), nullptr);
    }
    size_t blocksSinceMark() const { return m_blocks.size() - m_mark.blocks; }

private:
    struct Mark {
        size_t blocks = 0;
        char* cur = nullptr;
        size_t left = 0;
    };
    static constexpr size_t BlockSize = size_t(1) << 20;
    static constexpr size_t RecentSize = size_t(1) << 16;

    static bool same(const char* stored, const char* text, size_t length)
    {
        // The NUL check makes a prefix fail: a stored "abc" does not match a new "ab", and a
        // stored "ab" differs from "abc" at the third byte.
        return std::memcmp(stored, text, length) == 0 && stored[length] == '\0';
    }

    char* reserve(size_t n)
    {
        // A text that does not fit abandons the rest of the current block; a text larger than a
        // block gets a block of exactly its own size.
        if (n > m_left) {
            const size_t size = std::max(BlockSize, n);
            m_blocks.emplace_back(new char[size]);
            m_cur = m_blocks.back().get();
            m_left = size;
        }
        return m_cur;
    }

    // Stateless, so each store() encodes its text on its own and no surrogate state carries over
    // from one text to the next.
    QStringEncoder m_encoder {QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    std::vector<std::unique_ptr<char[]>> m_blocks;
    // RecentSize pointers allocated up front and never resized; a null slot means nothing
    // remembered there yet.
    std::vector<const char*> m_recent = std::vector<const char*>(RecentSize, nullptr);
    char* m_cur = nullptr;
    size_t m_left = 0;
    Mark m_mark;
    bool m_marked = false;
};

// ---------------------------------------------------------------- Workbook

void Workbook::setSheetName(const QString& name)
{
    checkNotStreaming();
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    // A valid name is non-empty, at most 31 characters, without a leading or trailing apostrophe
    // and without any of the characters listed in forbidden.
    bool ok = !name.isEmpty() && name.size() <= 31 && !name.startsWith(u'\'') && !name.endsWith(u'\'');
    for (QChar ch : name)
        ok = ok && !forbidden.contains(ch);
    if (!ok)
        throw WorkbookError(QStringLiteral("Недопустимое имя листа: \"%1\"").arg(name));
    m_sheetName = name;
}

void Workbook::setTitle(const QString& title)
{
    checkNotStreaming();
    m_title = title;
}

// Grows the row list and the row's cells on demand, so writing row 1000 creates 999 empty rows
// before it.
Workbook::Cell& Workbook::cellAt(int row, int col)
{
    checkAddress(row, col);
    if (size_t(row) > m_rows.size())
        m_rows.resize(size_t(row));
    std::vector<Cell>& cells = m_rows[size_t(row) - 1];
    if (size_t(col) > cells.size()) {
        // m_widthHint is the widest column seen so far; each row reserves that width once instead
        // of reallocating as its cells are filled left to right.
        m_widthHint = std::max(m_widthHint, col);
        cells.reserve(size_t(m_widthHint));
        cells.resize(size_t(col));
    }
    return cells[size_t(col) - 1];
}

// Never grows storage and never throws: any address outside what is stored, or an empty cell,
// gives nullptr.
const Workbook::Cell* Workbook::findCell(int row, int col) const
{
    if (row < 1 || col < 1 || size_t(row) > m_rows.size())
        return nullptr;
    const std::vector<Cell>& cells = m_rows[size_t(row) - 1];
    if (size_t(col) > cells.size() || cells[size_t(col) - 1].kind == Cell::Empty)
        return nullptr;
    return &cells[size_t(col) - 1];
}

void Workbook::setText(int row, int col, QStringView text)
{
    // An empty text clears the cell instead of storing an empty string.
    if (text.isEmpty()) {
        clearCell(row, col);
        return;
    }
    // Longer texts are cut to MaxTextLength code units; when the last kept unit is a high
    // surrogate it is dropped too, so the pair is not split.
    if (text.size() > MaxTextLength) {
        qsizetype cut = MaxTextLength;
        if (text[cut - 1].isHighSurrogate())
            --cut;
        text = text.left(cut);
    }
    Cell& c = cellAt(row, col);
    // Only a text cell directly above is offered to the arena for sharing; a number or empty cell
    // above offers nothing.
    const Cell* above = row > 1 ? findCell(row - 1, col) : nullptr;
    c.text = m_text->store(text, above && above->kind == Cell::Text ? above->text : nullptr);
    c.kind = Cell::Text;
}

void Workbook::setNumber(int row, int col, double value)
{
    // NaN and infinities throw, and the message names the cell, for example "C7".
    if (!std::isfinite(value))
        throw WorkbookError(
            QStringLiteral("Значение ячейки %1 не является конечным числом").arg(CellRange(row, col).toString()));
    Cell& c = cellAt(row, col);
    c.number = value;
    c.kind = Cell::Number;
}

void Workbook::clearCell(int row, int col)
{
    // Checks the address but never allocates: a cell outside stored rows is already empty, and
    // vectors are not shrunk.
    checkAddress(row, col);
    if (size_t(row) <= m_rows.size() && size_t(col) <= m_rows[size_t(row) - 1].size())
        m_rows[size_t(row) - 1][size_t(col) - 1].kind = Cell::Empty;
}

QString Workbook::text(int row, int col) const
{
    const Cell* c = findCell(row, col);
    if (!c)
        return QString();
    if (c->kind == Cell::Number)
        return QString::number(c->number, 'g', QLocale::FloatingPointShortest);
    return QString::fromUtf8(c->text);
}

bool Workbook::isNumber(int row, int col) const
{
    const Cell* c = findCell(row, col);
    return c && c->kind == Cell::Number;
}

int Workbook::rowCount() const
{
    // Scans from the last stored row upward, so rows that exist only because of growth or
    // clearCell() do not count.
    for (size_t r = m_rows.size(); r > 0; --r)
        for (const Cell& c : m_rows[r - 1])
            if (c.kind != Cell::Empty)
                return int(r);
    return 0;
}

int Workbook::columnCount() const
{
    int cols = 0;
    // Each row is scanned only down to the best width found so far, so a wide first row makes the
    // later rows cheap.
    for (const std::vector<Cell>& cells : m_rows)
        for (size_t c = cells.size(); c > size_t(cols); --c)
            if (cells[c - 1].kind != Cell::Empty) {
                cols = int(c);
                break;
            }
    return cols;
}

void Workbook::setColumnWidth(int col, double width)
{
    checkNotStreaming();
    checkAddress(1, col);
    // Written so that NaN fails the check as well as out-of-range widths; a later call for the
    // same column replaces the earlier width.
    if (!(width >= 0 && width <= 255))
        throw WorkbookError(QStringLiteral("Недопустимая ширина столбца %1: %2").arg(columnName(col)).arg(width));
    m_colWidths[col] = width;
}

void Workbook::setRowHeight(int row, double points)
{
    checkNotStreaming();
    checkAddress(row, 1);
    // Heights are 0..409 points and NaN is rejected; they are applied row by row in writeRows()
    // through a map iterator.
    if (!(points >= 0 && points <= 409))
        throw WorkbookError(QStringLiteral("Недопустимая высота строки %1: %2").arg(row).arg(points));
    m_rowHeights[row] = points;
}

void Workbook::merge(const CellRange& r)
{
    checkNotStreaming();
    // A one-cell range is ignored rather than recorded as a merge.
    if (r.row1 == r.row2 && r.col1 == r.col2)
        return;
    for (const CellRange& m : m_merges) {
        if (m == r)
            return;
        // Two ranges are apart when one ends above, below, left or right of the other: A1:B2 and
        // C1:D2 are apart because column 2 < 3. Any overlap other than an exact duplicate throws.
        const bool apart = r.row2 < m.row1 || m.row2 < r.row1 || r.col2 < m.col1 || m.col2 < r.col1;
        if (!apart)
            throw WorkbookError(
                QStringLiteral("Объединение %1 пересекается с объединением %2").arg(r.toString(), m.toString()));
    }
    m_merges.push_back(r);
}

// Formats are recorded as operations in call order; the Writer applies them in that order, so a
// later call wins for the same property on the same cell.
void Workbook::addOp(const CellRange& r, Prop p, int32_t value)
{
    checkNotStreaming();
    m_ops.push_back(Op {r, p, value});
}

void Workbook::setWrap(const CellRange& r, bool on)
{
    addOp(r, Prop::Wrap, on);
}

void Workbook::setBold(const CellRange& r, bool on)
{
    addOp(r, Prop::Bold, on);
}

void Workbook::setFontSize(const CellRange& r, double points)
{
    if (!(points >= 1 && points <= 409))
        throw WorkbookError(QStringLiteral("Недопустимый размер шрифта: %1").arg(points));
    // Kept in hundredths of a point: 10.5 becomes 1050; the limit of 409 points keeps the value
    // within uint16_t.
    addOp(r, Prop::FontSize, int32_t(std::lround(points * 100)));
}

void Workbook::setFontColorIndex(const CellRange& r, int index)
{
    // Automatic and none both record -1, which apply() turns into NoColor, so a later op can
    // remove an earlier font colour.
    if (index == ColorIndexAutomatic || index == ColorIndexNone) {
        addOp(r, Prop::FontColor, -1);
        return;
    }
    // paletteRgb() throws for an index outside 1..56, before anything is recorded.
    addOp(r, Prop::FontColor, int32_t(paletteRgb(index)));
}

void Workbook::setHorizontalAlignment(const CellRange& r, HAlign a)
{
    const int code = int(a);
    if (code < int(HAlign::General) || code > int(HAlign::Distributed))
        throw WorkbookError(QStringLiteral("Недопустимое горизонтальное выравнивание: %1").arg(code));
    // General is stored as 0, the default key value, so it resets alignment rather than being
    // written as an explicit format.
    addOp(r, Prop::HAlign, a == HAlign::General ? 0 : code);
}

void Workbook::setVerticalAlignment(const CellRange& r, VAlign a)
{
    const int code = int(a);
    if (code < int(VAlign::Top) || code > int(VAlign::Distributed))
        throw WorkbookError(QStringLiteral("Недопустимое вертикальное выравнивание: %1").arg(code));
    addOp(r, Prop::VAlign, a == VAlign::Bottom ? 0 : code);
}

void Workbook::setOrientation(const CellRange& r, int degrees)
{
    if (degrees < -90 || degrees > 90)
        throw WorkbookError(QStringLiteral("Недопустимый угол поворота текста: %1").arg(degrees));
    addOp(r, Prop::Rotation, degrees);
}

void Workbook::setFillColor(const CellRange& r, uint32_t windowsColor)
{
    if (windowsColor > 0xFFFFFFu)
        throw WorkbookError(QStringLiteral("Недопустимый цвет заливки: %1").arg(windowsColor));
    // The checked value is at most 0xFFFFFF, so the converted RGB fits int32_t as a non-negative
    // number, distinct from the -1 used for no colour.
    addOp(r, Prop::Fill, int32_t(windowsColorToRgb(windowsColor)));
}

void Workbook::setBorders(const CellRange& r)
{
    addOp(r, Prop::Border, 1);
}

void Workbook::select(const CellRange& r)
{
    checkNotStreaming();
    m_selection = r;
    m_hasSelection = true;
}

void Workbook::RowFormats::add(int col1, int col2, Prop p, int32_t value)
{
    // Recorded against a placeholder row 1; applyTo() rebases to the real row. The CellRange
    // constructor still checks the columns.
    m_ops.push_back(Op {CellRange(1, col1, 1, col2), p, value});
}

Workbook::RowFormats& Workbook::RowFormats::fill(int col1, int col2, uint32_t windowsColor)
{
    if (windowsColor > 0xFFFFFFu)
        throw WorkbookError(QStringLiteral("Недопустимый цвет заливки: %1").arg(windowsColor));
    add(col1, col2, Prop::Fill, int32_t(windowsColorToRgb(windowsColor)));
    return *this;
}

Workbook::RowFormats& Workbook::RowFormats::bold(int col)
{
    add(col, col, Prop::Bold, 1);
    return *this;
}

Workbook::RowFormats& Workbook::RowFormats::fontColorIndex(int col, int index)
{
    add(col, col, Prop::FontColor,
        index == ColorIndexAutomatic || index == ColorIndexNone ? -1 : int32_t(paletteRgb(index)));
    return *this;
}

Workbook::RowFormats& Workbook::RowFormats::fontSize(int col, double points)
{
    if (!(points >= 1 && points <= 409))
        throw WorkbookError(QStringLiteral("Недопустимый размер шрифта: %1").arg(points));
    add(col, col, Prop::FontSize, int32_t(std::lround(points * 100)));
    return *this;
}

void Workbook::RowFormats::applyTo(Workbook& wb, int row) const
{
    // Goes through addOp(), so this throws once streaming has started; streamed rows reach the
    // Writer through withRowFormats() instead.
    for (const Op& op : m_ops)
        wb.addOp(CellRange(row, op.r.col1, row, op.r.col2), op.prop, op.value);
}

uint32_t Workbook::windowsColorToRgb(uint32_t c)
{
    // Swaps the lowest and third bytes: 0x0000FF becomes 0xFF0000, and 0x123456 becomes 0x563412.
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

uint32_t Workbook::paletteRgb(int colorIndex)
{
    if (colorIndex < 1 || colorIndex > 56)
        throw WorkbookError(QStringLiteral("Недопустимый номер цвета палитры: %1").arg(colorIndex));
    return kPalette[colorIndex - 1];
}

QString Workbook::columnName(int col)
{
    checkAddress(1, col);
    QString name;
    // Bijective base 26: 28 gives rem 1 ('B'), then col 1 gives rem 0 ('A'), so "AB".
    while (col > 0) {
        const int rem = (col - 1) % 26;
        name.prepend(QChar(u'A' + rem));
        col = (col - 1) / 26;
    }
    return name;
}

QString Workbook::RefToCell(int RowID, int ColID)
{
    // Example: row 3, column 28 gives "AB3".
    checkAddress(RowID, ColID);
    return columnName(ColID) + QString::number(RowID);
}

// ---------------------------------------------------------------- saving

// Turns the stored operations into the cells of one sheet, row after row, so
// that libxlsxwriter can stream it (constant memory: a finished row is
// flushed to disk and never revisited).
struct Workbook::Writer {
    // The book is owned here until close() hands it to workbook_close(); the destructor frees it
    // when an exception leaves close() unreached.
    const Workbook& wb;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    // One libxlsxwriter format per distinct key; the formats belong to the book, so the cached
    // pointers stay valid until it is closed or freed.
    std::unordered_map<FormatKey, lxw_format*, FormatKeyHash> formats;

    // The format state of a band of rows: between two rows where some
    // operation starts or ends every row resolves to the same formats.
    std::vector<uint32_t> activeOps;   // indices into wb.m_ops, in the order given
    // Indices into wb.m_merges of the merges covering the current row, in no particular order.
    std::vector<uint32_t> activeMerges;
    // Resolved key per column (0-based) of the current band; resolveBand() rebuilds it whenever
    // the active set changes.
    std::vector<FormatKey> keys;
    std::vector<lxw_format*> bandFormats;
    std::vector<uint8_t> bandCovered;   // merged cells other than a block's first column
    // A streamed row's own formats on top of its band.
    std::vector<FormatKey> rowKeys;
    std::vector<lxw_format*> rowFormats;

    // Where the rows stand: the operations and merges by first and last row,
    // how far each list has been walked, the next row height, the last row written.
    std::vector<uint32_t> byStart, byEnd, mergeStart, mergeEnd;
    size_t si = 0, ei = 0, msi = 0, mei = 0;
    // Walks m_rowHeights in row order alongside writeRows(), so each height is applied exactly
    // when its row is reached.
    std::map<int, double>::const_iterator height;
    int written = 0;
    QString m_path;

    explicit Writer(const Workbook& w) : wb(w) { }
    ~Writer()
    {
        if (book)
            lxw_workbook_free(book);
    }

    [[noreturn]] void fail(const QString& cause)
    {
        throw WorkbookError(QStringLiteral("Не удалось записать книгу в файл \"%1\": %2").arg(m_path, cause));
    }

    // Default keys give nullptr; otherwise the cached format, or a new one built from only the
    // fields the key sets.
    lxw_format* formatFor(const FormatKey& k)
    {
        if (k.isDefault())
            return nullptr;
        auto it = formats.find(k);
        if (it != formats.end())
            return it->second;
        lxw_format* f = workbook_add_format(book);
        if (k.bold)
            format_set_bold(f);
        if (k.wrap)
            format_set_text_wrap(f);
        // Back to points: 1050 becomes 10.5.
        if (k.fontSize)
            format_set_font_size(f, k.fontSize / 100.0);
        if (k.fontColor != FormatKey::NoColor)
            format_set_font_color(f, lxwColor(k.fontColor));
        // format_set_align takes both horizontal and vertical constants, so the two calls set both
        // alignments on one format.
        if (k.hAlign)
            format_set_align(f, lxwHAlign(k.hAlign));
        if (k.vAlign)
            format_set_align(f, lxwVAlign(k.vAlign));
        if (k.rotation)
            format_set_rotation(f, k.rotation);
        if (k.fill != FormatKey::NoColor) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxwColor(k.fill));
        }
        if (k.border)
            format_set_border(f, LXW_BORDER_THIN);
        formats.emplace(k, f);
        return f;
    }

    // Overwrites one property of the key, so applying ops in index order leaves the last one given
    // for each property.
    static void apply(FormatKey& k, const Op& op)
    {
        switch (op.prop) {
        case Prop::Wrap: k.wrap = uint8_t(op.value); break;
        case Prop::Bold: k.bold = uint8_t(op.value); break;
        case Prop::FontSize: k.fontSize = uint16_t(op.value); break;
        case Prop::FontColor: k.fontColor = op.value < 0 ? FormatKey::NoColor : uint32_t(op.value); break;
        case Prop::HAlign: k.hAlign = uint8_t(op.value); break;
        case Prop::VAlign: k.vAlign = uint8_t(op.value); break;
        case Prop::Rotation: k.rotation = int8_t(op.value); break;
        case Prop::Fill: k.fill = uint32_t(op.value); break;
        case Prop::Border: k.border = uint8_t(op.value); break;
        }
    }

    void resolveBand()
    {
        // The band is as wide as the rightmost column any active op or merge reaches; columns past
        // it get no format.
        int width = 0;
        for (uint32_t i : activeOps)
            width = std::max(width, wb.m_ops[i].r.col2);
        for (uint32_t i : activeMerges)
            width = std::max(width, wb.m_merges[i].col2);
        keys.assign(size_t(width), FormatKey {});
        // Keys are rebuilt from scratch each time, applying active ops in index order (which
        // activeOps keeps), so call order decides conflicts.
        for (uint32_t i : activeOps) {
            const Op& op = wb.m_ops[i];
            for (int c = op.r.col1; c <= op.r.col2; ++c)
                apply(keys[size_t(c) - 1], op);
        }
        bandFormats.resize(size_t(width));
        for (size_t c = 0; c < keys.size(); ++c)
            bandFormats[c] = formatFor(keys[c]);
        bandCovered.assign(size_t(width), 0);
        for (uint32_t i : activeMerges) {
            const CellRange& m = wb.m_merges[i];
            // The first column of each merge is not marked; the rows below a merge's first row are
            // handled in writeRows().
            for (int c = m.col1 + 1; c <= m.col2; ++c)
                bandCovered[size_t(c) - 1] = 1;
        }
    }

    void open(const QString& path)
    {
        m_path = path;
        const QByteArray file = QFile::encodeName(path);
        lxw_workbook_options options {};
        // In constant-memory mode libxlsxwriter takes cells only in row order, which is why
        // writeRows() walks rows strictly upward and never returns to a written row.
        options.constant_memory = LXW_TRUE;
        book = workbook_new_opt(file.constData(), &options);
        if (!book)
            fail(QStringLiteral("не удалось создать книгу"));
        const QByteArray sheetName = wb.m_sheetName.toUtf8();
        sheet = workbook_add_worksheet(book, sheetName.constData());
        if (!sheet)
            fail(QStringLiteral("не удалось создать временный файл листа"));
        QByteArray title = wb.m_title.toUtf8();
        if (!title.isEmpty()) {
            lxw_doc_properties props {};
            props.title = title.data();
            workbook_set_properties(book, &props);
        }

        // Widths are set before any row is written; keys are 1-based, libxlsxwriter columns
        // 0-based.
        for (const auto& [col, width] : wb.m_colWidths)
            worksheet_set_column(sheet, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr);

        // Merges are recorded apart from the cells; with an empty text and no
        // format libxlsxwriter writes no cells for them, so each cell of a
        // merged block still gets its own format below.
        for (const CellRange& m : wb.m_merges) {
            const lxw_error err = worksheet_merge_range(sheet, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1),
                lxw_row_t(m.row2 - 1), lxw_col_t(m.col2 - 1), "", nullptr);
            if (err != LXW_NO_ERROR)
                fail(lxwText(err));
        }

        // Two index lists over the ops, sorted by first and by last row, let writeRows() add and
        // drop ops with two cursors instead of scanning every op per row.
        byStart.resize(wb.m_ops.size());
        byEnd.resize(wb.m_ops.size());
        for (uint32_t i = 0; i < wb.m_ops.size(); ++i)
            byStart[i] = byEnd[i] = i;
        // stable_sort keeps ops with the same first row in call order; the insertion in
        // writeRows() keeps activeOps in index order either way.
        std::stable_sort(byStart.begin(), byStart.end(),
            [&](uint32_t a, uint32_t b) { return wb.m_ops[a].r.row1 < wb.m_ops[b].r.row1; });
        std::stable_sort(byEnd.begin(), byEnd.end(),
            [&](uint32_t a, uint32_t b) { return wb.m_ops[a].r.row2 < wb.m_ops[b].r.row2; });
        mergeStart.resize(wb.m_merges.size());
        mergeEnd.resize(wb.m_merges.size());
        for (uint32_t i = 0; i < wb.m_merges.size(); ++i)
            mergeStart[i] = mergeEnd[i] = i;
        std::sort(mergeStart.begin(), mergeStart.end(),
            [&](uint32_t a, uint32_t b) { return wb.m_merges[a].row1 < wb.m_merges[b].row1; });
        std::sort(mergeEnd.begin(), mergeEnd.end(),
            [&](uint32_t a, uint32_t b) { return wb.m_merges[a].row2 < wb.m_merges[b].row2; });
        height = wb.m_rowHeights.begin();
    }

    // The last row anything reaches: a value, a format, a merge, a height.
    int extent() const
    {
        // Includes trailing rows that are stored but empty.
        int lastRow = int(wb.m_rows.size());
        for (const Op& op : wb.m_ops)
            lastRow = std::max(lastRow, op.r.row2);
        for (const CellRange& m : wb.m_merges)
            lastRow = std::max(lastRow, m.row2);
        if (!wb.m_rowHeights.empty())
            lastRow = std::max(lastRow, wb.m_rowHeights.rbegin()->first);
        return lastRow;
    }

    // The formats of a row: its band's, or with a streamed row's own formats
    // applied over them (as if given last).
    const std::vector<lxw_format*>& withRowFormats(int row)
    {
        // m_rowFormats is set only by the Streamer around writeRows(); i is the row's position in
        // the current batch, and rows without their own formats reuse the band's vectors as they
        // are.
        const std::vector<RowFormats>* extra = wb.m_rowFormats;
        const int i = row - wb.m_rowFormatsFirst;
        if (!extra || i < 0 || size_t(i) >= extra->size() || (*extra)[size_t(i)].empty())
            return bandFormats;
        const std::vector<Op>& ops = (*extra)[size_t(i)].ops();
        size_t width = keys.size();
        for (const Op& op : ops)
            width = std::max(width, size_t(op.r.col2));
        // Starts from the band's keys and applies the row's ops on top, so a row format overrides
        // a band format for the same property.
        rowKeys.assign(keys.begin(), keys.end());
        rowKeys.resize(width);
        rowFormats.assign(bandFormats.begin(), bandFormats.end());
        rowFormats.resize(width, nullptr);
        for (const Op& op : ops)
            for (int c = op.r.col1; c <= op.r.col2; ++c)
                apply(rowKeys[size_t(c) - 1], op);
        // Only the columns the row's ops touch get new formats; the others keep the band's format,
        // or nullptr past the band's width.
        for (const Op& op : ops)
            for (int c = op.r.col1; c <= op.r.col2; ++c)
                rowFormats[size_t(c) - 1] = formatFor(rowKeys[size_t(c) - 1]);
        return rowFormats;
    }

    // Gives libxlsxwriter the rows after the last one written, up to lastRow.
    void writeRows(int lastRow)
    {
        static const std::vector<Cell> noCells;
        // Continues after the last written row, so the Streamer can call this batch by batch and
        // every row is visited once.
        for (int row = written + 1; row <= lastRow; ++row) {
            bool changed = false;
            // Ops whose last row is above this one are dropped before new ones are added: an op on
            // rows 2..4 joins at row 2 and leaves at row 5.
            for (; ei < byEnd.size() && wb.m_ops[byEnd[ei]].r.row2 < row; ++ei, changed = true)
                activeOps.erase(std::lower_bound(activeOps.begin(), activeOps.end(), byEnd[ei]));
            for (; si < byStart.size() && wb.m_ops[byStart[si]].r.row1 <= row; ++si, changed = true)
                activeOps.insert(std::lower_bound(activeOps.begin(), activeOps.end(), byStart[si]), byStart[si]);
            for (; mei < mergeEnd.size() && wb.m_merges[mergeEnd[mei]].row2 < row; ++mei, changed = true)
                activeMerges.erase(std::find(activeMerges.begin(), activeMerges.end(), mergeEnd[mei]));
            for (; msi < mergeStart.size() && wb.m_merges[mergeStart[msi]].row1 <= row; ++msi, changed = true)
                activeMerges.push_back(mergeStart[msi]);
            // A band is resolved only when some op or merge starts or ends, so a thousand rows
            // under the same ops share one resolution.
            if (changed)
                resolveBand();

            const lxw_row_t r = lxw_row_t(row - 1);
            if (height != wb.m_rowHeights.end() && height->first == row) {
                worksheet_set_row(sheet, r, height->second, nullptr);
                ++height;
            }

            // Rows past the stored ones, reached because of formats, merges or heights, are
            // written with no values.
            const std::vector<Cell>& cells = size_t(row) <= wb.m_rows.size() ? wb.m_rows[size_t(row) - 1] : noCells;
            const std::vector<lxw_format*>& formatsOfRow = withRowFormats(row);
            // A row is written out to whichever is wider: its values or its formats.
            const size_t width = std::max(cells.size(), formatsOfRow.size());
            for (size_t c = 0; c < width; ++c) {
                lxw_format* fmt = c < formatsOfRow.size() ? formatsOfRow[c] : nullptr;
                // A cell is covered when it lies right of a merge's first column, or in that
                // column below the merge's first row, so only the top-left cell of a merged block
                // receives a value.
                bool covered = c < bandCovered.size() && bandCovered[c];
                if (!covered && c < bandFormats.size()) {
                    for (uint32_t i : activeMerges) {
                        const CellRange& m = wb.m_merges[i];
                        covered = covered || (size_t(m.col1) == c + 1 && row > m.row1);
                    }
                }
                const Cell* cell = c < cells.size() ? &cells[c] : nullptr;
                lxw_error err = LXW_NO_ERROR;
                // Covered and empty cells get a blank only when they carry a format; otherwise
                // nothing is written for them.
                if (covered || !cell || cell->kind == Cell::Empty) {
                    if (fmt)
                        err = worksheet_write_blank(sheet, r, lxw_col_t(c), fmt);
                } else if (cell->kind == Cell::Text) {
                    err = worksheet_write_string(sheet, r, lxw_col_t(c), cell->text, fmt);
                } else {
                    err = worksheet_write_number(sheet, r, lxw_col_t(c), cell->number, fmt);
                }
                if (err != LXW_NO_ERROR)
                    fail(QStringLiteral("ячейка %1: %2").arg(CellRange(row, int(c) + 1).toString(), lxwText(err)));
            }
            written = row;
        }
    }

    // Writes the file under path (the name the workbook was opened with, or
    // the one a streamed sheet learns only now: libxlsxwriter opens it here).
    void close(const QString& path)
    {
        m_path = path;
        if (wb.m_hasSelection) {
            const CellRange& s = wb.m_selection;
            worksheet_set_selection(
                sheet, lxw_row_t(s.row1 - 1), lxw_col_t(s.col1 - 1), lxw_row_t(s.row2 - 1), lxw_col_t(s.col2 - 1));
        }
        const QByteArray file = QFile::encodeName(path);
        // The book was created under a placeholder name when streaming; the stored name is swapped
        // in place with a strdup() copy, releasing the old one with free().
        if (file != QByteArray(book->filename)) {
            char* name = strdup(file.constData());
            if (!name)
                fail(QStringLiteral("недостаточно памяти"));
            std::free(book->filename);
            book->filename = name;
        }

        lxw_workbook* closing = book;
        book = nullptr;   // workbook_close frees it whatever the outcome
        // errno is cleared first so a value left by an earlier call is not reported as the cause
        // of this failure.
        errno = 0;
        const lxw_error err = workbook_close(closing);
        if (err != LXW_NO_ERROR) {
            const int sysErr = errno;
            QString cause = lxwText(err);
            if (sysErr)
                cause += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(sysErr)));
            fail(cause);
        }
    }
};

// ---------------------------------------------------------------- streaming

// The writer thread of a streamed sheet.  It owns the workbook's cells from
// startStreaming() on: it sets the rows the reader queues, hands them to
// libxlsxwriter, frees them and, once told the file's name, closes the file.
// Nothing it meets leaves the thread: a failure is kept as its text, for the
// reader's next appendRows() or save() to throw.
class Workbook::Streamer {
public:
    // The thread starts in the member initialiser and immediately calls work().
    Streamer(Workbook& wb, int firstRow) : m_wb(wb), m_firstRow(firstRow), m_thread([this] { work(); }) { }

    // Sets m_stop and joins; the writer finishes any batch it is on, then returns at its next wait
    // without closing the file.
    ~Streamer()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void append(std::vector<StreamRow>&& rows, std::vector<RowFormats>&& formats)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A few batches ahead keep the writer busy; more would only hold memory.
        m_room.wait(lock, [&] { return m_queue.size() < MaxQueued || m_finished; });
        if (m_finished)
            throw WorkbookError(m_error.isEmpty() ? QStringLiteral("Книга уже записана") : m_error);
        // Counts rows handed over, not rows written; streamedRows() reports this number.
        m_appended += int(rows.size());
        m_queue.push_back(Batch {std::move(rows), std::move(formats)});
        m_wake.notify_all();
    }

    int appended() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_appended;
    }

    // The writer only stops when the queue is empty and a path is known, so every batch appended
    // before this call is written before the file is closed.
    void save(const QString& path)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_finished)
            throw WorkbookError(m_error.isEmpty() ? QStringLiteral("Книга уже записана") : m_error);
        m_path = path;
        m_saving = true;
        m_wake.notify_all();
        m_room.wait(lock, [&] { return m_finished; });
        // Once the writer finishes, the error is kept; any later append() or save() throws it
        // again through the m_finished checks.
        if (!m_error.isEmpty())
            throw WorkbookError(m_error);
    }

private:
    static constexpr size_t MaxQueued = 4;

    // Runs on the writer thread. It first writes every row above m_firstRow, then takes batches,
    // sets their cells, writes and frees them, and closes under the path save() gives.
    void work()
    {
        QString error;
        try {
            Writer writer(m_wb);
            writer.open(QStringLiteral("velmora-unsaved.xlsx"));   // named at close
            writer.writeRows(m_firstRow - 1);
            int row = m_firstRow;
            QString path;
            for (;;) {
                Batch batch;
                {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    m_wake.wait(lock, [&] { return m_stop || m_saving || !m_queue.empty(); });
                    // Returning here leaves m_finished unset; only the destructor sets m_stop, and
                    // it joins right after.
                    if (m_stop)
                        return;
                    if (m_queue.empty()) {
                        path = m_path;
                        break;
                    }
                    batch = std::move(m_queue.front());
                    m_queue.pop_front();
                }
                // The reader may be waiting for room; it is told as soon as a batch leaves the
                // queue, before the batch is written.
                m_room.notify_all();
                const int first = row;
                for (const StreamRow& cells : batch.rows) {
                    for (size_t c = 0; c < cells.size(); ++c)
                        m_wb.setStreamed(row, int(c) + 1, cells[c]);
                    ++row;
                }
                // The pointer to the batch's formats is valid only while writeRows() runs and is
                // cleared right after it.
                m_wb.m_rowFormats = &batch.formats;
                m_wb.m_rowFormatsFirst = first;
                writer.writeRows(row - 1);
                m_wb.m_rowFormats = nullptr;
                // Rows are freed once written; no later writeRows() call reaches back to them.
                m_wb.releaseRows(first, row - 1);
            }
            writer.close(path);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("Неизвестная ошибка записи книги");
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_error = error;
            m_finished = true;
        }
        m_room.notify_all();
    }

    Workbook& m_wb;
    const int m_firstRow;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;   // the writer: rows, the name or the stop
    std::condition_variable m_room;   // the reader: room in the queue, or the end
    struct Batch {
        std::vector<StreamRow> rows;
        std::vector<RowFormats> formats;
    };
    std::deque<Batch> m_queue;
    int m_appended = 0;
    QString m_path;
    bool m_saving = false;
    bool m_stop = false;
    bool m_finished = false;
    QString m_error;
    std::thread m_thread;   // last: starts once everything above is set
};

Workbook::Workbook() : m_text(new TextArena), m_sheetName(QStringLiteral("Лист1"))
{ }

Workbook::~Workbook()
{
    // The streamer is destroyed first so its thread stops before the cells and arena it uses are
    // destroyed with the workbook.
    m_streamer.reset();   // its thread stops before the cells it writes go
}

void Workbook::setStreamed(int row, int col, const QVariant& v)
{
    // Strings become text, Double, Int and LongLong become numbers; a non-finite double throws in
    // setNumber() and ends the stream with that error.
    switch (v.typeId()) {
    case QMetaType::QString: setText(row, col, *static_cast<const QString*>(v.constData())); break;
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong: setNumber(row, col, v.toDouble()); break;
    default: break;   // empty
    }
}

void Workbook::releaseRows(int first, int last)
{
    // Swapping with an empty vector gives back the row's memory; clear() would keep its capacity.
    for (int r = first; r <= last && size_t(r) <= m_rows.size(); ++r)
        std::vector<Cell>().swap(m_rows[size_t(r) - 1]);
    // Every row set so far is written: their texts can go too, a few
    // megabytes at a time.
    if (m_text->blocksSinceMark() >= 2)
        m_text->rewind();
}

void Workbook::startStreaming(int firstRow)
{
    checkAddress(firstRow, 1);
    // A second call stops the running stream, drops its rows from firstRow on and rewinds the
    // arena to the first call's mark before starting a new stream.
    const bool again = m_streamer != nullptr;
    m_streamer.reset();
    if (again) {
        if (m_rows.size() >= size_t(firstRow))
            m_rows.resize(size_t(firstRow) - 1);
        m_text->rewind();
    } else {
        // On the first call every row from firstRow on must be empty, since the writer treats
        // everything above firstRow as already set.
        for (size_t r = size_t(firstRow); r <= m_rows.size(); ++r)
            for (const Cell& c : m_rows[r - 1])
                if (c.kind != Cell::Empty)
                    throw WorkbookError(QStringLiteral("Строки потока должны быть пусты: строка %1").arg(r));
        m_text->mark();
    }
    m_streamer = std::make_unique<Streamer>(*this, firstRow);
}

void Workbook::appendRows(std::vector<StreamRow>&& rows, std::vector<RowFormats>&& formats)
{
    if (!m_streamer)
        throw WorkbookError(QStringLiteral("Книга не передана потоку записи"));
    // Row formats are either absent or given one per row; formats[i] then belongs to the batch's
    // i-th row.
    if (!formats.empty() && formats.size() != rows.size())
        throw WorkbookError(QStringLiteral("Оформление дано не для каждой строки потока"));
    m_streamer->append(std::move(rows), std::move(formats));
}

int Workbook::streamedRows() const
{
    return m_streamer ? m_streamer->appended() : 0;
}

void Workbook::checkNotStreaming() const
{
    // Every layout setter calls this, so layout changes throw once a Streamer exists.
    if (m_streamer)
        throw WorkbookError(QStringLiteral("Оформление листа задаётся до потока строк"));
}

void Workbook::save(const QString& path) const
{
    // Neither the probe below nor libxlsxwriter's fopen() may follow a link.
    try {
        SafeFile::checkTarget(path);
    } catch (const AppError& e) {
        throw WorkbookError(e.message());
    }
    // Find out early and precisely whether the file can be written at all,
    // before the whole sheet is produced; without truncating a file that is
    // already there.
    const QFileInfo info(path);
    // A folder at the path gets its own message instead of an open error.
    if (info.isDir())
        throw WorkbookError(QStringLiteral("Не удалось записать книгу в файл \"%1\": это папка").arg(path));
    const bool existed = info.exists();
    {
        QFile probe(path);
        // ReadWrite opens without truncating and creates a missing file, which is why a file that
        // did not exist before is removed if writing fails.
        if (!probe.open(QIODevice::ReadWrite))
            throw WorkbookError(
                QStringLiteral("Не удалось записать книгу в файл \"%1\": %2").arg(path, probe.errorString()));
    }
    try {
        if (m_streamer) {
            m_streamer->save(path);
        } else {
            Writer writer(*this);
            writer.open(path);
            // Without streaming, one pass writes every row up to the last one any value, format,
            // merge or height reaches.
            writer.writeRows(writer.extent());
            writer.close(path);
        }
    } catch (...) {
        // Only a file this call created is removed; an existing file is left in place when writing
        // fails, and the exception is rethrown.
        if (!existed)
            QFile::remove(path);
        throw;
    }
}
