#pragma once
// An application object whose notify() is the general error handler: an
// exception that escapes an event handler becomes an error box titled with
// the program's name, and the program goes on.  It also keeps every window
// inside the visible desktop as it is shown (ui/WindowPlacement).
#include <QApplication>

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
