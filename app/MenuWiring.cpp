// Which window each menu item opens.  Only this file knows the window classes,
// so the main window stays independent of them.
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "data/AUnitDataMC.h"
#include "ui/Desktop.h"

void wireMenu(TFormMainMC* main)
{
    main->setHandler(QStringLiteral("N146"), [] {
        if (DataMC && !DataMC->settings().siteUrl.isEmpty())
            Desktop::open(DataMC->settings().siteUrl);
    });
}
