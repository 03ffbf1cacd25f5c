#pragma once
// windows-1251, the code page of the coordinators' desktops: the text files
// and HTML pages written for people, the mail's letters, and the Cyrillic of
// rich text.  One table of our own both ways (Qt 6 has no codec for it);
// every byte maps, the one unassigned byte (0x98) reads as U+FFFD.  Here, in
// the lowest folder, because both net/ (mail) and data/ (files, rich text)
// use it, and data/ may include net/ but not the reverse.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace Cp1251 {

// What becomes of a character that windows-1251 cannot hold.
enum class Unencodable {
    CharacterReference,   // "&#NNNN;" with the decimal code point (for HTML)
    Replace,   // '?'
};

// The windows-1251 bytes of the text.
QByteArray encode(const QString& text, Unencodable mode = Unencodable::Replace);
// The same bytes appended to out: a long page is written as it is built,
// without a buffer per line.
void encodeInto(QByteArray& out, QStringView text, Unencodable mode = Unencodable::Replace);
// Whether every character of the text has a byte in windows-1251.
bool holds(const QString& text);
// The text of windows-1251 bytes.
QString decode(const QByteArray& bytes);

}   // namespace Cp1251
