/*
 * Builds the application on GuardedApplication and picks Russian formats when the system locale is
 * C or POSIX.
 */
#include "app/Application.h"

#include <QLocale>

VelmoraApplication::VelmoraApplication(int& argc, char** argv) : GuardedApplication(argc, argv)
{
    applyLocale();
}

void VelmoraApplication::applyLocale()
{
    const QLocale sys = QLocale::system();
    if (sys.language() == QLocale::C || sys.name() == QLatin1String("C") || sys.name() == QLatin1String("POSIX"))
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}
