// A pupil's olympiad and regional-event choices, driven as the coordinator
// works the two windows: search, the marks of the current pupil, saving.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <memory>

#include "ChoicesSupport.h"
#include "DialogRecorder.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "participants/UnitSetEduUser.h"
#include "participants/UnitSetEventUser.h"

namespace {

// Adds helpers that work the search window the way a user would and read the stored choices
// straight from the database, for comparing with what the windows show.
class ChoicesTest : public AreaTest {
protected:
    // Types the surname and presses "Найти".
    static void search(PupilSearchWindow& w, const QString& text)
    {
        w.EditSurName->setText(text);
        // A fatal assertion here returns only from this helper; the calling test goes on.
        ASSERT_TRUE(w.BitBtn2->isEnabled());
        w.BitBtn2->click();
    }
    // Returns the dataset row holding the pupil id, or -1 when no row does, so callers test for >=
    // 0.
    static int rowOf(Dataset* ds, int id)
    {
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->value(r, "id").toInt() == id)
                return r;
        return -1;
    }
    // Lists the texts of the checked items in list order, which is what the marks of the current
    // pupil look like.
    static QStringList ticked(const TFormSetEduUser& w)
    {
        QStringList t;
        for (int i = 0; i < w.CheckListBox1->count(); ++i)
            if (w.CheckListBox1->item(i)->checkState() == Qt::Checked)
                t << w.CheckListBox1->item(i)->text();
        return t;
    }
    static void tick(TFormSetEduUser& w, const QString& text, bool on)
    {
        // An exact match must find one item, so a mistyped label fails here instead of ticking
        // nothing.
        const auto items = w.CheckListBox1->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        items.first()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // "olympiad:classPart" of the pupil's choices of a year, by olympiad.
    QStringList choices(int pupil, int period) const
    {
        QSqlQuery q(db->db());
        // Each row becomes "olympiad:class"; for Иванов in year 2 the fixture alone gives "1:10"
        // and "2:9".
        q.exec(QString("SELECT educationListID, classPart FROM tkz_userseducation WHERE usersID=%1 AND periodsID=%2"
                       " ORDER BY educationListID")
                   .arg(pupil)
                   .arg(period));
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + ":" + q.value(1).toString();
        return out;
    }
    // "id:olympiad:type:surname" of the pupil's mentor rows of a year.
    QStringList mentors(int pupil, int period) const
    {
        QSqlQuery q(db->db());
        // IFNULL turns a NULL surname into an empty field, so an empty mentor row reads like
        // "501:2:1:".
        q.exec(QString("SELECT id, educationListID, usersmentortypeID, IFNULL(surname,'') FROM tkz_usersmentor"
                       " WHERE usersID=%1 AND periodsID=%2 ORDER BY educationListID, id")
                   .arg(pupil)
                   .arg(period));
        QStringList out;
        while (q.next())
            out << QStringList {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                q.value(3).toString()}
                       .join(":");
        return out;
    }
    // Snapshot of all choices and mentor rows of pupils 100–102 in both years, joined into one
    // string so that any change anywhere shows up in a single comparison.
    QString everything() const
    {
        QStringList all;
        for (int p : {100, 101, 102})
            for (int y : {1, 2})
                all << choices(p, y) << "|" << mentors(p, y) << "||";
        return all.join(",");
    }
};

// Only olympiads 1–3 are offered: 4 is left out and 5 is an elementary-school subject.
TEST_F(ChoicesTest, TheListOffersOlympiadsAndFindsOwnActivePupils)
{
    WindowFixture<TFormSetEduUser> w;
    EXPECT_EQ(w->windowTitle(), "Заявки на участие в олимпиадах");
    QStringList offered;
    for (int i = 0; i < w->CheckListBox1->count(); ++i)
        offered << w->CheckListBox1->item(i)->text();
    offered.sort();
    EXPECT_EQ(offered, (QStringList {"1. Математика", "2. Физика", "3. Химия"}));
    EXPECT_FALSE(w->BitBtn2->isEnabled());
    EXPECT_FALSE(w->BitBtn3->isEnabled());

    // Spaces around the text are expected to be trimmed; otherwise "  Ива " would find no surname.
    search(*w, "  Ива ");
    Dataset* ds = w->list();
    ASSERT_EQ(ds->recordCount(), 2);   // Иванов, Ивашкин; Иванцов is of another area
    EXPECT_GE(rowOf(ds, 100), 0);
    EXPECT_GE(rowOf(ds, 101), 0);
    EXPECT_TRUE(w->BitBtn3->isEnabled());

    search(*w, "Сидор");
    // An empty result disables saving and clears every mark.
    EXPECT_EQ(ds->recordCount(), 0);
    EXPECT_FALSE(w->BitBtn3->isEnabled());
    EXPECT_TRUE(ticked(*w).isEmpty());
}

// Unticking one olympiad and ticking another: the one that stays keeps its
// mentor and takes the pupil's class of today as its class of participation;
// the removed one loses its mentor row; the new one comes with an empty
// mentor row of an existing type, in the pupil's class.  Saving the same again changes nothing.  Last year stays.
TEST_F(ChoicesTest, SavingKeepsWhatStaysChosen)
{
    WindowFixture<TFormSetEduUser> w;
    search(*w, "Иванов");
    ASSERT_EQ(w->list()->recordCount(), 1);
    // Marks come from the current year only, so last year's Химия is not ticked.
    EXPECT_EQ(ticked(*w), (QStringList {"1. Математика", "2. Физика"}));

    tick(*w, "2. Физика", false);
    tick(*w, "3. Химия", true);
    {
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        w->BitBtn3->click();
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
        EXPECT_EQ(rec.last().text, "Данные обновленв в БД.");
    }
    // Математика was stored at class 10 and now has 9, Иванов's class today; Химия is new at 9 as
    // well.
    EXPECT_EQ(choices(100, 2), (QStringList {"1:9", "3:9"}));
    const QStringList after = mentors(100, 2);
    ASSERT_EQ(after.size(), 2);
    // Mentor row 500 keeps its id and surname; the Физика row 501 is gone.
    EXPECT_EQ(after.at(0), "500:1:2:Сидорова");
    EXPECT_TRUE(after.at(1).endsWith(":3:1:")) << after.at(1).toStdString();
    // Year 1 and the other pupil's rows are checked so the save is seen to touch only this pupil's
    // current year.
    EXPECT_EQ(choices(100, 1), (QStringList {"3:8"}));
    EXPECT_EQ(mentors(100, 1), (QStringList {"502:3:1:Прошлогодний"}));
    EXPECT_EQ(mentors(101, 2), (QStringList {"503:2:1:"}));

    // The same choices once more: not a row changes (ids included).
    const QString before = everything();
    // choices() shows no ids, so the table's highest id is compared as well: a deleted and
    // re-inserted choice would show up only there.
    const int maxId = db->scalar("SELECT MAX(id) FROM tkz_userseducation").toInt();
    DialogRecorder& rec = w.dialogs();
    rec.clear();
    w->BitBtn3->click();
    EXPECT_EQ(rec.last().text, "Данные обновленв в БД.");
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(db->scalar("SELECT MAX(id) FROM tkz_userseducation").toInt(), maxId);

    // Removing one of two leaves the other whole.
    tick(*w, "1. Математика", false);
    // Only Химия is left: its choice row and mentor row stay, the mentor row with the very id it
    // got above.
    rec.clear();
    w->BitBtn3->click();
    EXPECT_EQ(rec.texts(), QStringList {"Данные обновленв в БД."});
    EXPECT_EQ(choices(100, 2), (QStringList {"3:9"}));
    EXPECT_EQ(mentors(100, 2), QStringList {after.at(1)});
}

// With no mark left, nothing is written and one information dialog explains why.
TEST_F(ChoicesTest, NothingTickedIsRefused)
{
    WindowFixture<TFormSetEduUser> w;
    search(*w, "Иванов");
    tick(*w, "1. Математика", false);
    tick(*w, "2. Физика", false);
    const QString before = everything();
    DialogRecorder& rec = w.dialogs();
    w->BitBtn3->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    EXPECT_EQ(rec.last().text, "Нет выбранных олимпиад.");
    EXPECT_EQ(everything(), before);
}

// The marks follow the grid's current row when it is moved with the keyboard,
// and saving applies to the pupil they show.
TEST_F(ChoicesTest, KeyboardMovedCursorShowsAndSavesThatPupil)
{
    // Row order of the search result is not fixed, so the pupil ids are read from the dataset
    // instead of assumed.
    WindowFixture<TFormSetEduUser> w;
    search(*w, "Ива");
    Dataset* ds = w->list();
    ASSERT_EQ(ds->recordCount(), 2);
    w->DBGrid1->setFocus();
    // Setting the index on the grid puts the dataset cursor on row 0, and the marks then show that
    // pupil's choices.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 0));
    const int first = ds->value(0, "id").toInt();
    const int second = ds->value(1, "id").toInt();
    const QStringList marksOf100 {"1. Математика", "2. Физика"};
    const QStringList marksOf101 {"2. Физика"};
    EXPECT_EQ(ticked(*w), first == 100 ? marksOf100 : marksOf101);

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // A real key press, not a direct cursor change, so the grid's own navigation must move the
    // dataset and refresh the marks.
    QApplication::sendEvent(w->DBGrid1, &down);
    ASSERT_EQ(ds->current(), 1);
    EXPECT_EQ(ticked(*w), second == 100 ? marksOf100 : marksOf101);

    // Save Химия for the pupil the cursor is on now.
    tick(*w, "3. Химия", true);
    DialogRecorder& rec = w.dialogs();
    w->BitBtn3->click();
    EXPECT_EQ(rec.last().text, "Данные обновленв в БД.");
    // Иванов is in class 9 and Ивашкин in class 8, so the new Химия choice is expected at the
    // class of whichever pupil is second.
    EXPECT_TRUE(choices(second, 2).contains(second == 100 ? "3:9" : "3:8"));
    EXPECT_FALSE(choices(first, 2).contains(first == 100 ? "3:9" : "3:8"));
}

// A statement the server refuses half-way leaves the pupil's choices and
// mentors exactly as they were; the marks show them again.
TEST_F(ChoicesTest, AFailedInsertLeavesTheOldChoicesWhole)
{
    // Any insert into the mentor table now fails, so the save fails once it has to add the Химия
    // mentor row.
    db->exec("CREATE TRIGGER refuse_mentor BEFORE INSERT ON tkz_usersmentor FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'mentor rows are closed'");
    WindowFixture<TFormSetEduUser> w;
    search(*w, "Иванов");
    tick(*w, "2. Физика", false);
    tick(*w, "3. Химия", true);
    const QString before = everything();
    DialogRecorder& rec = w.dialogs();
    w->BitBtn3->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_EQ(rec.last().text, "При записи в БД возникла ошибка.");
    // Physics would have been dropped before the failing insert; an unchanged snapshot shows the
    // whole save was undone.
    EXPECT_EQ(everything(), before);
    // After the failure the marks are read again from the database instead of keeping the user's
    // unsaved ticks.
    EXPECT_EQ(ticked(*w), (QStringList {"1. Математика", "2. Физика"}));
}

// Adds regional events: 1 of the current year, 2 of the past year and 3 inactive; Иванов has event
// 1 now and event 2 last year, Ивашкин has event 2 now.
class EventsTest : public ChoicesTest {
protected:
    void SetUp() override
    {
        ChoicesTest::SetUp();
        db->execScript("INSERT INTO tkz_educationallist_reg (id, nameEdu, isActive, idPeriod) VALUES"
                       " (1, 'Турнир Эйлера', 1, 2), (2, 'Кубок знаний', 1, 1), (3, 'Закрытый конкурс', 0, 2);\n"
                       "INSERT INTO tkz_userseducation_reg (usersID, educationListID, periodsID, classPart) VALUES"
                       " (100, 1, 2, 9), (100, 2, 1, 8), (101, 2, 2, 8)");
    }
    QStringList events(int pupil, int period) const
    {
        QSqlQuery q(db->db());
        q.exec(QString("SELECT educationListID, classPart FROM tkz_userseducation_reg WHERE usersID=%1 AND periodsID=%2"
                       " ORDER BY educationListID")
                   .arg(pupil)
                   .arg(period));
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + ":" + q.value(1).toString();
        return out;
    }
    // Boxes are named check_<event id>, so the result lists event ids instead of labels.
    static QStringList checkedBoxes(const TFormSetEventUser& w)
    {
        QStringList out;
        for (QCheckBox* b : w.eventBoxes())
            if (b->isChecked())
                out << b->objectName();
        return out;
    }
};

// The events of the current year are the pupil's marks; saving replaces them
// under the current year in the pupil's class and leaves last year alone.
TEST_F(EventsTest, EventsOfTheCurrentPeriod)
{
    WindowFixture<TFormSetEventUser> w;
    EXPECT_EQ(w->windowTitle(), "Заявки школьников на участие в региональных мероприятиях");
    QStringList boxes;
    for (QCheckBox* b : w->eventBoxes()) {
        boxes << b->objectName() + "=" + b->text();
        EXPECT_EQ(b->toolTip(), "Выбрать мероприятие " + b->text());
    }
    // The inactive event 3 gets no box; each label starts with its event's year, and the past
    // year's event comes first.
    EXPECT_EQ(boxes, (QStringList {"check_2=2024-2025 у/г. Кубок знаний", "check_1=2025-2026 у/г. Турнир Эйлера"}));
    EXPECT_FALSE(w->BitBtn3->isEnabled());

    search(*w, "Иванов");
    // Only event 1 is marked, since event 2 was chosen in the past year.
    EXPECT_EQ(checkedBoxes(*w), QStringList {"check_1"});
    EXPECT_TRUE(w->BitBtn3->isEnabled());
    w->findChild<QCheckBox*>("check_2")->setChecked(true);
    {
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        w->BitBtn3->click();
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
        EXPECT_EQ(rec.last().text, "Данные обновлены");
    }
    // Both events are stored under year 2 at Иванов's class 9; his year-1 row 2:8 and Ивашкин's
    // row stay as they were.
    EXPECT_EQ(events(100, 2), (QStringList {"1:9", "2:9"}));
    EXPECT_EQ(events(100, 1), QStringList {"2:8"});
    EXPECT_EQ(events(101, 2), QStringList {"2:8"});

    // Nothing ticked: refused, nothing changes.
    for (QCheckBox* b : w->eventBoxes())
        b->setChecked(false);
    DialogRecorder& rec = w.dialogs();
    rec.clear();
    w->BitBtn3->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    // Unlike the olympiad window, an empty selection here is reported as an error.
    EXPECT_EQ(rec.last().text, "Не определено мероприятие");
    EXPECT_EQ(events(100, 2), (QStringList {"1:9", "2:9"}));
}

TEST_F(EventsTest, AFailedInsertKeepsTheEventsAndNoEventsMeansNoSaving)
{
    db->exec("CREATE TRIGGER refuse_event BEFORE INSERT ON tkz_userseducation_reg FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'closed'");
    {
        WindowFixture<TFormSetEventUser> w;
        search(*w, "Иванов");
        w->findChild<QCheckBox*>("check_2")->setChecked(true);
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        w->BitBtn3->click();
        ASSERT_EQ(rec.count(), 1);
        // The server's MESSAGE_TEXT from the trigger is appended to the window's own message.
        EXPECT_EQ(rec.last().text, "Ошибка записи в БД\n\rclosed");
        EXPECT_EQ(events(100, 2), QStringList {"1:9"});
        // Event 1 survives the failed replace and the marks again show only the stored event.
        EXPECT_EQ(checkedBoxes(*w), QStringList {"check_1"});
    }
    // With no active event the window reports this once when it opens; search still finds the
    // pupil but saving stays disabled.
    db->exec("UPDATE tkz_educationallist_reg SET isActive=0");
    WindowFixture<TFormSetEventUser> w;
    DialogRecorder& rec = w.dialogs();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Отсутствуют зарегистрированные региональные мероприятия");
    search(*w, "Иванов");
    EXPECT_EQ(w->list()->recordCount(), 1);
    EXPECT_FALSE(w->BitBtn3->isEnabled());
}

}   // namespace
