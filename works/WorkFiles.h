#pragma once
// Local files of the works windows: names made from olympiad and pupil names,
// and the protocol text in the code page the coordinators' desktops read.
// (Kept here until the shared text-file helpers reach this branch.)
#include <QString>
#include <QStringList>

namespace Works {

// The name with everything a file name cannot hold replaced by "_": path
// separators, "..", control characters and the characters a Windows share
// refuses; blanks and dots at the ends dropped.  Never empty, never "." or
// "..": an unusable name becomes "_".
QString safeFileName(const QString& name);

// Writes the lines as windows-1251 text with CR LF line ends (a character
// that code page lacks becomes "?").  Throws AppError when the file cannot
// be written; an earlier file of that name is replaced only on success.
void writeWindows1251Lines(const QString& path, const QStringList& lines);

// The text in windows-1251 (for the writer above and its tests).
QByteArray toWindows1251(const QString& text);

}  // namespace Works
