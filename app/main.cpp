#include "Version.h"
#include "app/Application.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "data/Settings.h"

#include <QCommandLineParser>

// "--version" is answered before the application object exists: it then needs
// neither a display nor a settings file (a package installer or a script asks
// it on a machine that may have neither).
static void answerVersion(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationVersion(QString::asprintf(
        "%d.%d.%d.%d", VELMORA_VERSION_MAJOR, VELMORA_VERSION_MINOR, VELMORA_VERSION_PATCH, VELMORA_VERSION_BUILD));
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    // Qt's own options (-style, -reverse, …) are single-dash words: read as
    // one unknown name each, so their letters never spell "-v".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption version = parser.addVersionOption();
    // Known here so that its value is never taken for an option.
    parser.addOption(QCommandLineOption(QStringLiteral("config"), QString(), QStringLiteral("PATH")));
    // The options the application object takes are unknown here: not an error.
    parser.parse(args);
    if (parser.isSet(version))
        parser.showVersion();
}

int main(int argc, char** argv)
{
    answerVersion(argc, argv);
    VelmoraApplication app(argc, argv);
    TFormMainMC* main = createMainWindow(Settings::locate(app.arguments()));
    main->showMaximized();
    const int rc = app.exec();
    delete main;
    return rc;
}
