// The participant items of the main menu open their windows: four MDI
// children and the success dynamics as a plain window of its own, which goes
// when another coordinator signs in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "ChoicesSupport.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "account/UpdateCheck.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "data/AUnitDataMC.h"
#include "participants/UnitMentors.h"
#include "participants/UnitPrizeWinner01.h"
#include "participants/UnitSetEduUser.h"
#include "participants/UnitSetEventUser.h"
#include "participants/UnitStatistic7M.h"

TEST(Wiring, TheParticipantItemsOpenTheirWindows)
{
    // The program is up to date: no update offer when the main window shows.
    TestDb db(participantsFixture()
        + QString(";\nINSERT INTO tkz_updatearm (roleID, Version) VALUES (3, '%1')").arg(UpdateCheck::ownVersion()));
    WindowFixture<TFormMainMC> main([&] { return createMainWindow(db.writeConfig()); });
    ASSERT_NE(DataMC, nullptr);
    db.signIn(1, 1);

    struct Case {
        const char* item;
        const char* objectName;
    };
    const Case cases[] = {
        {"N20", "FormSetEduUser"}, {"N37", "FormSetEventUser"}, {"N38", "FormMentors"}, {"N28", "FormStatistic7M"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const int before = int(main->mdiArea()->subWindowList().size());
        main->trigger(c.item);
        const auto subs = main->mdiArea()->subWindowList();
        ASSERT_EQ(subs.size(), before + 1);
        EXPECT_EQ(subs.last()->widget()->objectName(), QString(c.objectName));
    }
    EXPECT_TRUE(isOpen<TFormSetEduUser>() && isOpen<TFormSetEventUser>() && isOpen<TFormMentors>()
        && isOpen<TFormStatistic7M>());
    // The area has no regional events to choose from, and says so.
    EXPECT_EQ(main.dialogs().texts(), QStringList {"Отсутствуют зарегистрированные региональные мероприятия"});

    const int mdi = int(main->mdiArea()->subWindowList().size());
    main->trigger("N41");
    const QPointer<TFormPrizeWinner01> prize = openWindow<TFormPrizeWinner01>();
    ASSERT_FALSE(prize.isNull());
    EXPECT_TRUE(prize->isWindow());
    EXPECT_TRUE(prize->isVisible());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), mdi);

    // Another identity: the report of the old area goes with the children.
    db.signIn(2, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prize.isNull());
    EXPECT_FALSE(isOpen<TFormSetEduUser>());
}
