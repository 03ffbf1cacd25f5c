#pragma once
// Every message box of the program goes through here, so the titles are the
// toolkit's standard English ones and tests can capture and answer each box.
#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class QWidget;

namespace Dialogs {

enum class Kind { Error, Information, Warning, Confirm };

struct Record {
    Kind kind;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// A recorder sees each box instead of the user and returns the button pressed.
using Recorder = std::function<QMessageBox::StandardButton(const Record&)>;
void setRecorder(Recorder recorder);   // an empty one restores real boxes
Recorder recorder();   // the one in place (empty: real boxes)

QMessageBox::StandardButton show(Kind kind, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QWidget* parent = nullptr);

void error(const QString& text, QWidget* parent = nullptr);
// The error box of a window's own fixed text with what caused it (the
// server's or the file system's words) on the lines below, so the fixed text
// never hides why; an empty cause leaves the fixed text alone.
void errorWithCause(const QString& text, const QString& cause, QWidget* parent = nullptr);
void errorWithCause(const QString& text, const std::exception& cause, QWidget* parent = nullptr);
void information(const QString& text, QWidget* parent = nullptr);
void warning(const QString& text, QWidget* parent = nullptr);
bool confirmYesNo(const QString& text, QWidget* parent = nullptr);
// Yes/Cancel: true for Yes.
bool confirmYesCancel(const QString& text, QWidget* parent = nullptr);

// The general error handler's box: the error's text, titled with the program's name.
void showException(const std::exception& e, QWidget* parent = nullptr);
void showErrorText(const QString& text, QWidget* parent = nullptr);

// ---- file choosers, recordable like the boxes

enum class FileKind { OpenFile, OpenFiles, SaveFile, Folder };

struct FileRequest {
    FileKind kind;
    QString title;
    QString directory;   // start folder, or the suggested file for SaveFile
    QString filter;   // "Книги Excel (*.xlsx)"; empty for folders
};

// A file recorder answers instead of the user: the chosen paths, none for Cancel.
using FileRecorder = std::function<QStringList(const FileRequest&)>;
void setFileRecorder(FileRecorder recorder);   // an empty one restores real choosers
FileRecorder fileRecorder();

// Each returns what was chosen; empty when the user cancelled.
QString openFile(
    const QString& title, const QString& filter, QWidget* parent = nullptr, const QString& directory = QString());
QStringList openFiles(
    const QString& title, const QString& filter, QWidget* parent = nullptr, const QString& directory = QString());
QString saveFile(const QString& title, const QString& suggested, const QString& filter, QWidget* parent = nullptr);
QString chooseFolder(const QString& title, QWidget* parent = nullptr, const QString& directory = QString());

// ---- the colour chooser, recordable the same way

// Answers instead of the user: the chosen colour, an invalid one for Cancel.
using ColorRecorder = std::function<QColor(const QColor& initial)>;
void setColorRecorder(ColorRecorder recorder);   // an empty one restores the real chooser
ColorRecorder colorRecorder();
// The chosen colour; invalid when the user cancelled.
QColor chooseColor(const QColor& initial, QWidget* parent = nullptr);

}   // namespace Dialogs
