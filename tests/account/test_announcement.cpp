// The announcement window and the RTF reader behind it: files written by word
// processors, Unicode escapes, damaged input, and the window over a real row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <iconv.h>

#include "DialogRecorder.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "export/RtfReader.h"
#include "account/UnitAnnPrewiew.h"
#include "data/AUnitDataMC.h"

namespace {

// Reads a fixture from the source tree's RTF fixture folder. A file that cannot be opened is
// recorded with ADD_FAILURE, which does not stop the test, so the caller goes on with whatever
// readAll returns and its own comparison fails too.
QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/rtf/") + name);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "no fixture " << name.toStdString();
    return f.readAll();
}

// Parses into a fresh document and returns only its plain text, so cases built on this compare
// characters and line breaks but no formatting.
QString render(const QByteArray& rtf)
{
    QTextDocument doc;
    RtfReader::read(rtf, &doc);
    return doc.toPlainText();
}

// The fragment of the document whose text holds the given text.
struct Found {
    // Stays false when no fragment matched. chr and block are then default formats, so a caller
    // must check ok before trusting them.
    bool ok = false;
    QTextCharFormat chr;
    QTextBlockFormat block;
};

// Walks every block and every fragment in document order and returns the first fragment whose own
// text contains the string, with the format of its block. A text that spans a change of formatting
// lies in two fragments and is not found, so each searched text must sit inside one run of
// formatting.
Found findText(const QTextDocument& doc, const QString& text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return {true, it.fragment().charFormat(), b.blockFormat()};
    return {};
}

// --- word processors' files ------------------------------------------------

TEST(RtfReader, WordProcessorFilesRenderTextAndPlainFlow)
{
    // blocks is checked apart from the text because plain text shows line breaks and paragraph
    // ends alike as newlines.
    struct {
        const char* file;
        const char* text;
        int blocks;
    } cases[] = {
        {"libreoffice.rtf",
            "Уважаемые координаторы!\n"
            "Приём заявок на региональный этап продлён до 15 января.\n"
            "Крупный текст и подчёркнутый, выделенный.\n"
            "Line one\nLine two",
            4},
        {"richedit_1251.rtf",
            "Внимание, координаторы!\n"
            "Регистрация на муниципальный этап открыта до 20 ноября.\n"
            "Курсив, подчёркнуто и важно.\n"
            "Ёё №5 «кавычки» — тире\tконец",
            4},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        RtfReader::read(fixture(c.file), &doc);
        // The first fixture's expected text has five lines but only four blocks, so one of its
        // breaks (between "Line one" and "Line two") is a line break inside a paragraph. The
        // second has four lines and four blocks.
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.text)) << c.file;
        // \line breaks a line inside its paragraph; \par starts a paragraph.
        EXPECT_EQ(doc.blockCount(), c.blocks) << c.file;
    }
}

TEST(RtfReader, WordProcessorFilesKeepCharacterAndParagraphFormatting)
{
    // Selects which property of the found fragment a case compares. value holds the expected size,
    // colour name or family as text, and is empty where the check needs none.
    enum Check { Bold, NotBold, Italic, Underline, PointSize, Foreground, Background, Family, Centred };
    struct {
        const char* file;
        const char* text;
        Check check;
        const char* value;
    } cases[] = {
        {"libreoffice.rtf", "Уважаемые координаторы!", Bold, ""},
        {"libreoffice.rtf", "Приём заявок на", NotBold, ""},
        {"libreoffice.rtf", "региональный этап", Italic, ""},
        {"libreoffice.rtf", "15 января", Foreground, "#c00000"},
        {"libreoffice.rtf", "Крупный текст", PointSize, "16"},
        {"libreoffice.rtf", "подчёркнутый", Underline, ""},
        {"libreoffice.rtf", "выделенный", Background, "#ffff00"},
        {"libreoffice.rtf", "Line two", Centred, ""},
        {"richedit_1251.rtf", "Внимание, координаторы!", Bold, ""},
        {"richedit_1251.rtf", "Внимание, координаторы!", PointSize, "14"},
        {"richedit_1251.rtf", "Внимание, координаторы!", Centred, ""},
        {"richedit_1251.rtf", "Регистрация на муниципальный этап", Foreground, "#0000ff"},
        {"richedit_1251.rtf", "Регистрация на муниципальный этап", NotBold, ""},
        {"richedit_1251.rtf", "Регистрация на муниципальный этап", PointSize, "10"},
        {"richedit_1251.rtf", "Курсив", Italic, ""},
        {"richedit_1251.rtf", "подчёркнуто", Underline, ""},
        {"richedit_1251.rtf", "важно", Foreground, "#ff0000"},
        {"richedit_1251.rtf", "Ёё №5", Family, "Arial CYR"},
    };
    // Each fixture is parsed once and cached by file name, so cases from the same file share one
    // document. All of them are freed together after the loop.
    QHash<QString, QTextDocument*> docs;
    for (const auto& c : cases) {
        // The reference is taken into the hash. The first case of a file inserts a null pointer,
        // and the branch below parses that file exactly once.
        QTextDocument*& doc = docs[c.file];
        if (!doc) {
            doc = new QTextDocument;
            RtfReader::read(fixture(c.file), doc);
        }
        const Found f = findText(*doc, QString::fromUtf8(c.text));
        const std::string where = std::string(c.file) + ": " + c.text;
        // Stops at the first text that is not found, because the checks below would otherwise read
        // default formats and report misleading values.
        ASSERT_TRUE(f.ok) << where;
        switch (c.check) {
        case Bold: EXPECT_EQ(f.chr.fontWeight(), QFont::Bold) << where; break;
        case NotBold: EXPECT_EQ(f.chr.fontWeight(), QFont::Normal) << where; break;
        case Italic: EXPECT_TRUE(f.chr.fontItalic()) << where; break;
        case Underline: EXPECT_TRUE(f.chr.fontUnderline()) << where; break;
        // The expected size is parsed from the value text, e.g. "16" becomes 16.0 and is compared
        // with the fragment's point size.
        case PointSize: EXPECT_EQ(f.chr.fontPointSize(), QString(c.value).toDouble()) << where; break;
        case Foreground: EXPECT_EQ(f.chr.foreground().color(), QColor(c.value)) << where; break;
        case Background: EXPECT_EQ(f.chr.background().color(), QColor(c.value)) << where; break;
        case Family: EXPECT_EQ(f.chr.fontFamilies().toStringList(), QStringList(c.value)) << where; break;
        // Only the horizontal alignment bits are compared, so a vertical flag on the block does
        // not affect the check.
        case Centred: EXPECT_EQ(f.block.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << where; break;
        }
    }
    qDeleteAll(docs);
}

// --- escapes and code pages ---------------------------------------------------

TEST(RtfReader, UnicodeEscapesAndTheirFallbacks)
{
    struct {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {R"({\rtf1 \u1055?\u1088?\u1080?\u1074?\u1077?\u1090?})", u"Привет"},
        // \ucN: the number of fallback characters after each \u, escapes included.
        {R"({\rtf1\ansi\ansicpg1251 \uc2 \u1080\'e8\'e8x})", u"иx"},
        {R"({\rtf1 \uc0\u1074 x})", u"вx"},
        {R"({\rtf1 {\uc2 {\u1072??}\u1073??}\u1074??})", u"абв?"},
        // Negative numbers are the upper half of 16 bits; surrogate pairs join.
        {R"({\rtf1 \u-10179?\u-8704?!})", u"\U0001F600!"},
        {R"({\rtf1 \u-3913?})", u"\uF0B7"},
        {R"({\rtf1 \u-10179?x})", u"\uFFFDx"},
        {R"({\rtf1 \u8470\'b9\u171\'ab})", u"№«"},
        // Fallbacks end at a group boundary.
        {R"({\rtf1 \uc3 {\u1075}z})", u"гz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render(c.rtf), QString::fromUtf16(c.text)) << c.rtf;
}

TEST(RtfReader, HexEscapesFollowTheCodePageOfTheDocumentAndTheFont)
{
    struct {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2 \'b8\'a8\'b9})", u"Привет ёЁ№"},
        {R"({\rtf1\ansi \'e9\'80\'93\'94})", u"é€“”"},
        // A Cyrillic font in a Western document, and a Western font in a Cyrillic one.
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset204 Tahoma;}{\f1\fcharset0 Arial;}}\f0\'e4\'e0 \f1\'e4\'e0})", u"да äà"},
        {R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f1\fcharset0 Arial;}}\'e4\f1\'e4\plain\'e4})", u"дäд"},
        // Double-byte code page: two escapes make one character.
        {R"({\rtf1\ansi\ansicpg932 \'93\'fa\'96\'7b})", u"日本"},
        {R"({\rtf1\ansi\ansicpg866 \'8f\'e0\'a8})", u"При"},
        {R"({\rtf1\ansi\ansicpg65001 \'d0\'b4})", u"д"},
    };
    // The code page comes from \ansicpgN unless the current font's \fcharset sets another. In
    // "\'e4\f1\'e4\plain\'e4" the middle byte follows font 1's charset 0. The third byte, after
    // \plain, decodes with the document's page again, so \plain drops the font's code page with
    // the rest of the character formatting.
    for (const auto& c : cases)
        EXPECT_EQ(render(c.rtf), QString::fromUtf16(c.text)) << c.rtf;
}

TEST(RtfReader, Cp1251TableAgreesWithIconv)
{
    // iconv serves as the reference table. iconv_open returns (iconv_t)-1 when this conversion is
    // not available on the machine, and then the comparison cannot run.
    iconv_t cd = iconv_open("UTF-16LE", "CP1251");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int b = 0; b < 256; ++b) {
        char in[1] = {char(b)};
        char16_t out[2] = {0, 0};
        char* ip = in;
        char* op = reinterpret_cast<char*>(out);
        size_t il = 1, ol = sizeof out;
        // iconv returns (size_t)-1 for a byte the code page leaves undefined. Such bytes must
        // decode to U+FFFD in the reader's table, and every other byte to iconv's single UTF-16
        // unit.
        const bool defined = iconv(cd, &ip, &il, &op, &ol) != size_t(-1);
        const QChar expected = defined ? QChar(out[0]) : QChar(0xFFFD);
        EXPECT_EQ(RtfReader::decode(QByteArray(1, char(b)), 1251), QString(expected)) << "byte " << b;
    }
    iconv_close(cd);
}

TEST(RtfReader, ControlSymbolsAndSpecialCharacters)
{
    // \- and \_ come out as U+00AD and U+2011, and \\, \{ and \} as the literal characters. The
    // named quote and dash words each map to one character.
    EXPECT_EQ(render(R"({\rtf1 a\~b\-c\_d\\e\{f\}g\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})"),
        QString::fromUtf16(u"a b\u00ADc\u2011d\\e{f}g—–•‘’“”"));
    // A backslash before a line break is a paragraph mark; bare line breaks are nothing.
    EXPECT_EQ(render("{\\rtf1 one\r\ntwo\\\nthree}"), QString("onetwo\nthree"));
    // Of a field only its result shows; of a \upr pair only its Unicode half.
    EXPECT_EQ(
        render(R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt{\ul site}}}.})"), QString("see site."));
    EXPECT_EQ(render(R"({\rtf1 {\upr{ansi}{\*\ud{uni}}}})"), QString("uni"));
    // Table cells read as tab-separated lines.
    EXPECT_EQ(render(R"({\rtf1\trowd\cellx100\cellx200 a\cell b\cell\row c})"), QString("a\tb\t\nc"));
}

// --- damaged input -----------------------------------------------------------

TEST(RtfReader, MalformedInputShowsWhatCanBeReadWithoutCrashing)
{
    // Nesting far deeper than RtfReader::MaxDepth. Both the innermost text and the text after all
    // the groups close must still show.
    const QByteArray deep = "{\\rtf1 " + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + " after}";
    // Built by concatenation because a string literal would end at the zero byte. The literal is
    // split after \x01 because 'c' is a hex digit and would otherwise join that escape. NUL, 0x01
    // and 0x7f are all dropped from the text.
    const QByteArray nul = QByteArray("{\\rtf1 a") + '\0'
        + "b\x01"
          "c\x7f}";
    struct {
        const char* name;
        QByteArray rtf;
        const char* text;
    } cases[] = {
        {"empty", "", ""},
        {"header only", "{\\rtf", ""},
        {"missing closing braces", "{\\rtf1 {\\b bold {\\i italic", "bold italic"},
        {"extra closing braces end the document", "{\\rtf1 abc}}} def", "abc"},
        {"stray closing brace first", "}{\\rtf1 abc}", "abc"},
        {"truncated hex escape", "{\\rtf1\\ansicpg1251 ab\\'c", "ab"},
        {"hex escape without digits", "{\\rtf1 ab\\'zz}", "abzz"},
        {"backslash at the end", "{\\rtf1 ab\\", "ab"},
        {"control word at the end", "{\\rtf1 ab\\par", "ab"},
        {"huge numbers", "{\\rtf1 \\fs99999999999999999999 big \\cf123456789012 col\\li-99999999999 x}", "big colx"},
        {"huge \\u", "{\\rtf1 \\u99999999999 ?x}",
            "\xef\xbf\xbd"
            "x"},
        {"huge \\bin", "{\\rtf1 a\\bin999999999999 xyz}", "a"},
        {"negative \\bin", "{\\rtf1 a\\bin-5 b}", "ab"},
        {"\\bin hides braces", "{\\rtf1 a\\bin3 }}}b}", "ab"},
        {"huge \\uc", "{\\rtf1 {\\uc2147483647 \\u1072 skipped} shown}", "а shown"},
        {"long control word", QByteArray("{\\rtf1 \\") + QByteArray(5000, 'x') + " text}", "text"},
        {"unknown destinations", "{\\rtf1 a{\\*\\foo hidden}b{\\info{\\title t}}c{\\pict 0a0b}d}", "abcd"},
        {"\\* then text", "{\\rtf1 a{\\* hidden}b}", "ab"},
        {"colour table without entries", "{\\rtf1{\\colortbl}\\cf5 x}", "x"},
        {"font table without names", "{\\rtf1{\\fonttbl\\f0\\f1{\\f2}}\\f1 x}", "x"},
        {"deep nesting", deep, "deep after"},
        {"control characters", nul, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render(c.rtf), QString::fromUtf8(c.text)) << c.name;
}

TEST(RtfReader, GroupsBeyondTheDepthLimitShareStateAndStillRestoreIt)
{
    // Fifty groups past the limit. The \b set in the innermost group must be undone once every
    // brace has closed, so " out" is checked to be back at normal weight.
    const int n = RtfReader::MaxDepth + 50;
    const QByteArray rtf = "{\\rtf1 " + QByteArray(n, '{') + "\\b in" + QByteArray(n, '}') + " out}";
    QTextDocument doc;
    RtfReader::read(rtf, &doc);
    EXPECT_EQ(doc.toPlainText(), QString("in out"));
    EXPECT_EQ(findText(doc, "in").chr.fontWeight(), QFont::Bold);
    EXPECT_EQ(findText(doc, " out").chr.fontWeight(), QFont::Normal);
}

// --- the window ----------------------------------------------------------------

TEST(AnnouncementColour, WindowsColourValueIsBlueGreenRed)
{
    // Low byte is red, the next is green, the next is blue: 0x0080FF20 gives red 0x20, green 0xFF,
    // blue 0x80. Values with 0xFF in the top byte are system colours resolved through the
    // application palette. The button face is given as the negative number a signed 32-bit column
    // holds, and the window as the unsigned value; both must resolve.
    const QPalette pal = QApplication::palette();
    struct {
        qint64 value;
        QColor colour;
    } cases[] = {
        {0x00FFFFFF, QColor(255, 255, 255)},
        {0x000000FF, QColor(255, 0, 0)},
        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},
        {0x0080FF20, QColor(0x20, 0xFF, 0x80)},
        {0x00000000, QColor(0, 0, 0)},
        // System colours: button face as stored in a signed column, and a window.
        {qint64(qint32(0xFF00000F)), pal.color(QPalette::Button)},
        {0xFF000005, pal.color(QPalette::Base)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFormAnnPrewiew::colorFromWindows(c.value), c.colour) << std::hex << c.value;
}

class AnnouncementWindow : public ::testing::Test {
protected:
    // One database serves the whole suite. The seeded role-4 row stays throughout, so every test
    // also checks that the window never picks another role's announcement.
    static void SetUpTestSuite()
    {
        // Another role's announcement is never the coordinators'.
        db = new TestDb("INSERT INTO `tkz_advertisement1` (`roleID`, `isActive`, `BodyAdv`, `ColorCanvas`)"
                        " VALUES (4, 1, 'participants only', 255)");
        db->startDataModule();
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    // The coordinators' row; no body at all when body is null, no row when absent.
    static void storeRow(bool present, const QVariant& body, qint64 colour)
    {
        QSqlQuery q(db->db());
        // Existing coordinators' rows are removed first, so each case sees one row or none. An
        // ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(q.exec("DELETE FROM `tkz_advertisement1` WHERE `roleID`=3")) << q.lastError().text().toStdString();
        if (!present)
            return;
        ASSERT_TRUE(q.prepare("INSERT INTO `tkz_advertisement1` (`roleID`, `isActive`, `BodyAdv`, `ColorCanvas`)"
                              " VALUES (3, 1, :body, :colour)"));
        q.bindValue(":body", body);
        q.bindValue(":colour", colour);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    static TestDb* db;
};
TestDb* AnnouncementWindow::db = nullptr;

TEST_F(AnnouncementWindow, OpensModallyWithTheStoredAnnouncementAndClosesOnOk)
{
    // As the site stores it: RTF of a rich-text box, one 8-bit character per byte.
    const QByteArray rtf = fixture("richedit_1251.rtf");
    // fromLatin1 turns each byte into one character from U+0000 to U+00FF. The colour 0x00E0FFFF
    // reads as red 0xFF, green 0xFF and blue 0xE0, the background checked below.
    storeRow(true, QString::fromLatin1(rtf), 0x00E0FFFF);

    // The fixture does not show the window; exec below runs it modally. The callback registered
    // with ModalDialog::next runs inside that modal loop. It copies the edit's state into locals
    // while the window is open, then clicks BitBtn1, which must end exec with Accepted.
    WindowFixture<TFormAnnPrewiew> dlg {notShown};
    DialogRecorder& rec = dlg.dialogs();
    QString shown;
    QColor background;
    bool readOnly = false;
    ModalDialog::next<TFormAnnPrewiew>([&](TFormAnnPrewiew* w) {
        auto* edit = w->findChild<QTextEdit*>("RichEdit1");
        ASSERT_NE(edit, nullptr);
        shown = edit->toPlainText();
        background = edit->palette().color(QPalette::Base);
        readOnly = edit->isReadOnly();
        w->findChild<QPushButton*>("BitBtn1")->click();
    });
    EXPECT_EQ(dlg->exec(), QDialog::Accepted);

    EXPECT_TRUE(shown.startsWith(QString::fromUtf8("Внимание, координаторы!\nРегистрация на муниципальный этап")))
        << shown.toStdString();
    EXPECT_EQ(background, QColor(0xFF, 0xFF, 0xE0));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("Объявлениe в АИС"));
    // The full title above already holds a Latin 'e' at index 9. This line pins that code point
    // separately, since it looks the same as the Cyrillic letter.
    EXPECT_EQ(dlg->windowTitle().at(9), QLatin1Char('e'));
    EXPECT_EQ(dlg->findChild<QPushButton*>("BitBtn1")->toolTip(), QString::fromUtf8("Закрыть объявление"));
    EXPECT_EQ(dlg->findChild<QTextEdit*>("RichEdit1")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Opening and closing must raise no message box. Any recorded texts are joined into the
    // failure message.
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
}

TEST_F(AnnouncementWindow, ShowsEachStoredFormOfTheBody)
{
    const QPalette pal = QApplication::palette();
    struct {
        const char* name;
        bool present;
        QVariant body;
        qint64 colour;
        const char16_t* text;
        QColor background;
    } cases[] = {
        {"rtf", true,
            QString::fromLatin1(R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'b8\'ec \b \'e7\'e0\'ff\'e2\'ee\'ea\par})"),
            0x00FF0000, u"Приём заявок", QColor(0, 0, 255)},
        {"plain 8-bit text in code page 1251", true,
            QString::fromLatin1("\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xe2\xf1\xe5\xec"), 0x00FFFFFF, u"Привет\nвсем",
            QColor(Qt::white)},
        // Only the low byte of a character above U+00FF is kept: "с", "т", "о" are
        // U+0441, U+0442, U+043E.
        {"characters above U+00FF", true, QString::fromUtf16(u"сто"), 0x000000FF, u"AB>", QColor(255, 0, 0)},
        {"rtf header after a space is text", true, QString(" {\\rtf1 x}"), 0, u" {\\rtf1 x}", QColor(0, 0, 0)},
        {"null body", true, QVariant(QMetaType::fromType<QString>()), qint64(qint32(0xFF00000F)), u"",
            pal.color(QPalette::Button)},
        {"no row for coordinators", false, QVariant(), 0, u"", QColor(Qt::white)},
    };
    // Each window is built after its row is stored and is checked straight away, so the window has
    // read the row by the time it exists. Cases traced: "\r\n" in plain text becomes one newline,
    // and a body starting with a space is not taken as RTF. A NULL body shows nothing on the
    // button-face colour, and a missing row shows nothing on white.
    for (const auto& c : cases) {
        storeRow(c.present, c.body, c.colour);
        WindowFixture<TFormAnnPrewiew> w;
        auto* edit = w->findChild<QTextEdit*>("RichEdit1");
        EXPECT_EQ(edit->toPlainText(), QString::fromUtf16(c.text)) << c.name;
        EXPECT_EQ(edit->palette().color(QPalette::Base), c.background) << c.name;
        w->close();
    }
    // Every case closed its window, so none may remain open.
    EXPECT_FALSE(isOpen<TFormAnnPrewiew>());
}

TEST_F(AnnouncementWindow, RtfBodyKeepsItsFormattingInTheWindow)
{
    // The same fixture and colour check as the reader test, but through the window's own edit, so
    // formatting must survive loading into RichEdit1.
    storeRow(true, QString::fromLatin1(fixture("libreoffice.rtf")), 0x00FFFFFF);
    WindowFixture<TFormAnnPrewiew> w;
    const Found f = findText(*w->RichEdit1->document(), QString::fromUtf8("15 января"));
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.chr.foreground().color(), QColor("#c00000"));
}

}   // namespace
