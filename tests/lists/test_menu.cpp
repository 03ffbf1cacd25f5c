// Every window of these suites opens from its menu item, each click a new window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "DialogRecorder.h"
#include "ListsSupport.h"
#include "WindowFixture.h"
#include "account/UpdateCheck.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"

namespace {

// Opens the main window against a fixture, triggers each menu item once and then the first again,
// and checks that every trigger added a new sub-window in order and that no box appeared.
TEST(ListsMenuTest, EachItemOpensItsWindow)
{
    // The program is up to date: no update offer when the main window shows.
    TestDb db(listsFixture()
        + QString(";\nINSERT INTO tkz_updatearm (roleID, Version) VALUES (3, '%1')").arg(UpdateCheck::ownVersion()));
    WindowFixture<TFormMainMC> main([&] { return createMainWindow(db.writeConfig()); }, false);
    DialogRecorder& rec = main.dialogs();
    // Set on the data module after the main window is made and before any item is triggered.
    DataMC->userID = 1;
    DataMC->areaID = 1;
    // Menu action names paired with the object name of the window each one opens.
    const QList<QPair<QString, QString>> items = {
        {"N25", "FormParticipantNoApp"},
        {"N26", "FormParticipantApp"},
        {"N27", "FormParticipantSchool"},
        {"N16", "FormListPartRegion"},
        {"N40", "FormListSchoolAdmin"},
        {"N42", "FormStudentSize"},
        {"N113", "FormSizeDetail"},
        {"N11", "FormSizeUsersClass"},
        {"N115", "FormSchoolNotBoss"},
        {"N116", "FormSchoolNotUser"},
        {"N164", "FormSchoolNotSubject"},
        {"N29", "FormSchoolNotPart"},
    };
    for (const auto& item : items)
        main->trigger(item.first);
    // Triggering N25 again must add a second window rather than bring the first one back, which
    // the count below checks.
    main->trigger("N25");
    const QList<QMdiSubWindow*> subs = main->mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), items.size() + 1);
    // Sub-windows are compared in trigger order, each against its item's expected object name.
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(subs.at(i)->widget()->objectName(), items.at(i).second);
    EXPECT_EQ(subs.last()->widget()->objectName(), "FormParticipantNoApp");
    // No box may appear while all thirteen windows open; any recorded texts are printed on
    // failure.
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("|").toStdString();
}

}   // namespace
