// The three participant lists of a school year when no year is active: no
// year is chosen at opening and nothing is listed until the coordinator
// chooses one; then the list of that year is read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ListsSupport.h"
#include "WindowFixture.h"
#include "participants/UnitParticipantApp.h"
#include "participants/UnitParticipantNoApp.h"
#include "participants/UnitParticipantSchool.h"
#include "ui/DbLookupCombo.h"

namespace {

class NoActiveYearTest : public SignedInAreaTest {
protected:
    NoActiveYearTest() : SignedInAreaTest(listsFixture() + ";\nUPDATE tkz_periods SET active=0") { }
};

TEST_F(NoActiveYearTest, NoYearIsChosenAndNothingListedUntilTheUserChoosesOne)
{
    const struct {
        const char* name;
        std::function<ParticipantYearList*()> open;
        int rowsOfYear2;   // once 2025-2026 is chosen
    } cases[] = {
        {"no choice", [] { return new TFormParticipantNoApp; }, 2},
        {"choices", [] { return new TFormParticipantApp; }, 2},
        {"school stage", [] { return new TFormParticipantSchool; }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture<ParticipantYearList> w(c.open);
        auto* year = w->findChild<DbLookupCombo*>("DBLookupComboBox2");
        ASSERT_NE(year, nullptr);
        EXPECT_EQ(year->count(), 2);   // both years offered
        EXPECT_EQ(year->currentIndex(), -1);
        EXPECT_EQ(year->currentText(), "");
        EXPECT_FALSE(year->keyValue().isValid());
        EXPECT_EQ(w->list()->recordCount(), 0);
        EXPECT_EQ(w.dialogs().count(), 0) << w.dialogs().texts().join("|").toStdString();

        year->setCurrentIndex(year->findText("2025-2026"));
        EXPECT_EQ(year->keyValue().toInt(), 2);
        EXPECT_EQ(w->list()->recordCount(), c.rowsOfYear2);
        EXPECT_EQ(w.dialogs().count(), 0) << w.dialogs().texts().join("|").toStdString();
    }
}

}   // namespace
