// The additional data of a pupil as the coordinator works the window: what
// was typed survives a new search and a sort, a pupil picked by a second
// coordinator at the same moment opens as usual, and a class or birth date
// nobody recorded is never made up.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QSqlQuery>
#include <functional>

#include "ConcurrentWriter.h"
#include "GridDriver.h"
#include "RegistrationSupport.h"
#include "WindowFixture.h"
#include "participants/UnitEmergencyAdd.h"

namespace {

// Pupils of area 1: Кравцов (40, class 8), Крылов (41, class 10) and Котов
// (42), whose additional row was written without class and birth date.
QString pupils()
{
    return QStringLiteral(
        "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, areaID, schoolID, isActive) VALUES"
        " (40, 4, '%1', '%4', '%5', '', 'kravtsov@x.ru', 1, 1, 1),"
        " (41, 4, '%2', '%4', '%5', '', 'krylov@x.ru', 1, 2, 1),"
        " (42, 4, '%3', '%4', '%5', '', 'kotov@x.ru', 1, 2, 1);\n"
        "INSERT INTO tkz_users4add (id, usersID, classStudy, birthday, citizenship, gender, snils, INN, ovz) VALUES"
        " (7, 40, 8, '2011-05-04', 'РФ', 1, '', '1234', 0),"
        " (8, 41, 10, '2009-01-02', 'Казахстан', 0, '', '', 1),"
        " (9, 42, NULL, NULL, 'РФ', 1, '', '', 0)")
        .arg(b64("Кравцов"), b64("Крылов"), b64("Котов"), b64("Пётр"), b64("Петрович"));
}

class AdditionalDataTest : public RegistrationDbTest {
protected:
    void SetUp() override
    {
        RegistrationDbTest::SetUp();
        db->execScript(pupils());
        w = std::make_unique<WindowFixture<TFormEmergencyAdd>>();
    }
    void TearDown() override
    {
        w.reset();
        RegistrationDbTest::TearDown();
    }
    TFormEmergencyAdd* window() const { return w->get(); }
    void search(const QString& text) const
    {
        window()->EditSurName->setText(text);
        window()->BitBtn2->click();
    }
    // Clicks the pupil's row as the mouse does.
    void pick(int pupil) const
    {
        GridDriver grid(window()->DBGrid1);
        const int row = grid.rowOf(pupil);
        ASSERT_GE(row, 0) << "pupil " << pupil << " is not listed";
        grid.clickRow(row);
    }
    QString editors() const
    {
        const TFormEmergencyAdd* f = window();
        return QStringList {f->Editcitizenship->text(), f->ComboBoxgender->currentText(),
            f->ComboBoxclassStudy->currentText(), f->Datebirthday->text(), f->Editinn->text(),
            f->ComboBoxovz->currentText()}
            .join("|");
    }
    QString stored(int record) const
    {
        return text(QStringLiteral("SELECT CONCAT_WS('|', citizenship, gender, IFNULL(classStudy, '-'),"
                                   " IFNULL(birthday, '-'), INN, ovz) FROM tkz_users4add WHERE id=%1")
                        .arg(record));
    }

    std::unique_ptr<WindowFixture<TFormEmergencyAdd>> w;
};

// Reading the list again — a new search, one that finds nobody, a click on a
// column title — leaves the picked pupil and what was typed for him in the
// editors; "Сохранить" stores it for him.  Picking another row (mouse or
// Enter) shows that pupil.
TEST_F(AdditionalDataTest, TypedDataSurvivesReadingTheListAgain)
{
    TFormEmergencyAdd* f = window();
    search("");
    ASSERT_EQ(f->list()->recordCount(), 3);
    EXPECT_FALSE(f->BitBtn3->isEnabled());   // nobody picked yet
    pick(40);
    ASSERT_EQ(f->shownRecord(), 7);
    f->Editcitizenship->setText("Беларусь");
    f->ComboBoxclassStudy->setEditText("9");
    f->Editinn->setText("5678");
    const QString typed = editors();

    const struct {
        const char* name;
        std::function<void()> act;
        int listed;
    } readings[] = {
        {"a new search", [&] { search("Крылов"); }, 1},
        {"a search that finds nobody", [&] { search("Нетакого"); }, 0},
        {"a title click",
            [&] {
                search("");
                GridDriver(f->DBGrid1).clickTitle("classStudy");
            },
            3},
    };
    for (const auto& r : readings) {
        SCOPED_TRACE(r.name);
        r.act();
        EXPECT_EQ(f->list()->recordCount(), r.listed);
        EXPECT_EQ(editors(), typed);
        EXPECT_EQ(f->shownRecord(), 7);
        EXPECT_TRUE(f->BitBtn3->isEnabled());
    }
    // Sorted by class: the first row is Крылов's, the editors are still Кравцов's.
    EXPECT_NE(f->list()->value(f->list()->current(), "id").toInt(), 40);

    DialogRecorder& rec = w->dialogs();
    f->BitBtn3->click();
    EXPECT_EQ(rec.texts(), QStringList {"Данные обновлены."});
    EXPECT_EQ(stored(7), "Беларусь|1|9|2011-05-04|5678|0");
    EXPECT_EQ(stored(8), "Казахстан|0|10|2009-01-02||1");

    pick(41);
    EXPECT_EQ(f->shownRecord(), 8);
    EXPECT_EQ(f->Editcitizenship->text(), "Казахстан");
    // Enter on a row picks it too.
    f->DBGrid1->setFocus();
    f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(GridDriver(f->DBGrid1).rowOf(40), 0));
    EXPECT_EQ(f->shownRecord(), 8);   // moving alone picks nobody
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f->DBGrid1, &enter);
    EXPECT_EQ(f->shownRecord(), 7);
    EXPECT_EQ(f->Editcitizenship->text(), "Беларусь");
}

// A pupil listed a moment ago has lost his additional row, and a second
// coordinator's program is writing a new one right now: our pick's count waits
// for it and shows what was written, instead of adding a second row (the
// shared database need not have a unique key on the pupil).
TEST_F(AdditionalDataTest, APupilPickedByTwoCoordinatorsAtOnceOpens)
{
    search("Кравцов");
    ASSERT_EQ(window()->list()->recordCount(), 1);
    db->exec("DELETE FROM tkz_users4add WHERE usersID=40");
    ConcurrentWriter other(*db,
        {"INSERT INTO tkz_users4add (usersID, classStudy, birthday, citizenship, gender, ovz)"
         " VALUES (40, 8, '2011-05-04', 'Армения', 0, 0)"},
        "SELECT count(*) as kol FROM `tkz_users4add`");
    ASSERT_TRUE(other.written()) << other.error().toStdString();
    pick(40);
    EXPECT_TRUE(other.sawWait());
    EXPECT_EQ(w->dialogs().count(), 0) << w->dialogs().texts().join("|").toStdString();
    EXPECT_EQ(db->count("tkz_users4add WHERE usersID=40"), 1);
    EXPECT_EQ(window()->Editcitizenship->text(), "Армения");
    EXPECT_EQ(window()->ComboBoxclassStudy->currentText(), "8");
    EXPECT_TRUE(window()->BitBtn3->isEnabled());
}

// A pupil listed a moment ago has lost his additional row: picking him adds
// one row, dated today until a birth date is entered, and picking him again,
// or after a new search, adds no second.
TEST_F(AdditionalDataTest, APupilWithoutHisRowGetsOneAndOnlyOne)
{
    search("Кравцов");
    ASSERT_EQ(window()->list()->recordCount(), 1);
    db->exec("DELETE FROM tkz_users4add WHERE usersID=40");
    const QDate before = QDate::currentDate();
    pick(40);
    pick(40);
    search("Кравцов");
    EXPECT_EQ(window()->list()->recordCount(), 1);
    pick(40);
    EXPECT_EQ(w->dialogs().count(), 0) << w->dialogs().texts().join("|").toStdString();
    EXPECT_EQ(db->count("tkz_users4add WHERE usersID=40"), 1);
    const QDate birthday = db->scalar("SELECT birthday FROM tkz_users4add WHERE usersID=40").toDate();
    EXPECT_TRUE(birthday == before || birthday == QDate::currentDate()) << birthday.toString().toStdString();
    EXPECT_TRUE(window()->BitBtn3->isEnabled());
}

// A class nobody recorded shows no class and cannot be saved without one; a
// birth date nobody recorded shows as unknown and stays NULL when saved,
// until one is entered.
TEST_F(AdditionalDataTest, AnUnrecordedClassOrBirthDateIsNeverMadeUp)
{
    TFormEmergencyAdd* f = window();
    DialogRecorder& rec = w->dialogs();
    search("Котов");
    pick(42);
    ASSERT_EQ(f->shownRecord(), 9);
    EXPECT_EQ(f->ComboBoxclassStudy->currentText(), "");
    EXPECT_EQ(f->Datebirthday->text(), "не указана");

    f->BitBtn3->click();
    EXPECT_EQ(rec.texts(), QStringList {"Не указан класс обучения"});
    EXPECT_EQ(stored(9), "РФ|1|-|-||0");

    rec.clear();
    f->ComboBoxclassStudy->setEditText("7");
    f->BitBtn3->click();
    EXPECT_EQ(rec.texts(), QStringList {"Данные обновлены."});
    EXPECT_EQ(stored(9), "РФ|1|7|-||0");

    f->Datebirthday->setDate(QDate(2017, 3, 8));
    rec.clear();
    f->BitBtn3->click();
    EXPECT_EQ(rec.texts(), QStringList {"Данные обновлены."});
    EXPECT_EQ(stored(9), "РФ|1|7|2017-03-08||0");
    pick(42);
    EXPECT_EQ(f->Datebirthday->date(), QDate(2017, 3, 8));
}

}   // namespace
