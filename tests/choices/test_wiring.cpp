// The participant items of the main menu open their windows: four MDI
// children and the success dynamics as a plain window of its own, which goes
// when another coordinator signs in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "ChoicesSupport.h"
#include "DialogRecorder.h"
#include "TestDb.h"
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
    TestDb db(participantsFixture());
    DialogRecorder rec;
    std::unique_ptr<TFormMainMC> main(createMainWindow(db.writeConfig()));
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
    EXPECT_TRUE(FormSetEduUser && FormSetEventUser && FormMentors && FormStatistic7M);

    const int mdi = int(main->mdiArea()->subWindowList().size());
    main->trigger("N41");
    ASSERT_FALSE(FormPrizeWinner01.isNull());
    EXPECT_TRUE(FormPrizeWinner01->isWindow());
    EXPECT_TRUE(FormPrizeWinner01->isVisible());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), mdi);

    // Another identity: the report of the old area goes with the children.
    db.signIn(2, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FormPrizeWinner01.isNull());
    EXPECT_TRUE(FormSetEduUser.isNull());
}
