// "X" of the mentors window closes both lists, and closing a list posts what
// is staged in it: a change the server refuses is shown in the error box
// instead of unwinding through the button, the window stays open and both
// lists are closed; an accepted change is stored, nothing lost.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "DialogRecorder.h"
#include "GridDriver.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "participants/UnitMentors.h"

namespace {

// Pupil 100 Иванов of area 1 with one mentor row for Математика this year.
QString mentorsFixture()
{
    return QStringLiteral(
        "INSERT INTO tkz_areas (id, name) VALUES (1, 'Вельтинский район');\n"
        "INSERT INTO tkz_periods (id, name, active) VALUES (1, '2024-2025', 0), (2, '2025-2026', 1);\n"
        "INSERT INTO tkz_educationallist (id, nameEdu, ElementarySchool, isActive) VALUES (1, 'Математика', 0, 1);\n"
        "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, email, areaID, schoolID, isActive) VALUES"
        " (1, 3, '%2', '%2', '%2', 'mk@x.ru', 1, 1, 1), (100, 4, '%1', '%2', '%2', 'ivanov@x.ru', 1, 1, 1);\n"
        "INSERT INTO tkz_users4add (usersID, classStudy) VALUES (100, 9);\n"
        "INSERT INTO tkz_userseducation (usersID, educationListID, periodsID, classPart) VALUES (100, 1, 2, 9);\n"
        "INSERT INTO tkz_usersmentor (id, usersID, educationListID, periodsID, usersmentortypeID, surname)"
        " VALUES (500, 100, 1, 2, 2, 'Сидорова')")
        .arg(b64("Иванов"), b64("Тест"));
}

TEST(MentorsClear, StagedChangeIsPostedOrItsRefusalShownAndTheWindowStays)
{
    struct Case {
        const char* name;
        bool refuse;
        QString stored;
        QStringList boxes;
    };
    const QList<Case> cases = {
        {"accepted", false, "Новикова", {}},
        {"refused by the server", true, "Сидорова", {"mentor rows are closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDb db(mentorsFixture());
        if (c.refuse)
            db.exec("CREATE TRIGGER keep_mentor BEFORE UPDATE ON tkz_usersmentor FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'mentor rows are closed'");
        db.startDataModule();
        db.signIn(1, 1);
        {
            WindowFixture<TFormMentors> w;
            w->EditSurName->setText("Иванов");
            w->BitBtn2->click();
            GridDriver(w->DBGrid1).clickRow(0);
            Dataset* m = w->mentors();
            ASSERT_EQ(m->recordCount(), 1);
            // An edit staged in the mentor rows, as an editing grid stages one.
            m->setUpdateTable("tkz_usersmentor", "id", {"surname"});
            m->setValue(0, m->fieldIndex("surname"), "Новикова");

            w->SpeedButton1->click();

            EXPECT_EQ(w.dialogs().texts(), c.boxes);
            ASSERT_NE(w.get(), nullptr);
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(m->isOpen());
            EXPECT_FALSE(w->list()->isOpen());
            EXPECT_FALSE(w->BitBtn4->isEnabled());
            EXPECT_TRUE(w->EditSurName->text().isEmpty());
            EXPECT_EQ(db.scalar("SELECT surname FROM tkz_usersmentor WHERE id=500").toString(), c.stored);
        }
        delete DataMC;
        DataMC = nullptr;
    }
}

}   // namespace
