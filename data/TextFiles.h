#pragma once
// Text files for people (HTML pages, record files, protocols) are written in
// windows-1251 with CR LF, as the coordinators' desktops read them; and names
// that come from data or typed text are made safe before they become file
// names.  No widgets here.  The code page itself is net/Cp1251.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "net/Cp1251.h"

namespace TextFiles {

using Cp1251::Unencodable;

// The text with '<', '>', '&' and '"' written as character references, so a
// value never changes the markup it is placed in.
QString htmlEscape(const QString& text);

// A name safe as one file or folder name: path separators, "..", control
// characters and the characters a Windows share refuses (: * ? " < > |)
// become '_'; trailing dots and blanks (which Windows drops) and reserved
// device names (CON, NUL, COM1, ...) are defused; an empty result is "_".
QString safeFileName(const QString& name);

// Writes the lines, each ended by CR LF, in windows-1251.  The file appears
// complete or not at all: a failure leaves no half-written file (and an
// existing file untouched) and throws AppError naming the file.  ownerOnly
// makes the file readable and writable by its owner alone (for files that
// hold a password).
void writeCp1251Lines(
    const QString& path, const QStringList& lines, Unencodable mode = Unencodable::Replace, bool ownerOnly = false);
// The same for bytes already encoded (a long page built line by line).
void writeFile(const QString& path, const QByteArray& bytes, bool ownerOnly = false);

}   // namespace TextFiles
