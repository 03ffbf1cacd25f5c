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

// The characters of the text that windows-1251 cannot hold, each once, in
// the order they first appear; empty when the whole text fits.
QString outsideCp1251(const QString& text);

// The text with '<', '>', '&' and '"' written as character references, so a
// value never changes the markup it is placed in.
QString htmlEscape(const QString& text);

// A name safe as one file or folder name: path separators, "..", control
// characters (line and paragraph separators and the marks that reverse the
// shown direction included) and the characters a Windows share refuses
// (: * ? " < > |) become '_'; trailing dots and blanks (which Windows drops)
// and reserved device names (CON, NUL, COM1, ...) are defused; a long name is
// cut to kMaxNameBytes bytes of UTF-8, leaving room for a number and an
// extension; an empty result is "_".  Every name made from data or typed
// text goes through here before it becomes part of a path.
constexpr int kMaxNameBytes = 200;
QString safeFileName(const QString& name);

// Writes the lines, each ended by CR LF, in windows-1251.  The file appears
// complete or not at all: a failure leaves no half-written file (and an
// existing file untouched) and throws AppError naming the file; a target or
// folder that is a symbolic link is refused (SafeFile::checkTarget).  ownerOnly
// makes the file readable and writable by its owner alone (for files that
// hold a password).
void writeCp1251Lines(
    const QString& path, const QStringList& lines, Unencodable mode = Unencodable::Replace, bool ownerOnly = false);
// The same for bytes already encoded (a long page built line by line).
void writeFile(const QString& path, const QByteArray& bytes, bool ownerOnly = false);

}   // namespace TextFiles
