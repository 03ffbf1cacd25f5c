// windows-1251 text files and names made safe for the file system.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <iconv.h>

#include "data/Errors.h"
#include "data/TextFiles.h"
#include "net/Cp1251.h"

using namespace TextFiles;

namespace {
// glibc's converter is the independent reference for the code page.
QByteArray iconvCp1251(const QString& s)
{
    const QByteArray in = s.toUtf8();
    // The check keeps going if iconv cannot be opened, and the comparison at the call site then
    // fails.
    iconv_t cd = iconv_open("WINDOWS-1251", "UTF-8");
    EXPECT_NE(cd, iconv_t(-1));
    // Each windows-1251 byte comes from at least one UTF-8 byte, so twice the input plus 4 always
    // leaves room.
    QByteArray out(in.size() * 2 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // Any character that cannot be converted makes iconv return -1, and the empty result then
    // fails the comparison with Cp1251::encode.
    if (rc == size_t(-1))
        return QByteArray();
    // dstLeft is the unused room left at the end, so the output is cut down to the bytes iconv
    // wrote.
    out.truncate(out.size() - int(dstLeft));
    return out;
}
}   // namespace

TEST(TextFiles, EveryWindows1251CharacterMatchesIconv)
{
    QString all;
    // The 224 byte values from 0x20 to 0xFF are decoded one at a time, and a replacement character
    // marks a byte with no assigned character.
    for (int b = 0x20; b < 0x100; ++b) {
        const char byte = char(b);
        const QString ch = Cp1251::decode(QByteArray(&byte, 1));
        if (ch == QString(QChar(QChar::ReplacementCharacter)))
            continue;
        all += ch;
    }
    // 224 byte values minus the single unassigned one leaves 223 characters.
    EXPECT_EQ(all.size(), 0x100 - 0x20 - 1);   // only 0x98 is unassigned
    EXPECT_EQ(Cp1251::encode(all), iconvCp1251(all));
    // Encoding and then decoding must give back exactly the characters collected.
    EXPECT_EQ(Cp1251::decode(Cp1251::encode(all)), all);
}

TEST(TextFiles, UnencodableCharacters)
{
    // U+4E2D (CJK), U+1F600 (outside the basic plane), U+00E9 (é is not in 1251).
    const QString text = QStringLiteral("Ёж ") + QChar(0x4E2D) + QString::fromUcs4(U"\U0001F600") + QChar(0xE9);
    // A character reference carries the decimal code point. The emoji is two UTF-16 units but
    // becomes the single reference 128512, which is 0x1F600.
    EXPECT_EQ(Cp1251::encode(text, Unencodable::CharacterReference), QByteArray("\xA8\xE6 &#20013;&#128512;&#233;"));
    // Replace writes one '?' per character, so the three unencodable characters, the emoji
    // included, give three question marks.
    EXPECT_EQ(Cp1251::encode(text, Unencodable::Replace), QByteArray("\xA8\xE6 ???"));
    // holds() is false as soon as any one character has no windows-1251 byte.
    EXPECT_FALSE(Cp1251::holds(text));
    EXPECT_TRUE(Cp1251::holds(QStringLiteral("Ёж № «—»")));
}

TEST(TextFiles, HtmlEscape)
{
    // Only <, >, & and the double quote are escaped, and the apostrophe passes through.
    EXPECT_EQ(htmlEscape(QStringLiteral("<b>&\"Иванов'")), QStringLiteral("&lt;b&gt;&amp;&quot;Иванов'"));
}

TEST(TextFiles, SafeFileName)
{
    struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("Физика"), QStringLiteral("Физика")},
        {QStringLiteral("Физика/Астрономия"), QStringLiteral("Физика_Астрономия")},
        {QStringLiteral("..\\..\\etc"), QStringLiteral("____etc")},
        {QStringLiteral("../x"), QStringLiteral("__x")},
        {QStringLiteral("a:b*c?d\"e<f>g|h"), QStringLiteral("a_b_c_d_e_f_g_h")},
        {QStringLiteral("tab\there\nnew"), QStringLiteral("tab_here_new")},
        {QStringLiteral("..."), QStringLiteral("_")},
        {QStringLiteral("Имя. "), QStringLiteral("Имя")},
        {QStringLiteral("con"), QStringLiteral("_con")},
        {QStringLiteral("COM1.xlsx"), QStringLiteral("_COM1.xlsx")},
        {QStringLiteral("Console"), QStringLiteral("Console")},
        {QString(), QStringLiteral("_")},
        {QStringLiteral("v1.2 (итог)"), QStringLiteral("v1.2 (итог)")},
    };
    // In the cases, each ".." becomes one '_', as do each slash, backslash and control character,
    // so "../x" becomes "__x". Trailing dots and spaces are dropped. Device names such as con and
    // COM1 get a leading '_' whatever their case and extension, while "Console" does not. An empty
    // name becomes "_".
    for (const auto& c : cases) {
        const QString got = safeFileName(c.in);
        EXPECT_EQ(got, c.out) << qPrintable(c.in);
        // Whatever the input, the result contains no separator and no "..".
        EXPECT_FALSE(
            got.contains(QLatin1Char('/')) || got.contains(QLatin1Char('\\')) || got.contains(QLatin1String("..")));
    }
}

TEST(TextFiles, WritesCrLfWindows1251AndNothingOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    // The literal "&#" is written as it stands, and the unencodable character is turned into a
    // reference right after it.
    writeCp1251Lines(path, {QStringLiteral("<td>Петров</td>"), QStringLiteral("&#") + QChar(0x4E2D)},
        Unencodable::CharacterReference);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every line ends in CRLF, the last one included.
    EXPECT_EQ(f.readAll(), QByteArray("<td>\xCF\xE5\xF2\xF0\xEE\xE2</td>\r\n&#&#20013;\r\n"));
    f.close();

    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    // The final true asks for a private file, so no read or write access may be left for group or
    // others.
    writeCp1251Lines(secret, {QStringLiteral("Пароль: X")}, Unencodable::Replace, true);
    EXPECT_EQ(QFile::permissions(secret)
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
        QFileDevice::Permissions());

    // A folder that does not exist: an error naming the file and no file.
    const QString missing = dir.filePath(QStringLiteral("nope/page.html"));
    // A missing parent folder makes the write throw, and it leaves no file behind.
    EXPECT_THROW(writeCp1251Lines(missing, {QStringLiteral("x")}), AppError);
    EXPECT_FALSE(QFile::exists(missing));
    // A target that is a folder: refused, the folder left as it was.
    QDir(dir.path()).mkdir(QStringLiteral("taken"));
    // A path that is already a folder is refused rather than replaced.
    EXPECT_THROW(writeCp1251Lines(dir.filePath(QStringLiteral("taken")), {QStringLiteral("x")}), AppError);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken"))).isDir());
    // Hidden files are counted too, so a leftover file from either failed write would show up in
    // this count.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);   // page.html, secret.txt: no leftovers
}
