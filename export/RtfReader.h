#pragma once
// A small reader of the rich text that word processors and rich-text boxes
// write: it renders the text with its character and paragraph formatting into
// a QTextDocument.  What it does not understand it skips; a damaged file shows
// what can be read from it.  It never throws, never recurses and keeps its
// group stack bounded, so it is safe on any bytes at all.
#include <QByteArray>
#include <QString>

class QTextDocument;

class RtfReader {
public:
    // Groups nested deeper than this share the state of the deepest one.
    static constexpr int MaxDepth = 256;

    // True when the bytes begin with the header a rich-text box looks for.
    static bool isRtf(const QByteArray& bytes);

    // Replaces the content of doc with what can be read from rtf.
    static void read(const QByteArray& rtf, QTextDocument* doc);

    // 8-bit text in a Windows code page: 1251 and 1252 from tables of our
    // own, 65001 as UTF-8, the others through iconv; an unknown code page
    // reads as Latin-1.  Bytes a code page does not define become U+FFFD.
    static QString decode(const QByteArray& bytes, int codePage);

    // The code page of a font character set (\fcharsetN); 0 when the font
    // uses the document's code page.
    static int codePageOfCharset(int charset);
};
