// Deleting an accompanying person: one named by an entry is refused as
// assigned; one another coordinator deleted after the list was read is told
// as gone, and the list is read again without him.
#include <gtest/gtest.h>

#include <QPushButton>

#include "GridDriver.h"
#include "RegionalSupport.h"
#include "WindowFixture.h"
#include "regional/UnitMaintainer.h"

namespace {

class MaintainerDeleteTest : public RegionalTest { };

TEST_F(MaintainerDeleteTest, AssignedAndAlreadyGoneAreToldApart)
{
    const struct {
        const char* what;
        int id;
        bool deletedElsewhere;
        QString message;
        int rowsLeft;   // of the person in the table
        bool listed;   // after the click
    } cases[] = {
        {"named by an entry", 1, false, QStringLiteral("Сопровождающий назначен.\n\rУдаление не возможно"), 1, true},
        {"named by an entry of an earlier year", 5, false,
            QStringLiteral("Сопровождающий назначен.\n\rУдаление не возможно"), 1, true},
        {"deleted by another coordinator", 3, true, QStringLiteral("Сопровождающий уже удален из БД."), 0, false},
        {"named by nobody", 2, false, QString(), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowFixture<TFormMaintainer> w;
        GridDriver grid(w->DBGrid1);
        const int row = grid.rowOf(c.id);
        ASSERT_GE(row, 0);
        if (c.deletedElsewhere)
            db->exec(QStringLiteral("DELETE FROM tkz_maintainer WHERE id=%1").arg(c.id));
        grid.clickRow(row);
        w->BitBtn6->click();
        EXPECT_EQ(w.dialogs().texts(), c.message.isEmpty() ? QStringList() : QStringList {c.message});
        if (!c.message.isEmpty()) {
            EXPECT_EQ(w.dialogs().last().kind, Dialogs::Kind::Information);
        }
        EXPECT_EQ(db->count(QStringLiteral("tkz_maintainer WHERE id=%1").arg(c.id)), c.rowsLeft);
        EXPECT_EQ(grid.rowOf(c.id) >= 0, c.listed);
    }
}

}   // namespace
