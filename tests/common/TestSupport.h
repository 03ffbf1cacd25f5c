#pragma once
// Small pieces the suites share: readable QString values in failure
// messages, today's date as the program writes it, running an action as the
// menu runs it, a port nobody listens on, and the settings file of the
// workstation.
#include <QString>
#include <functional>
#include <ostream>

struct Settings;

// GoogleTest prints a QString in a failure message as its text.
void PrintTo(const QString& s, std::ostream* os);

// Today in the locale's short format, as dates appear in file names and titles.
QString today();

// Runs fn as a menu item does: from the event loop, so that what it throws
// reaches the application's general error handler.  Afterwards the loop
// runs once more, as it does before the user's next action.
void runAsMenuAction(const std::function<void()>& fn);

// A loopback port that nothing listens on: taken from the system, then freed.
int freeLoopbackPort();

// Writes the settings the program reads at start (profiles, TLS, output
// folder) to an INI file.
void writeSettingsFile(const Settings& s, const QString& path);
