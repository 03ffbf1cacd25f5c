// The participant lists of a school year and the control of registered
// pupils, driven as the coordinator works them.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "DialogRecorder.h"
#include "GridDriver.h"
#include "ListsSupport.h"
#include "WindowFixture.h"
#include "participants/UnitListPartRegion.h"
#include "participants/UnitParticipantApp.h"
#include "participants/UnitParticipantNoApp.h"
#include "participants/UnitParticipantSchool.h"
#include "ui/DbLookupCombo.h"

namespace {

class ParticipantListsTest : public ListsTest {
protected:
    static QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
    int users(int id) const { return db->count(QString("tkz_users WHERE id=%1").arg(id)); }
};

QStringList itemsOf(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Each list opens on the active year (and the first olympiad offered) and
// follows the combos: a row per pupil without a choice, per choice, per
// school-stage entry.
TEST_F(ParticipantListsTest, YearListsFollowTheirFilters)
{
    struct Case {
        const char* name;
        std::function<ParticipantYearList*()> open;
        QStringList fields;
        QStringList activeYear;   // rows on opening
        int otherYear;   // key chosen next
        QStringList otherRows;
    };
    const QList<Case> cases = {
        // A blocked pupil, a pupil without additional data and one without school are never listed;
        // a pupil who chose only last year is listed this year.
        {"no choice", [] { return new TFormParticipantNoApp; }, {"classStudy", "fioCalc", "nameSchool"},
            {"7|Борисова Бэлла Борисовна|Лицей №2", "|Жукова Жанна Жоржевна|Школа №4"}, 1,
            {"5|Алексеев Антон Андреевич|Гимназия №1", "|Жукова Жанна Жоржевна|Школа №4"}},
        // Two choices, two rows.
        {"choices", [] { return new TFormParticipantApp; }, {"classStudy", "fioCalc", "nameEdu", "nameSchool"},
            {"5|Алексеев Антон Андреевич|Математика|Гимназия №1", "5|Алексеев Антон Андреевич|Физика|Гимназия №1"}, 1,
            {"7|Борисова Бэлла Борисовна|Математика|Лицей №2"}},
        // The school stage shows a blocked pupil's entry too, never another stage's.
        {"school stage", [] { return new TFormParticipantSchool; },
            {"classStudy", "fioCalc", "result", "nameStatus", "nameSchool"},
            {"5|Алексеев Антон Андреевич|12,5|Победитель школьного этапа|Гимназия №1",
                "9|Васильев Виктор Викторович|30|Участник школьного этапа|Гимназия №1"},
            1, {"6|Борисова Бэлла Борисовна|7|Участник школьного этапа|Лицей №2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture<ParticipantYearList> w(c.open);
        DialogRecorder& rec = w.dialogs();
        auto* year = w->findChild<DbLookupCombo*>("DBLookupComboBox2");
        ASSERT_NE(year, nullptr);
        EXPECT_EQ(itemsOf(year), QStringList({"2024-2025", "2025-2026"}));
        EXPECT_EQ(year->keyValue().toInt(), 2);
        EXPECT_EQ(year->toolTip(), "Выбор учебного года");
        QStringList rows = rowsOf(w->list(), c.fields);
        // The two choices of one pupil tie in the list's order.
        if (c.name == QString("choices"))
            rows.sort();
        EXPECT_EQ(rows, c.activeYear);
        EXPECT_TRUE(button(w.get(), "BitBtn4")->isEnabled());

        year->setKeyValue(c.otherYear);
        EXPECT_EQ(rowsOf(w->list(), c.fields), c.otherRows);
        EXPECT_EQ(rec.count(), 0) << rec.texts().join("|").toStdString();
    }
}

TEST_F(ParticipantListsTest, TheOlympiadComboOffersNoSecondPartsAndReloadsTheList)
{
    WindowFixture<TFormParticipantSchool> w;
    auto* edu = w->findChild<DbLookupCombo*>("DBLookupComboBox1");
    ASSERT_NE(edu, nullptr);
    // Not offered: "II" or "2" in the name, the elementary school, an inactive olympiad.
    EXPECT_EQ(itemsOf(edu), QStringList({"Математика", "Физика"}));
    EXPECT_EQ(edu->toolTip(), "Выбор олимпиады");
    EXPECT_EQ(w->list()->recordCount(), 2);
    // Физика's only school-stage entry is of a pupil without school.
    edu->setKeyValue(2);
    EXPECT_EQ(w->list()->recordCount(), 0);
    // An empty list still exports its titles and headers.
    EXPECT_TRUE(button(w.get(), "BitBtn4")->isEnabled());
}

TEST_F(ParticipantListsTest, RegisteredPupilsAreReadFromTheChosenDateOnward)
{
    WindowFixture<TFormListPartRegion> w;
    // Opens unread, on the first day of the active school year, with nothing to act on.
    EXPECT_EQ(w->DatePicker1->date(), QDate(2025, 9, 1));
    EXPECT_EQ(w->DatePicker1->displayFormat(), "dd/MM/yyyy");
    EXPECT_FALSE(w->list()->isOpen());
    for (const char* b : {"BitBtn2", "BitBtn3", "BitBtn4"})
        EXPECT_FALSE(button(w.get(), b)->isEnabled()) << b;

    button(w.get(), "BitBtn5")->click();
    // The boundary day is included; no additional data or no school: not listed.
    EXPECT_EQ(rowsOf(w->list(), {"fioCalc", "classStudy", "ovz", "dateCreate", "nameOO", "ActiveCRT"}),
        QStringList({"Жукова Жанна Жоржевна||Нет|15.09.2025|Школа №4|Да",
            "Алексеев Антон Андреевич|5|Нет|01.09.2025|Гимназия №1|Да",
            "Васильев Виктор Викторович|9|Нет|10.10.2025|Гимназия №1|Нет"}));
    for (const char* b : {"BitBtn2", "BitBtn3", "BitBtn4"})
        EXPECT_TRUE(button(w.get(), b)->isEnabled()) << b;
    const auto silver = [&](int row) {
        return DatasetModel::of(w->list())
                   ->data(DatasetModel::of(w->list())->index(row, 0), Qt::BackgroundRole)
                   .value<QColor>()
            == QColor(192, 192, 192);
    };
    EXPECT_FALSE(silver(1));
    EXPECT_TRUE(silver(2));

    // A day earlier brings the pupil registered on 31.08; a later day empties the list.
    w->DatePicker1->setDate(QDate(2025, 8, 31));
    button(w.get(), "BitBtn5")->click();
    EXPECT_EQ(w->list()->recordCount(), 4);
    w->DatePicker1->setDate(QDate(2025, 10, 11));
    button(w.get(), "BitBtn5")->click();
    EXPECT_EQ(w->list()->recordCount(), 0);
    for (const char* b : {"BitBtn2", "BitBtn3", "BitBtn4"})
        EXPECT_FALSE(button(w.get(), b)->isEnabled()) << b;
}

TEST_F(ParticipantListsTest, ToggleSwitchesTheAccountAndTwiceRestoresIt)
{
    WindowFixture<TFormListPartRegion> w;
    button(w.get(), "BitBtn5")->click();
    const auto active = [&] { return db->scalar("SELECT isActive FROM tkz_users WHERE id=100").toInt(); };
    w->list()->locate("id", 100);
    const int row = w->list()->current();
    button(w.get(), "BitBtn2")->click();
    EXPECT_EQ(active(), 0);
    EXPECT_EQ(w->list()->current(), row);
    EXPECT_EQ(w->list()->text("ActiveCRT"), "Нет");
    // The grid's double click does the same.
    GridDriver(w->DBGrid1).doubleClickRow(row);
    EXPECT_EQ(active(), 1);
    EXPECT_EQ(w->list()->text("ActiveCRT"), "Да");
}

TEST_F(ParticipantListsTest, DeletingGoesThroughTheProcedureAfterAWarning)
{
    WindowFixture<TFormListPartRegion> w;
    DialogRecorder& rec = w.dialogs();
    button(w.get(), "BitBtn5")->click();
    ASSERT_EQ(w->list()->recordCount(), 3);

    // Cancel keeps the pupil.
    w->list()->setCurrent(2);
    rec.answer(QMessageBox::Cancel);
    button(w.get(), "BitBtn3")->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Warning);
    EXPECT_EQ(rec.last().buttons, QMessageBox::Yes | QMessageBox::Cancel);
    EXPECT_EQ(rec.last().text,
        "Пользователь\n\rВасильев Виктор Викторович\n\rБудет удален из БД. Восстановление будет "
        "не возможным.\n\rПродолжить?");
    EXPECT_EQ(users(102), 1);

    // Yes removes the account with what the server attaches to it; the
    // selection moves to the new last row.
    button(w.get(), "BitBtn3")->click();
    EXPECT_EQ(users(102), 0);
    EXPECT_EQ(db->count("tkz_users4add WHERE usersID=102"), 0);
    EXPECT_EQ(db->count("tkz_application WHERE userID=102"), 0);
    EXPECT_EQ(w->list()->recordCount(), 2);
    EXPECT_EQ(w->list()->current(), 1);
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), 1);

    // A deletion the server refuses is told; the list is read again.
    db->exec("CREATE TRIGGER keep_pupil BEFORE DELETE ON tkz_users FOR EACH ROW "
             "IF OLD.id = 100 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kept'; END IF");
    w->list()->locate("id", 100);
    rec.clear();
    button(w.get(), "BitBtn3")->click();
    ASSERT_EQ(rec.count(), 2);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_EQ(rec.last().text, "При удалении возникла ошибка.\n\rkept");
    EXPECT_EQ(users(100), 1);
    // Nothing of the pupil is lost half-way.
    EXPECT_EQ(db->count("tkz_users4add WHERE usersID=100"), 1);
    EXPECT_EQ(db->count("tkz_userseducation WHERE usersID=100"), 2);
    EXPECT_EQ(w->list()->recordCount(), 2);
    EXPECT_EQ(w->list()->value("id").toInt(), 100);
}

}   // namespace
