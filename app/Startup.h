#pragma once
// The start of the program after the application object exists: the main
// window first, then the data module, which connects with profile 0.  A
// failure on the way is shown by the general error handler's box and the
// program goes on with the menu limited.  Without a settings file the
// connection settings window follows that box; what it saves is used at once.
#include <QString>
#include <QStringList>

class TFormMainMC;

// Creates the main window and the data module and wires the menu.  Does not
// show the window.
TFormMainMC* createMainWindow(const QString& configPath);

// The warning at start when the settings file is open to other users of the
// machine: names the file and the command that closes it.
QString exposedSettingsText(const QString& path);

// Connects each menu item to what it opens.
void wireMenu(TFormMainMC* main);
