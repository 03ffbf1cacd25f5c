#include "ui/GuardedApplication.h"

#include "ui/Dialogs.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Velmora"));
    setApplicationDisplayName(QStringLiteral("Velmora"));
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
