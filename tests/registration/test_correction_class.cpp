// Correcting a pupil whose class was never recorded (registered in a hurry):
// the dialog shows no class and refuses to save without one, so no class 0
// reaches the pupil's entries and choices of the year.
#include <QRadioButton>
#include <QTimer>

#include "RegistrationSupport.h"
#include "participants/UnitChangeGenData.h"
#include "participants/UnitGeneralDataPart.h"

namespace {

class CorrectionClassTest : public RegistrationDbTest {
protected:
    void SetUp() override
    {
        RegistrationDbTest::SetUp();
        // Котов (42): no class anywhere this year; a choice of last year in class 6.
        db->execScript(QStringLiteral(
            "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, areaID, schoolID, isActive)"
            " VALUES (42, 4, '%1', '%2', '%3', '', 'kotov@x.ru', 1, 2, 1);\n"
            "INSERT INTO tkz_users4add (usersID, classStudy, birthday) VALUES (42, NULL, NULL);\n"
            "INSERT INTO tkz_application (userID, classStudy, classPart, educationlListID, levelolimpID, periodID, areaID)"
            " VALUES (42, NULL, NULL, 1, 1, 2, 1);\n"
            "INSERT INTO tkz_application_reg (userID, classStudy, classPart, educationListID, periodID, areaID)"
            " VALUES (42, NULL, NULL, 1, 2, 1);\n"
            "INSERT INTO tkz_userseducation (usersID, educationListID, periodsID, classPart)"
            " VALUES (42, 1, 2, NULL), (42, 2, 1, 6);\n"
            "INSERT INTO tkz_userseducation_reg (usersID, educationListID, periodsID, classPart) VALUES (42, 1, 2, NULL)")
                           .arg(b64("Котов"), b64("Пётр"), b64("Петрович")));
    }
    // Every class the correction may write, as one text.
    QString classes() const
    {
        return QStringList {
            text("SELECT IFNULL(classStudy, '-') FROM tkz_users4add WHERE usersID=42"),
            text("SELECT GROUP_CONCAT(CONCAT_WS('/', IFNULL(classStudy, '-'), IFNULL(classPart, '-')))"
                 " FROM tkz_application"),
            text("SELECT GROUP_CONCAT(CONCAT_WS('/', IFNULL(classStudy, '-'), IFNULL(classPart, '-')))"
                 " FROM tkz_application_reg"),
            text("SELECT GROUP_CONCAT(CONCAT(periodsID, ':', IFNULL(classPart, '-')) ORDER BY id)"
                 " FROM tkz_userseducation"),
            text("SELECT GROUP_CONCAT(IFNULL(classPart, '-')) FROM tkz_userseducation_reg"),
        }
            .join(" | ");
    }
};

TEST_F(CorrectionClassTest, NoClassIsRefusedUntilOneIsChosen)
{
    DialogRecorder rec;
    TFormChangeGenData w;
    w.EditSurName->setText("Котов");
    w.BitBtn2->click();
    ASSERT_EQ(w.list()->recordCount(), 1);
    const QString before = classes();
    EXPECT_EQ(before, "- | -/- | -/- | 2:-,1:6 | -");

    int chosenAtOpening = -1;
    bool stayedOpen = false;
    QString focused;
    ModalDialog::next<TFormGeneralDataPart>([&](TFormGeneralDataPart* d) {
        chosenAtOpening = d->RadioClassStudy->classStudy();
        d->BitBtn1->click();
        stayedOpen = d->isVisible();
        focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        d->findChild<QRadioButton*>("RadioClassStudy7")->setChecked(true);
        d->BitBtn1->click();
        if (d->isVisible())
            d->BitBtn2->click();
    });
    w.BitBtn3->click();
    EXPECT_EQ(chosenAtOpening, 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(focused, "RadioClassStudy1");
    ASSERT_EQ(rec.count(), 2);
    EXPECT_EQ(rec.records().at(0).kind, Dialogs::Kind::Error);
    EXPECT_EQ(rec.records().at(0).text, "Не выбран класс обучения");
    EXPECT_EQ(rec.last().text, "Данные обновлены.");
    // The chosen class everywhere in this year; last year's choice keeps its own.
    EXPECT_EQ(classes(), "7 | 7/7 | 7/7 | 2:7,1:6 | 7");
}

}   // namespace
