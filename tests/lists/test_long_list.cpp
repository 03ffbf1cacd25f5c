// A long list as the coordinator meets it: the window with its first rows
// while the rest arrive, the export and the sort waiting for the last row,
// and the link left ready however the read ends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "DialogRecorder.h"
#include "GridDriver.h"
#include "ListsSupport.h"
#include "WindowFixture.h"
#include "participants/UnitParticipantApp.h"

namespace {

// The small area and 3,000 more pupils of area 1, each with one choice in the
// active year: a list of 3,002 rows, far more than its first screen.
constexpr int kMore = 3000;
constexpr int kRows = kMore + 2;

QString longListFixture()
{
    return listsFixture()
        + QStringLiteral(
            ";\nINSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, password, areaID,"
            " schoolID, dateCreate, dateLastEnter, isActive)"
            " SELECT seq, 4, TO_BASE64(CONCAT('Фамилия', (seq * 7919) MOD 3001)), TO_BASE64('Имя'),"
            " TO_BASE64('Отчество'), '', 'x', 'h', 1, 1 + seq MOD 2, '2025-09-01', NULL, 1 FROM seq_1000_to_%1;\n"
            "INSERT INTO tkz_users4add (usersID, classStudy, ovz) SELECT id, 5 + id MOD 6, 0 FROM tkz_users"
            " WHERE id >= 1000;\n"
            "INSERT INTO tkz_userseducation (usersID, educationListID, periodsID) SELECT id, 1 + id MOD 2, 2"
            " FROM tkz_users WHERE id >= 1000")
              .arg(1000 + kMore - 1);
}

class LongListTest : public SignedInAreaTest {
protected:
    LongListTest() : SignedInAreaTest(longListFixture()) { }

    // The window as the menu makes it, before any event has run.
    static TFormParticipantApp* openUnread()
    {
        auto* w = new TFormParticipantApp;
        w->show();
        return w;
    }
    // Events run until the list's read has ended; a read that never ends fails the test.
    static void untilRead(Dataset* ds)
    {
        ASSERT_TRUE(waitUntil([ds] { return !ds->isReading(); })) << "the list is still being read";
    }
    static QPushButton* exportButton(QWidget* w) { return w->findChild<QPushButton*>("BitBtn4"); }
    // A statement of the data module's on its own link.
    static int pupilsOnTheLink()
    {
        Dataset q;
        q.setSqlText("SELECT COUNT(*) AS n FROM tkz_users WHERE roleID=4");
        q.open();
        return q.value(0, "n").toInt();
    }
};

TEST_F(LongListTest, ShowsItsFirstRowsAndWaitsForTheLastBeforeExportOrSort)
{
    WindowFixture<TFormParticipantApp> w(openUnread, false);
    Dataset* ds = w->list();
    ASSERT_TRUE(ds->isReading());
    const int shown = w->DBGrid1->model()->rowCount();
    EXPECT_GT(shown, 20);   // a screen of rows
    EXPECT_LT(shown, kRows);
    EXPECT_FALSE(exportButton(w.get())->isEnabled());
    const QString order = ds->sql().last();

    // A title clicked while rows arrive is let go.
    GridDriver grid(w->DBGrid1);
    grid.clickTitle("fioCalc");
    EXPECT_EQ(ds->sql().last(), order);

    untilRead(ds);
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), kRows);
    EXPECT_EQ(ds->recordCount(), kRows);
    EXPECT_TRUE(exportButton(w.get())->isEnabled());

    // Once every row is in, the same click sorts by surname.
    grid.clickTitle("fioCalc");
    untilRead(ds);
    EXPECT_EQ(ds->sql().last(), "ORDER BY surname");
    ASSERT_EQ(ds->recordCount(), kRows);
    QStringList surnames;
    for (int r = 0; r < kRows; ++r)
        surnames << ds->value(r, "surname").toString();
    QStringList sorted = surnames;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(surnames, sorted);
    EXPECT_EQ(w.dialogs().count(), 0) << w.dialogs().texts().join("|").toStdString();
}

TEST_F(LongListTest, ClosingMidReadLeavesTheLinkReady)
{
    WindowFixture<TFormParticipantApp> w(openUnread, false);
    ASSERT_TRUE(w->list()->isReading());
    w.release();
    EXPECT_EQ(pupilsOnTheLink(), kMore + 8);
    // And the next window reads the whole list.
    WindowFixture<TFormParticipantApp> again;
    untilRead(again->list());
    EXPECT_EQ(again->list()->recordCount(), kRows);
}

TEST_F(LongListTest, AnotherStatementOnTheLinkTakesTheRestOfTheListFirst)
{
    WindowFixture<TFormParticipantApp> w(openUnread, false);
    ASSERT_TRUE(w->list()->isReading());
    EXPECT_EQ(pupilsOnTheLink(), kMore + 8);
    EXPECT_FALSE(w->list()->isReading());
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), kRows);
    EXPECT_TRUE(exportButton(w.get())->isEnabled());
}

TEST_F(LongListTest, AReadFailingHalfWayShowsTheErrorBoxAndAnEmptyList)
{
    WindowFixture<TFormParticipantApp> w(openUnread, false);
    untilRead(w->list());
    // The server fails the statement at a row far past the first screen.
    w->list()->setSqlText("SELECT 5 AS classStudy, A.surname, A.name AS nameP, A.patronymic, 'x' AS nameSchool,"
                          " 'y' AS nameEdu, (SELECT id FROM tkz_periods WHERE A.id = 3500) AS boom"
                          " FROM tkz_users A");
    EXPECT_TRUE(w->reload());
    ASSERT_TRUE(w->list()->isReading());
    EXPECT_GT(w->DBGrid1->model()->rowCount(), 0);
    untilRead(w->list());
    ASSERT_EQ(w.dialogs().count(), 1);
    EXPECT_EQ(w.dialogs().last().kind, Dialogs::Kind::Error);
    EXPECT_TRUE(w.dialogs().last().text.contains("more than 1 row")) << w.dialogs().last().text.toStdString();
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 0);
    EXPECT_FALSE(w->list()->isOpen());
    EXPECT_FALSE(exportButton(w.get())->isEnabled());
    EXPECT_EQ(pupilsOnTheLink(), kMore + 8);
}

}   // namespace
