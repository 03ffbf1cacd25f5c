#include "ui/GuardedApplication.h"

#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The name only: a display name would be appended by the desktop to
    // every window caption ("... — Velmora"), and the captions are exact.
    setApplicationName(QStringLiteral("Velmora"));
    WindowPlacement::install(this);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Dialogs::showException(e);
    } catch (...) {
        Dialogs::showErrorText(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}
