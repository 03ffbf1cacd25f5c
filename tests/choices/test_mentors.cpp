// The mentors window and its dialog, driven as the coordinator works them:
// the pupil's mentor rows, the edit with the school picker, the live and the
// final checks of the typed texts, and an update the server refuses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "ChoicesSupport.h"
#include "DialogRecorder.h"
#include "GridDriver.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "participants/UnitMentorEdit.h"
#include "participants/UnitMentors.h"
#include "participants/UnitSchoolMO.h"
#include "ui/DbLookupCombo.h"

namespace {

bool isRed(const QLineEdit* e)
{
    return e->styleSheet().contains("background: red") && e->styleSheet().contains("color: white");
}

class MentorsTest : public AreaTest {
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        // A row whose mentor type does not exist is not listed.
        db->exec("INSERT INTO tkz_usersmentor (id, usersID, educationListID, periodsID, usersmentortypeID, surname)"
                 " VALUES (504, 100, 3, 2, 99, 'Потерянный')");
        w.open();
    }
    // Finds a pupil and clicks the row.
    void pick(const QString& surname)
    {
        w->EditSurName->setText(surname);
        w->BitBtn2->click();
        ASSERT_EQ(w->list()->recordCount(), 1);
        GridDriver(w->DBGrid1).clickRow(0);
    }
    // Clicks the mentor row of an olympiad.
    void pickMentor(const QString& olympiad)
    {
        Dataset* m = w->mentors();
        for (int r = 0; r < m->recordCount(); ++r)
            if (m->value(r, "nameEdu").toString() == olympiad) {
                GridDriver(w->DBGrid2).clickRow(r);
                return;
            }
        ADD_FAILURE() << "no mentor row of " << olympiad.toStdString();
    }
    QStringList mentorRow(int id) const
    {
        QSqlQuery q(db->db());
        q.exec(QString("SELECT usersmentortypeID, surname, name, patronymic, placeOfwork, postWork, phone, email"
                       " FROM tkz_usersmentor WHERE id=%1")
                   .arg(id));
        QStringList out;
        if (q.next())
            for (int i = 0; i < 8; ++i)
                out << q.value(i).toString();
        return out;
    }
    static void fill(TFormMentorEdit* d, const QStringList& texts)
    {
        QLineEdit* edits[] = {d->Editsurname, d->Editname, d->Editpatronymic, d->EditplaceOfwork, d->EditpostWork,
            d->EditPhone, d->EditEmail};
        for (int i = 0; i < 7; ++i)
            edits[i]->setText(texts.at(i));
    }

    WindowFixture<TFormMentors> w {openLater};
};

TEST_F(MentorsTest, ThePupilsMentorRowsOfTypesThatExist)
{
    EXPECT_EQ(w->windowTitle(), "Изменение сведений о наставниках участников в соответствии с выбранными олимпиадами");
    DialogRecorder& rec = w.dialogs();
    pick("Иванов");
    Dataset* m = w->mentors();
    ASSERT_EQ(m->recordCount(), 2);
    EXPECT_EQ(m->value(0, "nameEdu").toString(), "Математика");
    EXPECT_EQ(m->value(0, "namementor").toString(), "Педагог дополнительного образования");
    EXPECT_EQ(m->value(0, "surname").toString(), "Сидорова");
    EXPECT_EQ(m->value(1, "nameEdu").toString(), "Физика");
    EXPECT_EQ(rec.count(), 0);
    EXPECT_FALSE(w->BitBtn4->isEnabled());
    pickMentor("Физика");
    EXPECT_TRUE(w->BitBtn4->isEnabled());

    // A pupil without choices: the box, and nothing to edit.
    pick("Петров");
    EXPECT_EQ(m->recordCount(), 0);
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    EXPECT_EQ(rec.last().text, "Для этого участника необходимо назначить олимпиады");
    EXPECT_FALSE(w->BitBtn4->isEnabled());

    // "X" empties both lists and disables editing.
    pick("Иванов");
    pickMentor("Математика");
    w->SpeedButton1->click();
    EXPECT_TRUE(w->EditSurName->text().isEmpty());
    EXPECT_EQ(w->list()->recordCount(), 0);
    EXPECT_EQ(m->recordCount(), 0);
    EXPECT_FALSE(w->BitBtn4->isEnabled());
}

// The dialog shows the row; the workplace is picked from the full names of
// the area's schools; names are normalised, the rest trimmed.
TEST_F(MentorsTest, EditWithTheSchoolPicker)
{
    pick("Иванов");
    pickMentor("Физика");
    const int row = w->mentors()->current();
    QString heading, pickerTitle;
    QStringList schools;
    int pickerWidth = 0;
    int pickerRoom = 0;   // the screen's width less the picker's frame
    ModalDialog::next<TFormMentorEdit>([&](TFormMentorEdit* d) {
        heading = d->Label2->text();
        EXPECT_EQ(d->windowTitle(), "Изменение сведений о наставнике");
        EXPECT_EQ(d->DBLookupComboBox1->currentText(), "Учитель образовательной организации");
        d->DBLookupComboBox1->setKeyValue(3);
        fill(d, {"  петрова ", "мария-анна", "ивановна", "", " учитель физики ", " +7 900 2 ", " p@x.ru "});
        ModalDialog::next<TFormSchoolMO>([&](TFormSchoolMO* p) {
            pickerTitle = p->windowTitle();
            pickerWidth = p->width();
            pickerRoom = p->screen()->availableGeometry().width() - (p->frameGeometry().width() - p->width());
            for (int i = 0; i < p->ListBox1->count(); ++i)
                schools << p->ListBox1->item(i)->text();
            p->ListBox1->setCurrentRow(0);
            p->BitBtn1->click();
        });
        d->SpeedButton1->click();
        EXPECT_EQ(d->EditplaceOfwork->text(), "МАОУ Гимназия №2");
        EXPECT_TRUE(d->BitBtn1->isEnabled());
        d->BitBtn1->click();
    });
    w->BitBtn4->click();
    EXPECT_EQ(heading, "Участник - Иванов Пётр Сергеевич. Олимпиада - Физика");
    EXPECT_EQ(pickerTitle, "Список ОО (школ) Вашего муниципального образования для выбора места работы");
    // Widened to 1500 pixels, as far as the screen allows.
    EXPECT_EQ(pickerWidth, std::min(1500, pickerRoom));
    EXPECT_EQ(schools, (QStringList {"МАОУ Гимназия №2", "МБОУ Средняя школа №1"}));
    EXPECT_EQ(mentorRow(501),
        (QStringList {
            "3", "Петрова", "Мария-Анна", "Ивановна", "МАОУ Гимназия №2", "учитель физики", "+7 900 2", "p@x.ru"}));
    EXPECT_EQ(mentorRow(500).at(1), "Сидорова");
    // The list is read again and stays on the edited row.
    EXPECT_EQ(w->mentors()->current(), row);
    EXPECT_EQ(w->mentors()->value(row, "surname").toString(), "Петрова");
}

// The live check colours the edited field and decides "Сохранить" from it;
// the phone is never checked, its change re-checks the position.  On OK the texts are checked in their order, the
// first failure is told and focused, and the dialog stays.
TEST_F(MentorsTest, LatinLettersAreCaughtLiveAndInOrder)
{
    pick("Иванов");
    pickMentor("Математика");
    const QStringList good {"Петрова", "Мария", "Ивановна", "Школа №1", "Учитель", "+7 900", "p@x.ru"};
    struct Case {
        int field;
        const char* message;
    };
    const Case cases[] = {
        {0, "В фамилии используются недопустимые символы"},
        {1, "В имени используются недопустимые символы"},
        {2, "В отчестве используются недопустимые символы"},
        {3, "В поле места работы используются недопустимые символы"},
        {4, "В поле должности используются недопустимые символы"},
    };
    DialogRecorder& rec = w.dialogs();
    ModalDialog::next<TFormMentorEdit>([&](TFormMentorEdit* d) {
        QLineEdit* edits[] = {d->Editsurname, d->Editname, d->Editpatronymic, d->EditplaceOfwork, d->EditpostWork};
        // Live: a phone with letters is not refused; it re-checks the position.
        fill(d, good);
        d->EditPhone->setText("+7 abc");
        EXPECT_FALSE(isRed(d->EditPhone));
        EXPECT_FALSE(isRed(d->EditpostWork));
        EXPECT_TRUE(d->BitBtn1->isEnabled());
        d->EditPhone->setText("+7 900");
        EXPECT_FALSE(isRed(d->EditPhone));
        EXPECT_TRUE(d->BitBtn1->isEnabled());
        // Typing the e-mail, Latin by nature, colours nothing.
        d->EditEmail->setText("new@x.ru");
        EXPECT_FALSE(isRed(d->EditEmail));
        EXPECT_TRUE(d->BitBtn1->isEnabled());

        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            fill(d, good);
            edits[c.field]->setText("Smith");
            EXPECT_TRUE(isRed(edits[c.field]));
            EXPECT_FALSE(d->BitBtn1->isEnabled());
            // A field edited after it decides the button again, as designed;
            // the check on OK still catches the Latin text.
            QLineEdit* after = c.field == 0 ? d->Editname : d->Editsurname;
            after->setText(after->text() + "а");
            ASSERT_TRUE(d->BitBtn1->isEnabled());
            rec.clear();
            d->BitBtn1->click();
            ASSERT_EQ(rec.count(), 1);
            EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
            EXPECT_EQ(rec.last().text, QString(c.message));
            EXPECT_EQ(d->focusWidget(), edits[c.field]);
            EXPECT_TRUE(d->isVisible());
        }
        // Emptied fields pass on OK; a picked Latin workplace is refused.
        fill(d, {"", "", "", "School", "", "", ""});
        EXPECT_TRUE(isRed(d->EditplaceOfwork));
        d->reject();
    });
    w->BitBtn4->click();
    EXPECT_EQ(mentorRow(500).at(1), "Сидорова");
}

// An update the server refuses is told, and the dialog stays with what was
// typed; cancelling then leaves the row as it was.
TEST_F(MentorsTest, AFailedUpdateKeepsTheDialog)
{
    db->exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON tkz_usersmentor FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'mentors are read-only now'");
    pick("Иванов");
    pickMentor("Математика");
    const QStringList before = mentorRow(500);
    DialogRecorder& rec = w.dialogs();
    bool stayed = false;
    QString kept;
    ModalDialog::next<TFormMentorEdit>([&](TFormMentorEdit* d) {
        d->Editsurname->setText("Кузнецова");
        d->EditPhone->setText("+7 902");
        d->BitBtn1->click();
        stayed = d->isVisible();
        kept = d->Editsurname->text();
        d->BitBtn2->click();
    });
    w->BitBtn4->click();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept, "Кузнецова");
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_TRUE(rec.last().text.contains("mentors are read-only now")) << rec.last().text.toStdString();
    EXPECT_EQ(mentorRow(500), before);
}

}   // namespace
