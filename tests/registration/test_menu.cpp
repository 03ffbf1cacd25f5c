// The main menu's items of registration and accounts open their windows.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "RegistrationSupport.h"
#include "WindowFixture.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"

namespace {

// Each item is triggered in turn and must leave exactly one subwindow, so a window that its close
// button failed to close would break the size check of the next item.
TEST(RegistrationMenu, ItemsOpenTheirWindowsAndCloseButtonsCloseThem)
{
    TestDb db(registrationFixture());
    WindowFixture<TFormMainMC> main([&] { return createMainWindow(db.writeConfig()); }, false);
    DialogRecorder& rec = main.dialogs();
    // The signed-in user and area are set on the shared data module before any item is triggered,
    // matching coordinator 1 of area 1 in the fixture.
    DataMC->userID = 1;
    DataMC->areaID = 1;
    const QList<std::pair<const char*, const char*>> items = {
        {"N35", "FormRegistrExpert"},
        {"N36", "FormRegistrCoord"},
        {"N18", "FormEmergencyAppend"},
        {"N19", "FormEmergencyAdd"},
        {"N23", "FormDeleteUser"},
        {"N24", "FormChangeRole"},
        {"N39", "FormChangeGenData"},
    };
    for (const auto& [item, window] : items) {
        SCOPED_TRACE(item);
        main->trigger(item);
        const QList<QMdiSubWindow*> subs = main->mdiArea()->subWindowList();
        ASSERT_EQ(subs.size(), 1);
        EXPECT_EQ(subs.first()->widget()->objectName(), window);
        subs.first()->widget()->findChild<QPushButton*>("BitBtn1")->click();
        // Lets the closed subwindow leave the MDI area's list before the emptiness check.
        QApplication::processEvents();
        EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    }
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("|").toStdString();
}

}   // namespace
