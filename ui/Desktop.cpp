/*
 * Sends each open or start request to the installed recorder, when one is set, instead of acting;
 * otherwise the desktop opens it or a detached process starts.
 */
#include "ui/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace Desktop {

static Recorder& recorder()
{
    static Recorder r;
    return r;
}

void setRecorder(Recorder r)
{
    recorder() = std::move(r);
}

void open(const QString& target)
{
    if (recorder()) {
        recorder()(Request {target, {}});
        return;
    }
    // A path that exists opens as a local file; anything else is read as a typed address.
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
    QDesktopServices::openUrl(url);   // no default application: nothing happens
}

void start(const QString& program, const QStringList& arguments)
{
    if (recorder()) {
        recorder()(Request {program, arguments});
        return;
    }
    QProcess::startDetached(program, arguments);
}

}   // namespace Desktop
