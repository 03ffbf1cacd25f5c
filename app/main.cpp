#include "app/Application.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "data/Settings.h"

int main(int argc, char** argv)
{
    VelmoraApplication app(argc, argv);
    TFormMainMC* main = createMainWindow(Settings::locate(app.arguments()));
    main->showMaximized();
    const int rc = app.exec();
    delete main;
    return rc;
}
