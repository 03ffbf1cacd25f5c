#pragma once
// The services of the main window that reach outside the database: the
// on-line help, the manual, and the check for a newer published version of
// the workstation, which hands over to the external updater program.
#include <QString>

class QWidget;

namespace UpdateCheck {

// "v5.0.0 build 22" for a program file that carries this program's version
// record; otherwise "GetFileVersionInfo failed: (code) message" with the
// system's error code and text.
QString FileVersion(const QString& FileName);
// FileVersion of the running program's own file.
QString ownVersion();
// The version published for coordinators' workstations; empty when none is.
QString publishedVersion();

// At the first show of the main window: when the published version differs
// from the program's own, offers to update.  Skipped while the database is
// not connected (the failed connection has already been reported).
void AutoRenewal(QWidget* mainWindow);
// "Обновление АРМа": starts the updater when the versions differ, otherwise
// says that no update is needed.
void N17Click(QWidget* mainWindow);
// The updater program named by the settings: an absolute path as it is; a
// bare name beside the program, else in a folder of PATH; never the current
// folder.  Empty when it is nowhere there.
QString locateUpdater(const QString& name);
// Starts the updater with the program's path and the main window's handle;
// an updater that cannot be found is an error, not silence.
void launchUpdater(QWidget* mainWindow);

// "on-Line помощь" and "Инструкция пользователю".
void onLine1Click();
void N137Click();

}   // namespace UpdateCheck
