#pragma once
// Small pieces the suites share: readable QString values in failure
// messages, today's date as the program writes it, running an action as the
// menu runs it, a port nobody listens on, and the settings file of the
// workstation.
#include <QString>
#include <functional>
#include <ostream>

class QMenuBar;
struct Settings;

// GoogleTest prints a QString in a failure message as its text.
void PrintTo(const QString& s, std::ostream* os);

// Today in the locale's short format, as dates appear in file names and titles.
QString today();

// Runs fn as a menu item does: from the event loop, so that what it throws
// reaches the application's general error handler.  Afterwards the loop
// runs once more, as it does before the user's next action.
void runAsMenuAction(const std::function<void()>& fn);

// Chooses the item of that objectName from the menu bar as the user does:
// the item and every menu above it must be enabled (else the test fails and
// nothing is triggered).  Returns whether it was triggered.
bool chooseFromMenu(QMenuBar* bar, const QString& item);

// A loopback port free at the moment of asking (taken from the system, then
// freed): for a server about to bind it, which must cope with losing it.
int freeLoopbackPort();

// A loopback port where a connection is refused: held bound, never
// listening, for the life of the test program, so nothing else takes it.
int closedPort();

// Runs the event loop until done() holds or timeoutMs passes; whether it held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000);

// Writes the settings the program reads at start (profiles, TLS, output
// folder) to an INI file.
void writeSettingsFile(const Settings& s, const QString& path);
