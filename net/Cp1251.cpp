/*
 * Converts between UTF-16 text and windows-1251 bytes using one 128-entry table for the upper
 * half. Decoding indexes that table directly. Encoding goes through byteOf, which handles ASCII
 * and the contiguous Cyrillic run by arithmetic and falls back to a reverse hash built once from
 * the same table. encode is a thin wrapper over encodeInto, which appends to an existing buffer,
 * and holds asks byteOf the same question without producing bytes.
 */
#include "net/Cp1251.h"

#include <QHash>
#include <cstring>

namespace Cp1251 {

namespace {

// Unicode of the bytes 0x80..0xFF; 0 marks the byte windows-1251 leaves unassigned.
// clang-format off
constexpr char16_t kHigh[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F
};
// clang-format on

const QHash<char16_t, char>& reverseTable()
{
    // Built on the first call and then shared; the zero entry is skipped, so no character maps
    // back to the unassigned byte.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            if (kHigh[i] != 0)
                t.insert(kHigh[i], char(0x80 + i));
        return t;
    }();
    return table;
}

// The byte of a UTF-16 unit; *found says whether the code page has one.
char byteOf(char16_t c, bool* found)
{
    *found = true;
    // ASCII maps to itself; for example 'A' (0x41) becomes byte 0x41.
    if (c < 0x80)
        return char(c);
    // Cyrillic letters are the common case: they sit in one run.
    if (c >= 0x0410 && c <= 0x044F)
        return char(0xC0 + (c - 0x0410));
    // Only characters outside ASCII and the letter run reach the hash lookup.
    const auto& table = reverseTable();
    const auto it = table.constFind(c);
    *found = it != table.constEnd();
    // The 0 returned on a miss means nothing by itself; callers must read *found.
    return *found ? it.value() : 0;
}

}   // namespace

QByteArray encode(const QString& text, Unencodable mode)
{
    QByteArray out;
    encodeInto(out, text, mode);
    return out;
}

void encodeInto(QByteArray& out, QStringView text, Unencodable mode)
{
    // One byte per unit is the rule: the room is made once and written
    // through a pointer; a character reference grows it as it goes.
    qsizetype at = out.size();
    // Appending "Да" to a 10-byte buffer first resizes it to 12, and each unit then writes one
    // byte at the cursor.
    out.resize(at + text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bool found = false;
        const char b = byteOf(c, &found);
        if (found) {
            out.data()[at++] = b;
            continue;
        }
        char32_t codePoint = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            ++i;
        }
        // A pair such as U+1F600 becomes "&#128512;" (9 bytes) and uses up both units; an unpaired
        // unit is shown by its own value.
        const QByteArray shown = mode == Unencodable::CharacterReference
            ? "&#" + QByteArray::number(uint(codePoint)) + ';'
            : QByteArray("?");
        // Regrows to hold the reference plus one byte for each unit still to come, so the fast
        // path keeps writing without a bounds check.
        out.resize(at + shown.size() + (text.size() - i - 1));
        memcpy(out.data() + at, shown.constData(), size_t(shown.size()));
        at += shown.size();
    }
    // Trims to what was written; this only differs from the earlier size once a '?' or reference
    // has replaced a surrogate pair.
    out.resize(at);
}

bool holds(const QString& text)
{
    bool found = true;
    // Stops at the first unit without a byte, and an empty text yields true. A surrogate pair
    // always yields false here, even though encodeInto can still write it as a reference.
    for (auto it = text.cbegin(); found && it != text.cend(); ++it)
        byteOf(it->unicode(), &found);
    return found;
}

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    // Each byte becomes exactly one QChar, so the output length equals the byte count, and a zero
    // table entry reads as U+FFFD.
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        if (u < 0x80)
            out.append(QChar(u));
        else
            out.append(kHigh[u - 0x80] ? QChar(kHigh[u - 0x80]) : QChar(QChar::ReplacementCharacter));
    }
    return out;
}

}   // namespace Cp1251
