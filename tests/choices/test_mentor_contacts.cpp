// The mentor dialog's contacts: the phone and the e-mail are never checked
// themselves; typing in either re-checks the position field, which then
// colours itself and decides "Сохранить".  A phone with letters is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "ChoicesSupport.h"
#include "GridDriver.h"
#include "WindowFixture.h"
#include "data/Dataset.h"
#include "participants/UnitMentorEdit.h"
#include "participants/UnitMentors.h"

namespace {

// Only the red background is checked, so any style that sets it counts as coloured.
bool isRed(const QLineEdit* e)
{
    return e->styleSheet().contains("background: red");
}

class MentorContactsTest : public AreaTest { };

TEST_F(MentorContactsTest, ContactsReCheckThePositionAndAreNeverRefused)
{
    WindowFixture<TFormMentors> w;
    w->EditSurName->setText("Иванов");
    w->BitBtn2->click();
    // Picks the single pupil found, then the mentor row with id 500; editing is possible only once
    // a mentor row is current.
    GridDriver(w->DBGrid1).clickRow(0);
    GridDriver mentors(w->DBGrid2);
    mentors.clickRow(mentors.rowOf(500));
    ASSERT_TRUE(w->BitBtn4->isEnabled());

    // One typing step, with the position field's colour and the Save button's state expected right
    // after it.
    struct Step {
        const char* what;
        const char* field;   // the edit typed into
        QString text;
        bool positionRed;
        bool saveEnabled;
    };
    // The steps run in order, and each keeps the texts left by the ones before. In step 3 the
    // position still reads "Teacher" and stays red, yet typing a name enables Save, because the
    // field edited last decides the button.
    const Step steps[] = {
        {"a phone with letters", "EditPhone", "+7 abc", false, true},
        {"a Latin position", "EditpostWork", "Teacher", true, false},
        {"a name fixes the button alone", "Editname", "Мария", true, true},
        {"the phone re-checks the Latin position", "EditPhone", "+7 abcd", true, false},
        {"a Cyrillic position", "EditpostWork", "Учитель", false, true},
        {"a Latin e-mail", "EditEmail", "new@x.ru", false, true},
        {"an emptied position", "EditpostWork", "", false, false},
        {"the e-mail re-checks the empty position", "EditEmail", "n@x.ru", false, false},
        {"the position again", "EditpostWork", "Методист", false, true},
    };
    bool checked = false;
    // Registers the handler that runs once the mentor dialog opens modally from the BitBtn4 click
    // below.
    ModalDialog::next<TFormMentorEdit>([&](TFormMentorEdit* d) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            auto* edit = d->findChild<QLineEdit*>(s.field);
            edit->setText(s.text);
            EXPECT_EQ(isRed(d->EditpostWork), s.positionRed);
            // A contact never colours itself.
            EXPECT_FALSE(isRed(d->EditPhone));
            EXPECT_FALSE(isRed(d->EditEmail));
            EXPECT_EQ(d->BitBtn1->isEnabled(), s.saveEnabled);
        }
        checked = true;
        // If Save left the dialog open, it is rejected so that the modal call can return and the
        // test goes on.
        d->BitBtn1->click();
        if (d->isVisible())
            d->reject();
    });
    w->BitBtn4->click();
    // Fails if the handler never ran, for example when the dialog did not open.
    EXPECT_TRUE(checked);
    EXPECT_EQ(w.dialogs().count(), 0) << w.dialogs().texts().join("|").toStdString();
    // The last texts typed are stored as they are, the phone's letters included.
    EXPECT_EQ(
        db->scalar("SELECT CONCAT_WS('|', name, postWork, phone, email) FROM tkz_usersmentor WHERE id=500").toString(),
        "Мария|Методист|+7 abcd|n@x.ru");
}

}   // namespace
