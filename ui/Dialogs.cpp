#include "ui/Dialogs.h"

#include <QApplication>

#include "data/Errors.h"

namespace Dialogs {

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

QMessageBox::StandardButton show(Kind kind, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons buttons, QWidget* parent)
{
    if (current())
        return current()(Record{kind, title, text, buttons});
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case Kind::Error: icon = QMessageBox::Critical; break;
    case Kind::Information: icon = QMessageBox::Information; break;
    case Kind::Warning: icon = QMessageBox::Warning; break;
    case Kind::Confirm: icon = QMessageBox::Question; break;
    }
    QMessageBox box(icon, title, text, buttons, parent ? parent : QApplication::activeWindow());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void error(const QString& text, QWidget* parent)
{
    show(Kind::Error, QStringLiteral("Error"), text, QMessageBox::Ok, parent);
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
    showErrorText(errorText(e), parent);
}

}  // namespace Dialogs
