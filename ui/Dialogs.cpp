/*
 * Shows the program's message boxes, file choosers and colour chooser. Each of them is first
 * offered to a recorder kept in a function-local static, so an installed recorder answers in place
 * of the user. Error and warning boxes are written to the support log by logBox before they
 * appear. The two exception paths call logBox and present separately, so the log gets the cause
 * while the box gets the full text. With no parent given, a real dialog uses the active window.
 */
#include "ui/Dialogs.h"

#include <QColorDialog>

#include <QApplication>
#include <QFileDialog>

#include "data/Errors.h"
#include "data/SupportLog.h"

namespace Dialogs {

namespace {

// Error and warning boxes go to the support log, by kind, caption and the
// fixed leading words of the text only (SupportLog::safeText: the words
// before the first that could carry a name, an address, a number or a
// path).  A database error is named by the server's error number and the
// statement's name, never by the server's text, which quotes the values it
// refused ("Duplicate entry '...'").
void logBox(Kind kind, const QString& title, const QString& text, const std::exception* cause = nullptr)
{
    // Information and confirmation boxes are never logged.
    if (kind != Kind::Error && kind != Kind::Warning)
        return;
    // The line reads like: Error "title": leading words [database error N in statement].
    QString line = (kind == Kind::Error ? QStringLiteral("Error") : QStringLiteral("Warning")) + QStringLiteral(" \"")
        + SupportLog::safeText(title) + QStringLiteral("\"");
    // A null cause or a non-database exception gives null here, so the bracketed part is left out.
    const auto* db = dynamic_cast<const DbError*>(cause);
    if (!text.isEmpty())
        line += QStringLiteral(": ") + SupportLog::safeText(text);
    if (db) {
        line += QStringLiteral(" [database error %1").arg(db->nativeCode());
        const QString statement = SupportLog::failedStatement(*db);
        if (!statement.isEmpty())
            line += QStringLiteral(" in ") + statement;
        line += QLatin1Char(']');
    }
    SupportLog::write(QStringLiteral("box"), line);
}

}   // namespace

// Built on first use and shared by every call, so installing or clearing a recorder affects all
// later boxes.
static Recorder& current()
{
    static Recorder r;
    return r;
}

Recorder recorder()
{
    return current();
}

void setRecorder(Recorder r)
{
    current() = std::move(r);
}

static QMessageBox::StandardButton present(
    Kind kind, const QString& title, const QString& text, QMessageBox::StandardButtons buttons, QWidget* parent)
{
    // An installed recorder answers instead of a box; the button it returns is passed back as if
    // pressed.
    if (current())
        return current()(Record {kind, title, text, buttons});
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case Kind::Error: icon = QMessageBox::Critical; break;
    case Kind::Information: icon = QMessageBox::Information; break;
    case Kind::Warning: icon = QMessageBox::Warning; break;
    case Kind::Confirm: icon = QMessageBox::Question; break;
    }
    // The box is modal; exec() returns the standard button pressed.
    QMessageBox box(icon, title, text, buttons, parent ? parent : QApplication::activeWindow());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton show(
    Kind kind, const QString& title, const QString& text, QMessageBox::StandardButtons buttons, QWidget* parent)
{
    // Logging happens before the recorder check, so it takes place whether a recorder or a real
    // box answers.
    logBox(kind, title, text);
    return present(kind, title, text, buttons, parent);
}

void error(const QString& text, QWidget* parent)
{
    show(Kind::Error, QStringLiteral("Error"), text, QMessageBox::Ok, parent);
}

void errorWithCause(const QString& text, const QString& cause, QWidget* parent)
{
    error(cause.isEmpty() ? text : text + QStringLiteral("\n\r") + cause, parent);
}

void errorWithCause(const QString& text, const std::exception& cause, QWidget* parent)
{
    // The box shows the exception's words, while logBox gets only the fixed text plus the
    // exception, so a database error is logged by number and statement.
    const QString cited = errorText(cause);
    const QString whole = cited.isEmpty() ? text : text + QStringLiteral("\n\r") + cited;
    logBox(Kind::Error, QStringLiteral("Error"), text, &cause);
    present(Kind::Error, QStringLiteral("Error"), whole, QMessageBox::Ok, parent);
}

void information(const QString& text, QWidget* parent)
{
    show(Kind::Information, QStringLiteral("Information"), text, QMessageBox::Ok, parent);
}

void warning(const QString& text, QWidget* parent)
{
    show(Kind::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, parent);
}

bool confirmYesNo(const QString& text, QWidget* parent)
{
    // Any answer but Yes, including another button from a recorder, gives false.
    return show(Kind::Confirm, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No, parent)
        == QMessageBox::Yes;
}

bool confirmYesCancel(const QString& text, QWidget* parent)
{
    return show(Kind::Confirm, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::Cancel, parent)
        == QMessageBox::Yes;
}

void showErrorText(const QString& text, QWidget* parent)
{
    show(Kind::Error, QStringLiteral("Velmora"), text, QMessageBox::Ok, parent);
}

void showException(const std::exception& e, QWidget* parent)
{
    // One lost database link is one box for the action that met it, however
    // many of its statements fail after the first.
    if (!worthShowing(e))
        return;
    const QString title = QStringLiteral("Velmora");
    // A database error's text is the server's: only its number is logged.
    logBox(Kind::Error, title, dynamic_cast<const DbError*>(&e) ? QString() : errorText(e), &e);
    present(Kind::Error, title, errorText(e), QMessageBox::Ok, parent);
}

static FileRecorder& currentFiles()
{
    static FileRecorder r;
    return r;
}

void setFileRecorder(FileRecorder r)
{
    currentFiles() = std::move(r);
}

FileRecorder fileRecorder()
{
    return currentFiles();
}

static QStringList choose(const FileRequest& req, QWidget* parent)
{
    // A file recorder returns the chosen paths directly; an empty list stands for Cancel.
    if (currentFiles())
        return currentFiles()(req);
    QWidget* p = parent ? parent : QApplication::activeWindow();
    switch (req.kind) {
    case FileKind::OpenFile: {
        const QString f = QFileDialog::getOpenFileName(p, req.title, req.directory, req.filter);
        // A single-file chooser returns an empty string on Cancel, which becomes an empty list, so
        // every kind cancels the same way.
        return f.isEmpty() ? QStringList() : QStringList {f};
    }
    case FileKind::OpenFiles: return QFileDialog::getOpenFileNames(p, req.title, req.directory, req.filter);
    case FileKind::SaveFile: {
        const QString f = QFileDialog::getSaveFileName(p, req.title, req.directory, req.filter);
        return f.isEmpty() ? QStringList() : QStringList {f};
    }
    case FileKind::Folder: {
        const QString f = QFileDialog::getExistingDirectory(p, req.title, req.directory);
        return f.isEmpty() ? QStringList() : QStringList {f};
    }
    }
    // Reached only for a kind outside the four enum values.
    return {};
}

QString openFile(const QString& title, const QString& filter, QWidget* parent, const QString& directory)
{
    // value(0) yields an empty string for an empty list, so Cancel returns empty.
    return choose({FileKind::OpenFile, title, directory, filter}, parent).value(0);
}

QStringList openFiles(const QString& title, const QString& filter, QWidget* parent, const QString& directory)
{
    return choose({FileKind::OpenFiles, title, directory, filter}, parent);
}

QString saveFile(const QString& title, const QString& suggested, const QString& filter, QWidget* parent)
{
    // The suggested file travels in the directory field, which the save chooser takes as its start
    // path.
    return choose({FileKind::SaveFile, title, suggested, filter}, parent).value(0);
}

QString chooseFolder(const QString& title, QWidget* parent, const QString& directory)
{
    return choose({FileKind::Folder, title, directory, QString()}, parent).value(0);
}

static ColorRecorder& currentColors()
{
    static ColorRecorder r;
    return r;
}

void setColorRecorder(ColorRecorder r)
{
    currentColors() = std::move(r);
}

ColorRecorder colorRecorder()
{
    return currentColors();
}

QColor chooseColor(const QColor& initial, QWidget* parent)
{
    // A recorder returns an invalid colour for Cancel, the same as getColor.
    if (currentColors())
        return currentColors()(initial);
    return QColorDialog::getColor(initial, parent ? parent : QApplication::activeWindow());
}

}   // namespace Dialogs
