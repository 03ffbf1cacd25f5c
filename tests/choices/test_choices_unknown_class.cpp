// A pupil whose class was never recorded (registered in a hurry) chooses
// olympiads and events: the choices take part in no known class (NULL),
// never in a class 0.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ChoicesSupport.h"
#include "WindowFixture.h"
#include "participants/UnitSetEduUser.h"
#include "participants/UnitSetEventUser.h"

namespace {

// Ильин (104) of area 1 without a class; he chose Физика this year.
class UnknownClassChoicesTest : public AreaTest {
protected:
    // Adds pupil 104 with a NULL class in tkz_users4add and a stored Физика choice at class 7,
    // plus one active regional event for the current year.
    UnknownClassChoicesTest()
        : AreaTest(QStringLiteral(
            "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, areaID, schoolID,"
            " isActive) VALUES (104, 4, '%1', '%2', '%2', '', 'ilyin@x.ru', 1, 1, 1);\n"
            "INSERT INTO tkz_users4add (usersID, classStudy) VALUES (104, NULL);\n"
            "INSERT INTO tkz_userseducation (usersID, educationListID, periodsID, classPart)"
            " VALUES (104, 2, 2, 7);\n"
            "INSERT INTO tkz_educationallist_reg (id, nameEdu, isActive, idPeriod)"
            " VALUES (1, 'Турнир Эйлера', 1, 2)")
                       .arg(b64("Ильин"), b64("Илья")))
    { }
    // Returns "event:class" pairs of pupil 104 in year 2 joined by commas, with '-' for a NULL
    // class, e.g. "1:-,2:-".
    QString classes(const char* table) const
    {
        return db
            ->scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(educationListID, ':', IFNULL(classPart, '-'))"
                                    " ORDER BY educationListID) FROM %1 WHERE usersID=104 AND periodsID=2")
                         .arg(QString::fromLatin1(table)))
            .toString();
    }
};

TEST_F(UnknownClassChoicesTest, ChoicesOfAPupilWithoutAClassTakePartInNone)
{
    {
        WindowFixture<TFormSetEduUser> w;
        w->EditSurName->setText("Ильин");
        w->BitBtn2->click();
        ASSERT_EQ(w->list()->recordCount(), 1);
        w->CheckListBox1->findItems("1. Математика", Qt::MatchExactly).first()->setCheckState(Qt::Checked);
        w->BitBtn3->click();
        EXPECT_EQ(w.dialogs().texts(), QStringList {"Данные обновленв в БД."});
    }
    // Both choices now have a NULL class: the new Математика choice and Физика, whose stored 7 is
    // replaced because staying choices take the pupil's current class.
    EXPECT_EQ(classes("tkz_userseducation"), "1:-,2:-");

    WindowFixture<TFormSetEventUser> w;
    w->EditSurName->setText("Ильин");
    w->BitBtn2->click();
    w->findChild<QCheckBox*>("check_1")->setChecked(true);
    w->BitBtn3->click();
    EXPECT_EQ(w.dialogs().texts(), QStringList {"Данные обновлены"});
    // The event window stores the unknown class as NULL too, not 0.
    EXPECT_EQ(classes("tkz_userseducation_reg"), "1:-");
}

}   // namespace
