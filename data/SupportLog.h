#pragma once
// The log the centre's support reads when a coordinator calls about what went
// wrong: program start, sign-in, each error or warning box, failed
// statements, lost and restored database links, file-server transfers and
// letters.  One line per event, with its time.
//
// What is written is chosen so that the file may be mailed to support as it
// is: never a password or hash, a pupil's or user's name, an e-mail address
// (other than the login a coordinator signs in with), a phone, a SNILS, a
// file name made from personal data, a server's error text (which quotes the
// values it refused) or a statement's bound values.  Callers pass codes,
// counts, fixed names and texts cut by safeText(); the lines never hold a
// line break.
//
// The file lives in the user's data folder (folder 0700, files 0600), named
// velmora.log; past the size bound it becomes velmora.1.log, the older ones
// move up one number and the oldest beyond the kept count goes, so the log
// never takes more than (kept + 1) times the bound.  Writing is thread-safe
// and cheap (events are rare: one open-append-close per line); a log that
// cannot be written is passed over silently and never disturbs the program.
// No widgets here.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class DbError;

namespace SupportLog {

// The log's folder: the one set by setFolder, else $VELMORA_LOG_DIR, else
// the user's application data folder.
QString folder();
// An empty folder goes back to the default.
void setFolder(const QString& folder);

// The bound of one file and how many rotated files are kept.
struct Limits {
    qint64 maxBytes = 1 << 20;
    int keptFiles = 3;
};
Limits limits();
void setLimits(const Limits& limits);

// Appends one line: time, topic ("start", "sign-in", "box", "sql", "link",
// "transfer"), text.  Line breaks in text become blanks.
void write(const QString& topic, const QString& text);

// The files of the log, oldest first (rotated ones, then velmora.log).
QStringList files();
// The log as one text, oldest first, the last maxBytes of it at most (the
// cut falls on a line's start).
QString read(qint64 maxBytes = 4 << 20);

// The part of a message that may be logged: the leading words up to the
// first word that could carry a value.  A word carries a value when it holds
// anything but letters (with inner hyphens) and closing punctuation -- a
// quote mark of any kind, a digit, '@', ':', a path separator, an
// underscore, a bracket -- or is written in another script than the first
// word (a Latin login or file name inside Russian text), or, after the first
// word, starts with a capital letter (a name: surnames, first names and
// place names are capitalised, and an abbreviation may be an all-capital
// name as typed).  A line break ends the text too.  At most 12 words; "…"
// marks a cut.  So "Пользователь с логином ivanov@mail.ru не найден" gives
// "Пользователь с логином …" and "Не найден участник Петров" gives "Не
// найден участник …"; two capitalised words at the start may be a name and
// its first name, so "Участник Петров уже записан" gives "…".  A text of
// fixed words only comes through whole.  A name typed in small letters
// inside a sentence of the same script is the one value the rule cannot
// tell from a word.
QString safeText(const QString& message);

// A name fit for the log (a statement's or query's name from the program's
// own code): letters, digits and underscores only, else empty.
QString codeName(const QString& name);

// A statement the server (or a lost link) refused: the log gets its name
// and the server's error number -- never the server's text or the bound
// values.  A failure already reported in the same action is not logged
// again.  The thread remembers the name for failedStatement().
void statementFailed(const DbError& e, const QString& statement);
// The name of the statement whose failure e is, when e is the last failure
// this thread logged (its box follows it); empty otherwise.
QString failedStatement(const DbError& e);

}   // namespace SupportLog
