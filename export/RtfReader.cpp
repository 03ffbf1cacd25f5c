/*
 * Reads RTF bytes into a QTextDocument in a single pass. run() splits the input into braces,
 * control words, control symbols, hex escapes and plain bytes. Each open group has a State on a
 * stack, copied on '{' and dropped on '}'. Plain bytes collect in m_bytes and are decoded in the
 * code page of their font. The decoded text collects in m_run and is inserted through the cursor
 * as one run per stretch of equal CharFmt. The font and colour tables fill m_fonts and m_colors,
 * and later \f and \cf words refer to them by number.
 */
#include "export/RtfReader.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <iconv.h>

#include "net/Cp1251.h"

#include <cerrno>
#include <climits>
#include <vector>

namespace {

// The upper half (0x80..0x9F) of the Western code page where it differs from
// Latin-1; 0xFFFD marks bytes the code page leaves undefined.
const char16_t kCp1252Low[32] = {
    0x20AC,
    0xFFFD,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0xFFFD,
    0x017D,
    0xFFFD,
    0xFFFD,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0xFFFD,
    0x017E,
    0x0178,
};

// ok only says whether iconv could open the converter; when it is false, decode() falls back to
// Latin-1. Invalid bytes still give ok = true, with U+FFFD in their place.
QString decodeIconv(const QByteArray& bytes, const char* name, bool* ok)
{
    *ok = false;
    // The target is UTF-16LE, so each pair of bytes in buf is one code unit that fromUtf16 takes
    // directly.
    iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    *ok = true;
    QString out;
    out.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    // 256 bytes hold 128 code units. When they fill up, iconv stops with E2BIG after converting
    // what fit, and the loop starts again on an empty buffer.
    std::vector<char> buf(256);
    while (inLeft > 0) {
        char* o = buf.data();
        size_t oLeft = buf.size();
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        // What was converted is appended before the result is checked, so the text converted
        // before an error or a full buffer is kept.
        out.append(
            QString::fromUtf16(reinterpret_cast<const char16_t*>(buf.data()), qsizetype((buf.size() - oLeft) / 2)));
        if (r != size_t(-1))
            break;
        if (errno == E2BIG)
            continue;
        // An invalid byte costs one replacement character; an incomplete
        // sequence at the end ends the text.
        out.append(QChar(0xFFFD));
        // An invalid byte is stepped over, so "A", a bad byte, then "B" gives "A", U+FFFD, "B".
        // Any other error (an incomplete sequence) ends the loop after its U+FFFD.
        if (errno == EILSEQ) {
            ++in;
            --inLeft;
        } else {
            break;
        }
    }
    iconv_close(cd);
    return out;
}

enum class Dest { Text, Skip, FontTable, ColorTable, Upr };

// The character properties of a group. addText compares them with m_runFmt to decide when a new
// run starts, so a field left out of operator== would let text of different formatting share one
// run.
struct CharFmt {
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    int sizeHalfPt = 0;   // 0: not given, the box's own size
    int fg = 0, bg = 0;   // colour table indexes; 0 is "auto"
    int font = -1;
    int vpos = 0;   // 1 superscript, -1 subscript

    bool operator==(const CharFmt& o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline && strike == o.strike
            && hidden == o.hidden && sizeHalfPt == o.sizeHalfPt && fg == o.fg && bg == o.bg && font == o.font
            && vpos == o.vpos;
    }
    bool operator!=(const CharFmt& o) const { return !(*this == o); }
};

// Paragraph properties; the indents and spacings are in twips until blockFormat converts them.
struct ParaFmt {
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;   // twips
};

struct State {
    Dest dest = Dest::Text;
    CharFmt chr;
    ParaFmt para;
    int uc = 1;
};

// codePage 0 means the font names none, so its text uses the document's code page.
struct Font {
    QString name;
    int codePage = 0;
};

// A negative result ends a hex escape.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Clamps before narrowing to int, e.g. 70000 in 0..255 gives 255.
int clampInt(qint64 v, int lo, int hi)
{
    return int(v < lo ? lo : v > hi ? hi : v);
}

// Twips as document pixels (96 per inch).
qreal twipsToPx(int twips)
{
    // 1440 twips per inch over 96 pixels per inch gives 15 twips per pixel, so 720 twips is 48 px.
    return twips / 15.0;
}

// Holds a reference to the input, so the bytes must outlive the parser; read() uses it as a
// temporary over its own argument. The stack starts with one State for the text outside every
// group.
class Parser {
public:
    Parser(const QByteArray& data, QTextDocument* doc) : m_data(data), m_cursor(doc)
    {
        m_stack.reserve(64);
        m_stack.push_back(State {});
    }

    void run();

private:
    // The stack is never empty: closeGroup never pops its first State.
    State& st() { return m_stack.back(); }

    // Tokens.
    void controlWord(const QByteArray& word, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(unsigned char b);
    void openGroup();
    bool closeGroup();   // false at the end of the outermost group

    // Output.
    int currentCodePage() const;
    void addByte(unsigned char b);
    void flushBytes();
    void addText(const QString& s);
    void addUnicode(int value);
    void flushRun();
    void endParagraph();
    QTextCharFormat charFormat(const CharFmt& c) const;
    QTextBlockFormat blockFormat(const ParaFmt& p) const;

    // Tables.
    void commitFont();
    void commitColor();

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    std::vector<State> m_stack;
    // A group opened beyond MaxDepth pushes no State, so its formatting changes act on the
    // parent's. This count makes its '}' pop nothing.
    int m_overflow = 0;   // groups opened beyond MaxDepth and not yet closed
    bool m_ignorable = false;   // a \* waits for its destination word
    int m_ucSkip = 0;   // fallback characters of a \uN still to skip
    char16_t m_highSurrogate = 0;

    // The code page of text whose font gives none: 1252 until \ansicpg, \mac, \pc or \pca change
    // it.
    int m_docCodePage = 1252;
    int m_defaultFont = -1;
    QHash<int, Font> m_fonts;
    int m_fontDef = -1;   // the font table entry being read
    int m_fontDefCodePage = 0;
    QByteArray m_fontName;
    QList<QColor> m_colors;
    // -1 means the component was not given for the colour entry being read.
    int m_red = -1, m_green = -1, m_blue = -1;

    QByteArray m_bytes;   // 8-bit text waiting to be decoded
    int m_bytesCodePage = 0;
    QString m_run;   // decoded text waiting to be inserted
    CharFmt m_runFmt;
};

void Parser::run()
{
    // One edit for the whole text: outside an edit block the cursor lays out
    // its block again after every insertion, which makes a paragraph of many
    // short runs quadratic to build.
    m_cursor.beginEditBlock();
    const qsizetype n = m_data.size();
    const char* d = m_data.constData();
    while (m_pos < n) {
        const char c = d[m_pos];
        if (c == '{' || c == '}') {
            ++m_pos;
            m_ucSkip = 0;
            if (c == '{') {
                openGroup();
            } else if (!closeGroup()) {
                break;
            }
            continue;
        }
        // Raw line breaks are not text; only \par or a backslash before a line break ends a
        // paragraph.
        if (c == '\r' || c == '\n') {
            ++m_pos;
            continue;
        }
        if (c != '\\') {
            ++m_pos;
            if (m_ucSkip > 0)
                --m_ucSkip;
            else
                textByte(static_cast<unsigned char>(c));
            continue;
        }
        // A control word, a control symbol or a hex escape.
        ++m_pos;
        if (m_pos >= n)
            break;
        const char k = d[m_pos];
        const bool letter = (k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z');
        if (!letter) {
            ++m_pos;
            // "\'e9" passes byte 0xE9 to textByte. "\'z" has no digit, so it adds nothing, and 'z'
            // is read as plain text next.
            if (k == '\'') {
                // Up to two hex digits; a truncated escape gives what it has.
                int v = 0, digits = 0;
                while (digits < 2 && m_pos < n) {
                    const int h = hexDigit(d[m_pos]);
                    if (h < 0)
                        break;
                    v = v * 16 + h;
                    ++digits;
                    ++m_pos;
                }
                if (m_ucSkip > 0)
                    --m_ucSkip;
                else if (digits > 0)
                    textByte(static_cast<unsigned char>(v));
            } else if (m_ucSkip > 0) {
                --m_ucSkip;
            } else {
                controlSymbol(k);
            }
            continue;
        }
        const qsizetype start = m_pos;
        while (m_pos < n && ((d[m_pos] >= 'a' && d[m_pos] <= 'z') || (d[m_pos] >= 'A' && d[m_pos] <= 'Z')))
            ++m_pos;
        // Real words are at most 32 letters; a longer one is unknown anyway.
        const QByteArray word = QByteArray(d + start, qMin<qsizetype>(m_pos - start, 32));
        bool hasParam = false;
        bool negative = false;
        qint64 param = 0;
        // A minus counts only when a digit follows, so in "\b-x" the '-' stays text.
        if (m_pos + 1 < n && d[m_pos] == '-' && d[m_pos + 1] >= '0' && d[m_pos + 1] <= '9') {
            negative = true;
            ++m_pos;
        }
        while (m_pos < n && d[m_pos] >= '0' && d[m_pos] <= '9') {
            hasParam = true;
            // Digits stop adding once param reaches INT_MAX, but they are still consumed. param is
            // 64-bit, so the last multiply cannot overflow, and the clamp below then gives
            // INT_MAX.
            if (param < INT_MAX)
                param = param * 10 + (d[m_pos] - '0');
            ++m_pos;
        }
        // One space after a word is its delimiter and is not text.
        if (m_pos < n && d[m_pos] == ' ')
            ++m_pos;
        const int value = clampInt(negative ? -param : param, INT_MIN + 1, INT_MAX);

        // \bin is handled before the fallback check, so its data is skipped even when it stands as
        // a fallback. Without a number it skips nothing.
        if (word == "bin") {
            // Binary data: skipped wherever it is, braces in it included.
            const qsizetype len = hasParam ? qMax(0, value) : 0;
            m_pos += qMin(len, n - m_pos);
            if (m_ucSkip > 0)
                --m_ucSkip;
            continue;
        }
        // Any other control word also counts as one fallback character and is then dropped unread.
        if (m_ucSkip > 0) {
            --m_ucSkip;
            continue;
        }
        controlWord(word, hasParam, value);
    }
    // At the end, pending bytes are decoded, and a high surrogate still waiting becomes U+FFFD.
    flushBytes();
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        addText(QString(QChar(0xFFFD)));
    }
    flushRun();
    // The last paragraph mark of a document ends its last paragraph; it opens
    // no empty one after it.
    if (m_cursor.block().length() <= 1 && m_cursor.block().previous().isValid())
        m_cursor.deletePreviousChar();
    else
        m_cursor.setBlockFormat(blockFormat(st().para));
    m_cursor.endEditBlock();
}

// Pending bytes are decoded first, so they keep the formatting from outside the new group.
void Parser::openGroup()
{
    flushBytes();
    // \* must come directly before its word; a brace in between cancels it.
    m_ignorable = false;
    if (int(m_stack.size()) > RtfReader::MaxDepth) {
        ++m_overflow;
        return;
    }
    m_stack.push_back(m_stack.back());
}

// Pending bytes are decoded first, with the formatting of the group that is closing.
bool Parser::closeGroup()
{
    flushBytes();
    m_ignorable = false;
    if (m_overflow > 0) {
        --m_overflow;
        return true;
    }
    if (m_stack.size() <= 1)
        return true;   // a stray brace before the document: nothing to close
    // The destination is read before the pop, because the parent's State may no longer be
    // FontTable.
    const Dest closing = st().dest;
    m_stack.pop_back();
    if (closing == Dest::FontTable && !m_fontName.isEmpty())
        commitFont();   // an entry without its ';'
    // When the outermost group has closed, the document ends there.
    return m_stack.size() > 1;
}

// The code page of the current font when that font has a positive one, else the document's; e.g.
// \f1 with \fcharset204 gives 1251.
int Parser::currentCodePage() const
{
    const int f = m_stack.back().chr.font;
    if (f >= 0) {
        const auto it = m_fonts.constFind(f);
        if (it != m_fonts.constEnd() && it->codePage > 0)
            return it->codePage;
    }
    return m_docCodePage;
}

void Parser::textByte(unsigned char b)
{
    switch (st().dest) {
    case Dest::Text:
        // A tab flushes the bytes before it, so it lands after them in the run.
        if (b == '\t') {
            flushBytes();
            addText(QStringLiteral("\t"));
        } else {
            addByte(b);
        }
        break;
    // Font names are capped at 256 bytes; the ';' ends an entry.
    case Dest::FontTable:
        if (b == ';')
            commitFont();
        else if (m_fontName.size() < 256)
            m_fontName.append(char(b));
        break;
    // Only the ';' matters here; the components arrive as \red, \green and \blue.
    case Dest::ColorTable:
        if (b == ';')
            commitColor();
        break;
    case Dest::Skip:
    case Dest::Upr: break;
    }
}

void Parser::controlSymbol(char c)
{
    flushBytes();
    if (c == '*') {
        // An ignorable destination.  Inside \upr the Unicode half may follow
        // (\*\ud); everywhere else the group is skipped whatever comes next.
        if (st().dest == Dest::Upr)
            m_ignorable = true;
        else
            st().dest = Dest::Skip;
        return;
    }
    // Outside text, only escaped backslashes and braces survive, as part of a font name.
    if (st().dest != Dest::Text) {
        if ((c == '\\' || c == '{' || c == '}') && st().dest == Dest::FontTable && m_fontName.size() < 256)
            m_fontName.append(c);
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}': addText(QString(QLatin1Char(c))); break;
    case '~': addText(QString(QChar(0x00A0))); break;
    case '-': addText(QString(QChar(0x00AD))); break;
    case '_': addText(QString(QChar(0x2011))); break;
    // A backslash before a raw line break is a paragraph mark.
    case '\r':
    case '\n': endParagraph(); break;
    default: break;   // \| \: and the rest have no text of their own
    }
}

void Parser::controlWord(const QByteArray& w, bool hasParam, int param)
{
    // Text read so far belongs to the formatting before this word; only runs
    // of hex escapes (the two bytes of a double-byte character) stay together.
    flushBytes();

    if (m_ignorable) {
        m_ignorable = false;
        st().dest = w == "ud" ? Dest::Text : Dest::Skip;
        return;
    }
    State& s = st();
    if (s.dest == Dest::Skip)
        return;
    if (s.dest == Dest::Upr) {
        if (w == "ud")
            s.dest = Dest::Text;
        return;
    }
    // A new \f commits the entry before it if that entry has a name and no ';'. \fcharset and \cpg
    // set the same code page, so the later one wins.
    if (s.dest == Dest::FontTable) {
        if (w == "f") {
            if (!m_fontName.isEmpty())
                commitFont();
            m_fontDef = param;
            m_fontDefCodePage = 0;
        } else if (w == "fcharset") {
            m_fontDefCodePage = RtfReader::codePageOfCharset(param);
        } else if (w == "cpg") {
            m_fontDefCodePage = qMax(0, param);
        }
        return;
    }
    if (s.dest == Dest::ColorTable) {
        if (w == "red")
            m_red = clampInt(param, 0, 255);
        else if (w == "green")
            m_green = clampInt(param, 0, 255);
        else if (w == "blue")
            m_blue = clampInt(param, 0, 255);
        return;
    }

    // Text.
    const bool on = !hasParam || param != 0;
    CharFmt& c = s.chr;
    ParaFmt& p = s.para;

    // Destinations whose content is not text.
    static const QSet<QByteArray> skipped = {
        "stylesheet",
        "info",
        "pict",
        "object",
        "objdata",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "annotation",
        "atnid",
        "atnauthor",
        "fldinst",
        "themedata",
        "colorschememapping",
        "latentstyles",
        "datastore",
        "xmlnstbl",
        "listtable",
        "listoverridetable",
        "rsidtbl",
        "generator",
        "filetbl",
        "revtbl",
        "pgdsctbl",
        "pn",
        "pntxta",
        "pntxtb",
        "template",
        "comment",
        "title",
        "subject",
        "author",
        "operator",
        "keywords",
        "doccomm",
        "bkmkstart",
        "bkmkend",
        "nonshppict",
        "shpinst",
        "fldtype",
        "formfield",
        "datafield",
        "mmathPr",
        "userprops",
        "xe",
        "tc",
        "txe",
        "private",
        "docvar",
        "background",
    };

    // Section, page and table row ends all become paragraph breaks, while cells become tabs.
    if (w == "par" || w == "sect" || w == "page" || w == "row") {
        endParagraph();
    } else if (w == "line") {
        addText(QString(QChar::LineSeparator));
    } else if (w == "tab" || w == "cell" || w == "nestcell") {
        addText(QStringLiteral("\t"));
    } else if (w == "u") {
        addUnicode(param);
        m_ucSkip = s.uc;
    } else if (w == "uc") {
        s.uc = clampInt(param, 0, 1 << 16);
    } else if (w == "fonttbl") {
        s.dest = Dest::FontTable;
        m_fontName.clear();
        m_fontDef = -1;
        m_fontDefCodePage = 0;
    } else if (w == "colortbl") {
        s.dest = Dest::ColorTable;
        m_colors.clear();
        m_red = m_green = m_blue = -1;
    } else if (w == "upr") {
        s.dest = Dest::Upr;
    } else if (skipped.contains(w)) {
        s.dest = Dest::Skip;
    } else if (w == "ansicpg") {
        if (param > 0)
            m_docCodePage = param;
    } else if (w == "ansi") {
        m_docCodePage = 1252;
    } else if (w == "mac") {
        m_docCodePage = 10000;
    } else if (w == "pc") {
        m_docCodePage = 437;
    } else if (w == "pca") {
        m_docCodePage = 850;
    } else if (w == "deff") {
        m_defaultFont = param;
    } else if (w == "plain") {
        c = CharFmt {};
        c.font = m_defaultFont;
    } else if (w == "pard") {
        p = ParaFmt {};
    } else if (w == "b") {
        c.bold = on;
    } else if (w == "i") {
        c.italic = on;
    } else if (w == "strike" || w == "striked") {
        c.strike = on;
    } else if (w == "v") {
        c.hidden = on;
    } else if (w == "ulnone") {
        c.underline = false;
    } else if (w == "ul" || w == "uld" || w == "uldash" || w == "uldashd" || w == "uldashdd" || w == "uldb"
        || w == "ulhwave" || w == "ulldash" || w == "ulth" || w == "ulthd" || w == "ulthdash" || w == "ulthdashd"
        || w == "ulthdashdd" || w == "ulthldash" || w == "ululdbwave" || w == "ulw" || w == "ulwave") {
        c.underline = on;
    } else if (w == "fs") {
        // Half-points; nothing larger than a word processor offers.
        c.sizeHalfPt = param > 0 ? clampInt(param, 2, 3276) : 0;
    } else if (w == "cf") {
        // A negative index is taken as 0, "auto".
        c.fg = qMax(0, param);
    } else if (w == "cb" || w == "highlight" || w == "chcbpat") {
        c.bg = qMax(0, param);
    } else if (w == "f") {
        c.font = param;
    } else if (w == "super") {
        c.vpos = 1;
    } else if (w == "sub") {
        c.vpos = -1;
    } else if (w == "nosupersub") {
        c.vpos = 0;
    } else if (w == "ql") {
        p.align = Qt::AlignLeft;
    } else if (w == "qr") {
        p.align = Qt::AlignRight;
    } else if (w == "qc") {
        p.align = Qt::AlignHCenter;
    } else if (w == "qj") {
        p.align = Qt::AlignJustify;
    } else if (w == "li" || w == "lin") {
        p.li = clampInt(param, 0, 31680);
    } else if (w == "ri" || w == "rin") {
        p.ri = clampInt(param, 0, 31680);
    } else if (w == "fi") {
        p.fi = clampInt(param, -31680, 31680);
    } else if (w == "sb") {
        p.sb = clampInt(param, 0, 31680);
    } else if (w == "sa") {
        p.sa = clampInt(param, 0, 31680);
    } else if (w == "emdash") {
        addText(QString(QChar(0x2014)));
    } else if (w == "endash") {
        addText(QString(QChar(0x2013)));
    } else if (w == "bullet") {
        addText(QString(QChar(0x2022)));
    } else if (w == "lquote") {
        addText(QString(QChar(0x2018)));
    } else if (w == "rquote") {
        addText(QString(QChar(0x2019)));
    } else if (w == "ldblquote") {
        addText(QString(QChar(0x201C)));
    } else if (w == "rdblquote") {
        addText(QString(QChar(0x201D)));
    } else if (w == "emspace") {
        addText(QString(QChar(0x2003)));
    } else if (w == "enspace") {
        addText(QString(QChar(0x2002)));
    } else if (w == "qmspace") {
        addText(QString(QChar(0x2005)));
    }
    // Every other word is formatting we do not render.
}

// Bytes of different code pages never share a buffer: a change of code page decodes the bytes
// already held first.
void Parser::addByte(unsigned char b)
{
    const int cp = currentCodePage();
    if (!m_bytes.isEmpty() && cp != m_bytesCodePage)
        flushBytes();
    m_bytesCodePage = cp;
    m_bytes.append(char(b));
}

// The whole buffer is decoded at once, which keeps the two bytes of a double-byte character
// together.
void Parser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    const QString s = RtfReader::decode(m_bytes, m_bytesCodePage);
    m_bytes.clear();
    addText(s);
}

void Parser::addUnicode(int value)
{
    // \uN is a signed 16-bit number; some writers give the code point itself.
    qint64 v = value;
    if (v < 0)
        v += 65536;
    if (v < 0 || v > 0x10FFFF) {
        addText(QString(QChar(0xFFFD)));
        return;
    }
    // Code points above 0xFFFF, given whole, go in as a surrogate pair built from UCS-4.
    if (v > 0xFFFF) {
        const char32_t cp = char32_t(v);
        addText(QString::fromUcs4(&cp, 1));
        return;
    }
    const char16_t u = char16_t(v);
    if (QChar::isHighSurrogate(u)) {
        if (m_highSurrogate)
            addText(QString(QChar(0xFFFD)));
        m_highSurrogate = u;
        return;
    }
    // A low surrogate with no high one before it gives U+FFFD.
    if (QChar::isLowSurrogate(u)) {
        if (m_highSurrogate) {
            const QChar pair[2] = {QChar(m_highSurrogate), QChar(u)};
            m_highSurrogate = 0;
            addText(QString(pair, 2));
        } else {
            addText(QString(QChar(0xFFFD)));
        }
        return;
    }
    addText(QString(QChar(u)));
}

void Parser::addText(const QString& s)
{
    // Any text other than the low half that completes the pair ends the wait for it.
    if (m_highSurrogate) {
        // A high surrogate not followed by its low half.
        m_highSurrogate = 0;
        addText(QString(QChar(0xFFFD)));
    }
    const CharFmt& c = st().chr;
    // Hidden text and text outside a text destination are dropped, though the held surrogate has
    // already been settled.
    if (c.hidden || st().dest != Dest::Text)
        return;
    if (c != m_runFmt) {
        flushRun();
        m_runFmt = c;
    }
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        // Control characters have no place in the text; tab and the line
        // separator are the only ones a word processor means.
        if ((u < 0x20 && u != '\t') || (u >= 0x7F && u < 0xA0))
            continue;
        m_run.append(ch);
    }
}

void Parser::flushRun()
{
    if (m_run.isEmpty())
        return;
    // The run goes in with the format it had when it was collected, not the current one.
    m_cursor.insertText(m_run, charFormat(m_runFmt));
    m_run.clear();
}

void Parser::endParagraph()
{
    flushBytes();
    flushRun();
    // The format is set on the block being closed. insertBlock gives the new block the same format
    // until its own end sets it again.
    m_cursor.setBlockFormat(blockFormat(st().para));
    m_cursor.insertBlock();
}

QTextCharFormat Parser::charFormat(const CharFmt& c) const
{
    QTextCharFormat f;
    // Weight, italic, underline and strike-out are always set, so a run never carries over those
    // of the run before. Size, family and colours are set only when given, so the document's
    // defaults apply otherwise.
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    if (c.sizeHalfPt > 0)
        f.setFontPointSize(c.sizeHalfPt / 2.0);
    if (c.font >= 0) {
        const auto it = m_fonts.constFind(c.font);
        if (it != m_fonts.constEnd() && !it->name.isEmpty())
            f.setFontFamilies({it->name});
    }
    // Index 0, indexes beyond the table and "auto" entries (an invalid QColor) leave the colour
    // unset.
    if (c.fg > 0 && c.fg < m_colors.size() && m_colors.at(c.fg).isValid())
        f.setForeground(m_colors.at(c.fg));
    if (c.bg > 0 && c.bg < m_colors.size() && m_colors.at(c.bg).isValid())
        f.setBackground(m_colors.at(c.bg));
    if (c.vpos > 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vpos < 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return f;
}

QTextBlockFormat Parser::blockFormat(const ParaFmt& p) const
{
    QTextBlockFormat f;
    f.setAlignment(p.align);
    f.setLeftMargin(twipsToPx(p.li));
    f.setRightMargin(twipsToPx(p.ri));
    f.setTextIndent(twipsToPx(p.fi));
    f.setTopMargin(twipsToPx(p.sb));
    f.setBottomMargin(twipsToPx(p.sa));
    return f;
}

void Parser::commitFont()
{
    // The name is taken and cleared even when the entry is then dropped, so it cannot leak into
    // the next entry.
    QByteArray name = m_fontName.trimmed();
    m_fontName.clear();
    if (m_fontDef < 0)
        return;
    // Past 4096 font numbers no new number is added, but an existing number can still be
    // redefined.
    if (m_fonts.size() >= 4096 && !m_fonts.contains(m_fontDef))
        return;
    Font f;
    f.codePage = m_fontDefCodePage;
    // The name is decoded in the font's own code page when it has one, else in the document's.
    f.name = RtfReader::decode(name, m_fontDefCodePage > 0 ? m_fontDefCodePage : m_docCodePage).trimmed();
    m_fonts.insert(m_fontDef, f);
}

void Parser::commitColor()
{
    // Each ';' adds one entry, so an entry's position is its \cf number. Missing components count
    // as 0, e.g. "\red255;" gives (255,0,0), and an empty entry is "auto". Past 65536 entries, ';'
    // adds nothing more.
    if (m_colors.size() < 65536) {
        if (m_red < 0 && m_green < 0 && m_blue < 0)
            m_colors.append(QColor());   // "auto": the text keeps the box's colour
        else
            m_colors.append(QColor(qMax(0, m_red), qMax(0, m_green), qMax(0, m_blue)));
    }
    m_red = m_green = m_blue = -1;
}

}   // namespace

bool RtfReader::isRtf(const QByteArray& bytes)
{
    // The signature must be the very first bytes; leading whitespace fails the test.
    return bytes.startsWith("{\\rtf");
}

void RtfReader::read(const QByteArray& rtf, QTextDocument* doc)
{
    // A loaded file is not an edit to undo.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    Parser(rtf, doc).run();
    doc->setUndoRedoEnabled(undo);
}

// 0 means no code page, so currentCodePage and commitFont fall back to the document's.
int RtfReader::codePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;   // ANSI
    case 2: return 1252;   // Symbol: its glyphs sit on the Western code points
    case 77: return 10000;   // Macintosh Roman
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;   // DEFAULT_CHARSET and the unknown: the document's
    }
}

QString RtfReader::decode(const QByteArray& bytes, int codePage)
{
    if (codePage == 1251)
        return Cp1251::decode(bytes);
    // Bytes below 0x80 and from 0xA0 map to the same code point; 0x80..0x9F are looked up in
    // kCp1252Low.
    if (codePage == 1252) {
        QString out(bytes.size(), Qt::Uninitialized);
        QChar* o = out.data();
        for (const char ch : bytes) {
            const unsigned char b = static_cast<unsigned char>(ch);
            char16_t u = b;
            if (b >= 0x80 && b < 0xA0)
                u = kCp1252Low[b - 0x80];
            *o++ = QChar(u);
        }
        return out;
    }
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    // Other code pages go through iconv under "CP" plus the number, except two names given
    // directly. When iconv cannot open the name, or the number is out of range, the bytes are read
    // as Latin-1.
    if (codePage > 0 && codePage < 100000) {
        const char* alias = codePage == 10000 ? "MACINTOSH" : codePage == 950 ? "BIG5" : nullptr;
        const QByteArray name = alias ? QByteArray(alias) : "CP" + QByteArray::number(codePage);
        bool ok = false;
        const QString s = decodeIconv(bytes, name.constData(), &ok);
        if (ok)
            return s;
    }
    return QString::fromLatin1(bytes);
}
