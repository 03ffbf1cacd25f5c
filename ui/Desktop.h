#pragma once
// The operating system's "open" action on an address, a document, a folder or
// a program.  What cannot be opened is passed over silently.  Tests install a
// recorder and see every request instead of the desktop.
#include <QString>
#include <QStringList>
#include <functional>

namespace Desktop {

struct Request {
    QString target;   // address, file or program
    QStringList arguments;   // for programs
};

using Recorder = std::function<void(const Request&)>;
void setRecorder(Recorder r);

// Address or file, by the desktop's default application.
void open(const QString& target);
// Starts a program with arguments, detached.
void start(const QString& program, const QStringList& arguments);

}   // namespace Desktop
