// Last years' municipal winners offered for this year's municipal list.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QRadioButton>

#include "SignedInArea.h"
#include "StageSupport.h"
#include "WindowFixture.h"
#include "data/Dataset.h"
#include "participants/UnitVictoryOld.h"
#include "ui/DbGrid.h"

using namespace stage;

namespace {

// Period 3 is this year.  Орлов won last year and the year before, Павлова
// the year before only, Рябов was a prize-winner (12), Соколов won last year
// but is on this year's list, Титов belongs to area 2.
QString victoryFixture()
{
    QString sql = baseSql();
    sql += pupil(301, "Орлов", "Олег") + pupil(302, "Павлова", "Полина", 1, 2, 0) + pupil(303, "Рябов", "Роман")
        + pupil(304, "Соколов", "Семён") + pupil(305, "Титов", "Тимур", 2, 3);
    sql += entry({3011, 301, 2, 8, 9, 80, 6, 2}) + entry({3012, 301, 2, 7, 7, 70, 6, 1})
        + entry({3021, 302, 2, 9, 9, 60, 6, 1}) + entry({3031, 303, 2, 9, 9, 50, 12, 2})
        + entry({3041, 304, 2, 9, 9, 90, 6, 2}) + entry({3042, 304, 2, 10, 10, 0, 3, kNow})
        + entry({3051, 305, 2, 9, 9, 95, 6, 2, 2});
    return sql;
}

class VictoryOld : public ::testing::Test {
protected:
    SignedInArea db {victoryFixture()};
    // The dialog as the municipal list opens it for an olympiad.
    static TFormVictoryOld* forMath()
    {
        auto* d = new TFormVictoryOld;
        d->eduID = kMath;
        return d;
    }
};

QStringList shown(TFormVictoryOld* d)
{
    QStringList out;
    for (int r = 0; r < d->winners()->recordCount(); ++r)
        out << d->winners()->value(r, "fioCalc").toString() + " " + d->winners()->value(r, "classStudy").toString();
    out.sort();
    return out;
}

TEST_F(VictoryOld, OneOrTwoYearsBackOnlyWinnersNotListedYet)
{
    {
        WindowFixture<TFormVictoryOld> d(forMath);
        EXPECT_EQ(d->windowTitle(), "Выбор победителей прошлых лет для включения в заявку");
        EXPECT_EQ(shown(d.get()), QStringList({"Орлов Олег Иванович 9"}));
        EXPECT_TRUE(d->BitBtn1->isEnabled());
        d->RadioItem[1]->click();
        EXPECT_EQ(shown(d.get()),
            QStringList({"Орлов Олег Иванович 7", "Орлов Олег Иванович 9", "Павлова Полина Иванович 9"}));

        // Every row chosen: Орлов once, though he won twice.
        d->DBGrid1->selectAll();
        d->BitBtn1->click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    EXPECT_EQ(entries(db, 301, 2), 1);
    EXPECT_EQ(entries(db, 302, 2), 1);
    EXPECT_EQ(entries(db, 303, 2), 0);
    EXPECT_EQ(entries(db, 304, 2), 1);
    QSqlQuery q(db.db());
    ASSERT_TRUE(
        q.exec(QString("SELECT periodID, levelolimpID, statusparticipantID, result, koordID, areaID, classStudy, "
                       "classPart FROM tkz_application WHERE userID=302 AND periodID=%1")
                   .arg(kNow)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), kNow);
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(q.value(3).toDouble(), 0);
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_EQ(q.value(5).toInt(), 1);
    // Last year's classes: the pupil is not moved up.
    EXPECT_EQ(q.value(6).toInt(), 9);
    EXPECT_EQ(q.value(7).toInt(), 9);
}

TEST_F(VictoryOld, NothingChosenIsTold)
{
    {
        WindowFixture<TFormVictoryOld> d(forMath);
        d->DBGrid1->clearSelection();
        d->DBGrid1->selectionModel()->clearCurrentIndex();
        DialogRecorder& rec = d.dialogs();
        d->BitBtn1->click();
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
        EXPECT_EQ(rec.last().text, "Нет выбранных кандидатов для добавления в заявку");
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    EXPECT_EQ(db.count(QString("tkz_application WHERE periodID=%1").arg(kNow)), 1);
}

// The server refuses the second of the chosen winners: the refusal is told,
// the dialog stays open, and the first is not added alone.
TEST_F(VictoryOld, ARefusedInsertAddsNobody)
{
    // This year's list holds one entry: the first insert passes, the second is refused.
    db.exec(QString("CREATE TRIGGER refuse_second BEFORE INSERT ON tkz_application FOR EACH ROW "
                    "BEGIN IF (SELECT COUNT(*) FROM tkz_application WHERE periodID=%1) >= 2 THEN "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused by the test'; END IF; END")
                .arg(kNow));
    {
        WindowFixture<TFormVictoryOld> d(forMath);
        d->RadioItem[1]->click();
        d->DBGrid1->selectAll();
        DialogRecorder& rec = d.dialogs();
        d->BitBtn1->click();
        ASSERT_EQ(rec.count(), 1) << rec.texts().join("|").toStdString();
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
        EXPECT_TRUE(rec.last().text.contains("refused by the test")) << rec.last().text.toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(d->result(), QDialog::Accepted);
        EXPECT_TRUE(d->BitBtn1->isEnabled());
    }
    EXPECT_EQ(entries(db, 301, 2), 0);
    EXPECT_EQ(entries(db, 302, 2), 0);
    EXPECT_EQ(db.count(QString("tkz_application WHERE periodID=%1").arg(kNow)), 1);
}

}   // namespace
