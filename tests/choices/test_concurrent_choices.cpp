// Two coordinators saving one pupil's olympiad choices at the same moment:
// the second save waits for the first and builds on what it stored, so no
// choice and no mentor row is written twice.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

#include "ChoicesSupport.h"
#include "ConcurrentWriter.h"
#include "WindowFixture.h"
#include "participants/SetEduUserQueries.h"
#include "participants/UnitSetEduUser.h"

namespace {

class ConcurrentChoicesTest : public AreaTest { };

TEST_F(ConcurrentChoicesTest, TwoSavesAtOnceWriteEachChoiceOnce)
{
    WindowFixture<TFormSetEduUser> w;
    w->EditSurName->setText("Ивашкин");
    w->BitBtn2->click();
    ASSERT_EQ(w->list()->recordCount(), 1);
    const auto items = w->CheckListBox1->findItems("3. Химия", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    items.first()->setCheckState(Qt::Checked);   // Физика stays, Химия comes

    // The other coordinator's program is saving the same choice for Ивашкин
    // (class 8) right now and has not committed yet.
    ConcurrentWriter other(*db,
        {ChoiceSql::lockPupil(101), ChoiceSql::insertEdu(101, {3}, 8), ChoiceSql::insertMentors(101, {3})},
        ChoiceSql::lockPupil(101));
    ASSERT_TRUE(other.written()) << other.error().toStdString();
    w->BitBtn3->click();
    EXPECT_TRUE(other.sawWait());
    EXPECT_EQ(w.dialogs().texts(), QStringList {"Данные обновленв в БД."});

    QSqlQuery q(db->db());
    ASSERT_TRUE(q.exec("SELECT GROUP_CONCAT(CONCAT(educationListID, ':', classPart) ORDER BY educationListID)"
                       " FROM tkz_userseducation WHERE usersID=101 AND periodsID=2"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "2:8,3:8");
    ASSERT_TRUE(q.exec("SELECT GROUP_CONCAT(educationListID ORDER BY educationListID)"
                       " FROM tkz_usersmentor WHERE usersID=101 AND periodsID=2"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "2,3");
}

}   // namespace
