#include "data/TextFiles.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include "data/Errors.h"
#include "data/SafeFile.h"

namespace TextFiles {

namespace {

// Unicode of the bytes 0x80..0xFF; 0 marks the byte windows-1251 leaves unassigned.
constexpr char16_t kHigh[128] = {
    0x0402,
    0x0403,
    0x201A,
    0x0453,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x20AC,
    0x2030,
    0x0409,
    0x2039,
    0x040A,
    0x040C,
    0x040B,
    0x040F,
    0x0452,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x0000,
    0x2122,
    0x0459,
    0x203A,
    0x045A,
    0x045C,
    0x045B,
    0x045F,
    0x00A0,
    0x040E,
    0x045E,
    0x0408,
    0x00A4,
    0x0490,
    0x00A6,
    0x00A7,
    0x0401,
    0x00A9,
    0x0404,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x0407,
    0x00B0,
    0x00B1,
    0x0406,
    0x0456,
    0x0491,
    0x00B5,
    0x00B6,
    0x00B7,
    0x0451,
    0x2116,
    0x0454,
    0x00BB,
    0x0458,
    0x0405,
    0x0455,
    0x0457,
    0x0410,
    0x0411,
    0x0412,
    0x0413,
    0x0414,
    0x0415,
    0x0416,
    0x0417,
    0x0418,
    0x0419,
    0x041A,
    0x041B,
    0x041C,
    0x041D,
    0x041E,
    0x041F,
    0x0420,
    0x0421,
    0x0422,
    0x0423,
    0x0424,
    0x0425,
    0x0426,
    0x0427,
    0x0428,
    0x0429,
    0x042A,
    0x042B,
    0x042C,
    0x042D,
    0x042E,
    0x042F,
    0x0430,
    0x0431,
    0x0432,
    0x0433,
    0x0434,
    0x0435,
    0x0436,
    0x0437,
    0x0438,
    0x0439,
    0x043A,
    0x043B,
    0x043C,
    0x043D,
    0x043E,
    0x043F,
    0x0440,
    0x0441,
    0x0442,
    0x0443,
    0x0444,
    0x0445,
    0x0446,
    0x0447,
    0x0448,
    0x0449,
    0x044A,
    0x044B,
    0x044C,
    0x044D,
    0x044E,
    0x044F,
};

const QHash<char16_t, char>& reverseTable()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            if (kHigh[i] != 0)
                t.insert(kHigh[i], char(0x80 + i));
        return t;
    }();
    return table;
}

}   // namespace

QByteArray toCp1251(const QString& text, Unencodable mode)
{
    QByteArray out;
    out.reserve(text.size());
    const auto& table = reverseTable();
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        const char16_t c = it->unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        // Cyrillic letters are the common case: they sit in one run.
        if (c >= 0x0410 && c <= 0x044F) {
            out.append(char(0xC0 + (c - 0x0410)));
            continue;
        }
        const auto found = table.constFind(c);
        if (found != table.constEnd()) {
            out.append(found.value());
            continue;
        }
        char32_t codePoint = c;
        if (QChar::isHighSurrogate(c) && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(c, (it + 1)->unicode());
            ++it;
        }
        if (mode == Unencodable::CharacterReference)
            out.append("&#").append(QByteArray::number(uint(codePoint))).append(';');
        else
            out.append('?');
    }
    return out;
}

QString fromCp1251(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        if (u < 0x80)
            out.append(QChar(u));
        else
            out.append(kHigh[u - 0x80] ? QChar(kHigh[u - 0x80]) : QChar(QChar::ReplacementCharacter));
    }
    return out;
}

QString outsideCp1251(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the basic plane is one pair of UTF-16 units.
        const qsizetype n =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString c = text.mid(i, n);
        i += n - 1;
        if (c != QLatin1String("?") && toCp1251(c, Unencodable::Replace) == "?" && !out.contains(c))
            out += c;
    }
    return out;
}

QString htmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// What is replaced even though a file system would take it: characters that
// change how a name is shown or read rather than adding to it.
bool invisible(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:   // C0, DEL and C1
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: break;
    }
    const char16_t u = c.unicode();
    // The embeddings, overrides and isolates of the bidirectional text
    // algorithm: "fdp.exe" shown as "exe.pdf".
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// The longest start of the name within the byte budget, never cutting a
// surrogate pair.
QString cutToBytes(const QString& name, int maxBytes)
{
    if (name.toUtf8().size() <= maxBytes)
        return name;
    QString out;
    int bytes = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const qsizetype n = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString c = name.mid(i, n);
        const int b = int(c.toUtf8().size());
        if (bytes + b > maxBytes)
            break;
        out += c;
        bytes += b;
        i += n - 1;
    }
    return out;
}

}   // namespace

QString safeFileName(const QString& name)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (invisible(c) || refused.contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    // ".." anywhere would climb out when joined; a lone run of dots too.
    while (out.contains(QLatin1String("..")))
        out.replace(QLatin1String(".."), QLatin1String("_"));
    out = cutToBytes(out, kMaxNameBytes);
    // Windows drops trailing dots and blanks, so two names could meet.
    while (!out.isEmpty() && (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' '))))
        out.chop(1);
    const QString stem = out.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList reserved = {
        QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
    const bool device = reserved.contains(stem)
        || (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
            && stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9'));
    if (device)
        out.prepend(QLatin1Char('_'));
    if (out.isEmpty())
        out = QStringLiteral("_");
    return out;
}

void writeCp1251Lines(const QString& path, const QStringList& lines, Unencodable mode, bool ownerOnly)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toCp1251(line, mode);
        bytes += "\r\n";
    }
    writeFile(path, bytes, ownerOnly);
}

void writeFile(const QString& path, const QByteArray& bytes, bool ownerOnly)
{
    SafeFile::checkTarget(path);
    // Written beside the target and renamed over it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(path, file.errorString()));
    if (ownerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        throw AppError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(path, why));
    }
    if (!file.commit())
        throw AppError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(path, file.errorString()));
}

}   // namespace TextFiles
