#include "app/Startup.h"

#include "app/UnitMainMC.h"
#include "data/AUnitDataMC.h"
#include "data/Errors.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"

TFormMainMC* createMainWindow(const QString& configPath)
{
    Settings settings;
    bool settingsOk = true;
    try {
        settings = Settings::load(configPath);
    } catch (const std::exception& e) {
        settingsOk = false;
        Dialogs::showException(e);
    }

    auto* main = new TFormMainMC;
    DataMC = new TDataMC(settings, main);
    main->attachDataModule(DataMC);
    wireMenu(main);
    if (settingsOk) {
        try {
            DataMC->DataModuleCreate();
        } catch (const std::exception& e) {
            Dialogs::showException(e);
            main->connectionFailedAtStart();
        }
    }
    return main;
}
