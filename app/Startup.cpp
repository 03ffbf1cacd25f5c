#include "app/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include "Version.h"

#include "account/UnitConnectionSettings.h"
#include "app/UnitMainMC.h"
#include "data/AUnitDataMC.h"
#include "data/Errors.h"
#include "data/SupportLog.h"
#include "forms/Guard.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"

QString exposedSettingsText(const QString& path)
{
    return QStringLiteral("Файл настроек «%1» доступен другим пользователям этого компьютера, "
                          "а в нём хранится пароль базы данных.\n\r"
                          "Закройте к нему доступ всем, кроме себя: chmod 600 \"%1\"")
        .arg(QDir::toNativeSeparators(path));
}

// The first line of a run in the support log: what runs where, without any
// path (a home folder carries the user's name).
static void logStart()
{
    SupportLog::write(QStringLiteral("start"),
        QStringLiteral("Velmora %1.%2.%3.%4, Qt %5, %6 (%7 %8, %9), process %10")
            .arg(VELMORA_VERSION_MAJOR)
            .arg(VELMORA_VERSION_MINOR)
            .arg(VELMORA_VERSION_PATCH)
            .arg(VELMORA_VERSION_BUILD)
            .arg(QString::fromLatin1(qVersion()), QSysInfo::prettyProductName(), QSysInfo::kernelType(),
                QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture())
            .arg(QCoreApplication::applicationPid()));
}

TFormMainMC* createMainWindow(const QString& configPath)
{
    logStart();
    Settings settings;
    bool settingsOk = true;
    try {
        settings = Settings::load(configPath);
    } catch (const std::exception& e) {
        settingsOk = false;
        Dialogs::showException(e);
        // No file at all, as on a new workstation: the settings window makes
        // one, and the program goes on with it.
        if (!QFileInfo::exists(configPath) && !QFileInfo(configPath).isSymLink()) {
            bool saved = false;
            Guard::run(nullptr, [&] { saved = TFormConnectionSettings::edit(configPath, nullptr); });
            if (saved) {
                try {
                    settings = Settings::load(configPath);
                    settingsOk = true;
                } catch (const std::exception& again) {
                    Dialogs::showException(again);
                }
            }
        }
    }
    // The file holds the database password, as a private key holds its
    // secret: said once at start, the program goes on.
    if (settingsOk && Settings::openToOthers(settings.path))
        Dialogs::warning(exposedSettingsText(settings.path));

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
