// A pupil's additional data and the correction of personal data, as the
// coordinator works the two windows.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>

#include "GridDriver.h"
#include "RegistrationSupport.h"
#include "WindowFixture.h"
#include "data/Dataset.h"
#include "participants/UnitChangeGenData.h"
#include "participants/UnitEmergencyAdd.h"
#include "participants/UnitGeneralDataPart.h"
#include "ui/DbLookupCombo.h"

namespace {

// Two pupils of area 1.  Кравцов (40, class 8) has entries of the current
// year (period 2) and of the last one (period 1) in all four tables.
QString pupilsFixture()
{
    // Names, phone and SNILS go in through b64, so the tables hold encoded text and the checks
    // below compare against b64 of the expected value. Period 2 is the active period of the
    // registration fixture and period 1 the inactive one, so every table holds rows a correction
    // must change and rows it must leave alone.
    return QStringLiteral(
        "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, areaID, schoolID, isActive) VALUES"
        " (40, 4, '%1', '%3', '%4', '%5', 'kravtsov@x.ru', 1, 1, 1),"
        " (41, 4, '%2', '%3', '%4', '', 'krylov@x.ru', 1, 2, 1);\n"
        "INSERT INTO tkz_users4add (id, usersID, classStudy, birthday, citizenship, gender, snils, INN, ovz) VALUES"
        " (7, 40, 8, '2011-05-04', 'РФ', 1, '%6', '1234', 0),"
        " (8, 41, 10, '2009-01-02', 'Казахстан', 0, '', '', 1);\n"
        "INSERT INTO tkz_application (userID, classStudy, classPart, educationlListID, levelolimpID, periodID, areaID) VALUES"
        " (40, 8, 8, 1, 1, 2, 1), (40, 8, 10, 2, 2, 2, 1), (40, 7, 7, 1, 1, 1, 1);\n"
        "INSERT INTO tkz_application_reg (userID, classStudy, classPart, educationListID, periodID, areaID) VALUES"
        " (40, 8, 8, 1, 2, 1), (40, 7, 7, 1, 1, 1);\n"
        "INSERT INTO tkz_userseducation (usersID, educationListID, periodsID, classPart) VALUES"
        " (40, 1, 2, 8), (40, 2, 2, 9), (40, 1, 1, 7);\n"
        "INSERT INTO tkz_userseducation_reg (usersID, educationListID, periodsID, classPart) VALUES"
        " (40, 1, 2, 8), (40, 1, 1, 7)")
        .arg(b64("Кравцов"), b64("Крылов"), b64("Пётр"), b64("Петрович"), b64("+7 900"), b64("123-456-789 01"));
}

// Each test starts from the registration area with both pupils and all their entries added on top.
class ParticipantDataTest : public RegistrationDbTest {
protected:
    void SetUp() override
    {
        RegistrationDbTest::SetUp();
        // Runs after the base SetUp so the areas, schools and periods these rows refer to already
        // exist.
        db->execScript(pupilsFixture());
    }
    // Everything a correction may touch, as one text.
    QString snapshot() const
    {
        QStringList parts;
        // Each query collapses one table into one line ordered by id, so any changed, added or
        // removed row changes the joined text.
        for (const char* sql :
            {"SELECT GROUP_CONCAT(CONCAT_WS(',', surname, name, patronymic, phone, schoolID) ORDER BY id) FROM tkz_users",
                "SELECT GROUP_CONCAT(CONCAT_WS(',', usersID, classStudy) ORDER BY id) FROM tkz_users4add",
                "SELECT GROUP_CONCAT(CONCAT_WS(',', id, classStudy, classPart) ORDER BY id) FROM tkz_application",
                "SELECT GROUP_CONCAT(CONCAT_WS(',', id, classStudy, classPart) ORDER BY id) FROM tkz_application_reg",
                "SELECT GROUP_CONCAT(CONCAT_WS(',', id, classPart) ORDER BY id) FROM tkz_userseducation",
                "SELECT GROUP_CONCAT(CONCAT_WS(',', id, classPart) ORDER BY id) FROM tkz_userseducation_reg"})
            parts << text(sql);
        // Comparing this text before and after an action is how the tests show that nothing was
        // written.
        return parts.join(" | ");
    }
};

// Save stays disabled while a pupil is merely the current row after a search; only a click on a
// row enables it.
TEST_F(ParticipantDataTest, EditorsShowThePickedPupilAndSaveOnlyThen)
{
    WindowFixture<TFormEmergencyAdd> w;
    DialogRecorder& rec = w.dialogs();
    QPushButton* save = button(w.get(), "BitBtn3");
    EXPECT_FALSE(save->isEnabled());
    // The found pupils stand under their heading, which names the grid.
    EXPECT_EQ(w->LabelParticipants->text(), "Участники");
    EXPECT_EQ(w->LabelParticipants->buddy(), w->DBGrid1);
    EXPECT_EQ(w->DBGrid1->accessibleName(), "Участники");
    button(w.get(), "BitBtn2")->click();   // empty text: every pupil
    ASSERT_EQ(w->list()->recordCount(), 2);

    // Кравцов comes first (by the stored surname) and is shown once picked.
    ASSERT_EQ(w->list()->value(w->list()->current(), "id").toInt(), 40);
    EXPECT_FALSE(save->isEnabled());
    // The click loads pupil 40's additional row (record 7) into the editors.
    GridDriver(w->DBGrid1).clickRow(0);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(w->shownRecord(), 7);
    EXPECT_EQ(w->Editcitizenship->text(), "РФ");
    EXPECT_EQ(w->ComboBoxgender->currentText(), "М");
    EXPECT_EQ(w->ComboBoxclassStudy->currentText(), "8");
    EXPECT_EQ(w->Datebirthday->date(), QDate(2011, 5, 4));
    EXPECT_EQ(w->MaskEditsnils->text(), "123-456-789 01");
    EXPECT_EQ(w->Editinn->text(), "1234");
    EXPECT_EQ(w->ComboBoxovz->currentText(), "НЕТ");

    // Picking the other row shows the other pupil.
    GridDriver(w->DBGrid1).clickRow(1);
    EXPECT_EQ(w->shownRecord(), 8);
    EXPECT_EQ(w->Editcitizenship->text(), "Казахстан");
    EXPECT_EQ(w->ComboBoxgender->currentText(), "Ж");
    EXPECT_EQ(w->ComboBoxovz->currentText(), "ДА");
    EXPECT_EQ(w->MaskEditsnils->text(), "-- ");   // nothing stored: the separators alone

    // Saved untouched: the SNILS is stored as its blank mask, as the
    // region's other programs read an untouched field.
    w->ComboBoxclassStudy->setCurrentIndex(10);
    // The class combo's index 10 is read back below as stored class 11.
    save->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Данные обновлены.");
    QSqlQuery q(db->db());
    ASSERT_TRUE(
        q.exec("SELECT citizenship, gender, classStudy, birthday, snils, INN, ovz FROM tkz_users4add WHERE id=8"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Казахстан");
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toInt(), 11);
    EXPECT_EQ(q.value(3).toDate(), QDate(2009, 1, 2));
    // SNILS is compared as b64 of the blank mask, while the other fields of the row are stored
    // plain.
    EXPECT_EQ(q.value(4).toString(), b64("   -   -      "));
    EXPECT_EQ(q.value(5).toString(), "");
    EXPECT_EQ(q.value(6).toInt(), 1);

    // Shown again as nothing typed, and saved so again.
    GridDriver(w->DBGrid1).clickRow(1);
    EXPECT_EQ(w->MaskEditsnils->text(), "-- ");
    save->click();
    EXPECT_EQ(text("SELECT snils FROM tkz_users4add WHERE id=8"), b64("   -   -      "));
    // Half typed: the free positions are blanks.
    w->MaskEditsnils->setText("12345");
    save->click();
    // With five digits typed, the first positions and the separators between them fill in, and
    // every remaining position is stored as a blank.
    EXPECT_EQ(text("SELECT snils FROM tkz_users4add WHERE id=8"), b64("123-45 -      "));

    // A typed SNILS is stored as the Base64 of the masked text.
    w->MaskEditsnils->setText("98765432100");
    w->Datebirthday->setDate(QDate(2008, 2, 3));
    rec.clear();
    save->click();
    EXPECT_EQ(rec.texts(), QStringList {"Данные обновлены."});
    EXPECT_EQ(text("SELECT snils FROM tkz_users4add WHERE id=8"), b64("987-654-321 00"));
    // A changed birth date is saved along with the SNILS in the same click.
    EXPECT_EQ(db->scalar("SELECT birthday FROM tkz_users4add WHERE id=8").toDate(), QDate(2008, 2, 3));

    // A search that finds nobody leaves the picked pupil in the editors.
    w->EditSurName->setText("Нетакого");
    button(w.get(), "BitBtn2")->click();
    EXPECT_EQ(w->list()->recordCount(), 0);
    // Save stays enabled after the empty search because the editors still hold pupil 8.
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(w->shownRecord(), 8);
}

// Each case puts one bad value into one field and expects one error naming it, focus on that
// field, and the stored row of pupil 40 unchanged.
TEST_F(ParticipantDataTest, AdditionalDataChecks)
{
    struct Case {
        const char* field;
        QString text;
        QString message;
    };
    const QList<Case> cases = {
        {"Editcitizenship", " ", "Не указано гражанство"},
        {"Editcitizenship", "Russia", "Поле гражданство содержит недопустимые символы"},
        {"ComboBoxgender", "", "Не выбрана гендерная принадлежность (пол)"},
        {"ComboBoxgender", "M", "Поле выбора пола содержатся недопустимые символы"},   // a Latin M
        {"ComboBoxgender", "Х", "Поле выбора пола содержатся недопустимые символы"},   // not an item
        {"ComboBoxclassStudy", "", "Не указан класс обучения"},
        {"ComboBoxclassStudy", "1a", "Поле класс обучения содержит недопустимые символы"},
        {"ComboBoxclassStudy", "12", "Поле класс обучения содержит недопустимые символы"},
        {"ComboBoxovz", "", "Не указано наличие ОВЗ"},
        {"ComboBoxovz", "NO", "Поле наличие ОВЗ содержит недопустимые символы"},
    };
    WindowFixture<TFormEmergencyAdd> w;
    button(w.get(), "BitBtn2")->click();
    GridDriver(w->DBGrid1).clickRow(0);
    ASSERT_EQ(w->shownRecord(), 7);
    const QString before =
        text("SELECT CONCAT_WS(',', citizenship, gender, classStudy, ovz) FROM tkz_users4add WHERE id=7");
    // The same window serves every case, so each case starts by resetting the recorder and
    // reloading the pupil.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " / " + c.text.toStdString());
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        GridDriver(w->DBGrid1).clickRow(1);
        // Clicking the other row and back reloads pupil 7's stored values, so the bad text of the
        // previous case does not carry into this one.
        GridDriver(w->DBGrid1).clickRow(0);   // fresh values of the pupil
        QWidget* field = w->findChild<QWidget*>(c.field);
        // Combos take the value as edit text, which lets values outside the item list be typed;
        // every other field named in the cases is a line edit.
        if (auto* combo = qobject_cast<QComboBox*>(field))
            combo->setEditText(c.text);
        else
            static_cast<QLineEdit*>(field)->setText(c.text);
        button(w.get(), "BitBtn3")->click();
        // Exactly one dialog: the check stops at the first bad field and never reaches the save.
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
        EXPECT_EQ(rec.last().text, c.message);
        EXPECT_EQ(w->focusWidget(), field);
        EXPECT_EQ(
            text("SELECT CONCAT_WS(',', citizenship, gender, classStudy, ovz) FROM tkz_users4add WHERE id=7"), before);
    }
    // The Cyrillic М passes.
    DialogRecorder& rec = w.dialogs();
    rec.clear();
    GridDriver(w->DBGrid1).clickRow(1);
    GridDriver(w->DBGrid1).clickRow(0);
    w->ComboBoxgender->setEditText("М");
    w->ComboBoxclassStudy->setEditText("9");
    button(w.get(), "BitBtn3")->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Данные обновлены.");
    // The Cyrillic "М" is stored as gender 1 and the typed class 9 as 9.
    EXPECT_EQ(text("SELECT CONCAT_WS(',', gender, classStudy) FROM tkz_users4add WHERE id=7"), "1,9");
}

// Drives the correction dialog: fills it through `edit`, then OK (and
// Cancel when OK was refused).
void answerCorrection(const std::function<void(TFormGeneralDataPart*)>& edit, QString* seenLogin = nullptr)
{
    // The handler runs when the next TFormGeneralDataPart opens modally, so it must be registered
    // before the click that opens the dialog.
    ModalDialog::next<TFormGeneralDataPart>([=](TFormGeneralDataPart* dlg) {
        // Captures what the dialog opened with: login label, surname, phone, chosen class and
        // school, joined by bars.
        if (seenLogin)
            *seenLogin = dlg->LabelEmail->text() + "|" + dlg->Editsurname->text() + "|" + dlg->EditPhone->text() + "|"
                + QString::number(dlg->RadioClassStudy->classStudy()) + "|" + dlg->DBLookupComboBox3->currentText();
        edit(dlg);
        dlg->BitBtn1->click();
        // A refused OK leaves the dialog visible; Cancel then closes it so the modal call returns
        // to the test.
        if (dlg->isVisible())
            dlg->BitBtn2->click();
    });
}

TEST_F(ParticipantDataTest, CorrectionCarriesTheClassIntoTheCurrentYear)
{
    WindowFixture<TFormChangeGenData> w;
    DialogRecorder& rec = w.dialogs();
    EXPECT_FALSE(w->BitBtn2->isEnabled());
    EXPECT_FALSE(w->BitBtn3->isEnabled());
    // Called directly with no search done, to reach the guard for an empty list that the disabled
    // button normally keeps out of reach.
    w->BitBtn3Click();   // as a double click on the empty grid would
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Нет данных для редактирования");
    rec.clear();
    w->EditSurName->setText("Кравцов");
    w->BitBtn2->click();
    ASSERT_EQ(w->list()->recordCount(), 1);
    EXPECT_TRUE(w->BitBtn3->isEnabled());

    QString seen;
    answerCorrection(
        [](TFormGeneralDataPart* d) {
            // Spaces and lower case are typed on purpose: the stored values below are trimmed and
            // capitalised, so " кравцов-орлов " becomes "Кравцов-Орлов" and "  +7 999 " becomes
            // "+7 999".
            d->Editsurname->setText(" кравцов-орлов ");
            d->Editname->setText("павел");
            d->EditPhone->setText("  +7 999 ");
            // Key 2 picks school 2, read back below as schoolID 2.
            d->DBLookupComboBox3->setKeyValue(2);
            d->findChild<QRadioButton*>("RadioClassStudy9")->setChecked(true);
        },
        &seen);
    w->BitBtn3->click();
    // The dialog opened with the stored values decoded, class 8 and the name of school 1.
    EXPECT_EQ(seen, "kravtsov@x.ru|Кравцов|+7 900|8|Гимназия №2");
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Данные обновлены.");

    EXPECT_EQ(
        text("SELECT CONCAT_WS(',', surname, name, patronymic, phone, schoolID, email) FROM tkz_users WHERE id=40"),
        QStringList({b64("Кравцов-Орлов"), b64("Павел"), b64("Петрович"), b64("+7 999"), "2", "kravtsov@x.ru"})
            .join(","));
    // The new class 9 replaces 8 in the additional row.
    EXPECT_EQ(number("SELECT classStudy FROM tkz_users4add WHERE usersID=40"), 9);
    // This year's entries hold the new class, also where the pupil took part
    // in a higher class; last year's keep theirs.
    EXPECT_EQ(
        text("SELECT GROUP_CONCAT(CONCAT(periodID, ':', classStudy, '/', classPart) ORDER BY id) FROM tkz_application"),
        "2:9/9,2:9/9,1:7/7");
    // The _reg table follows the same rule: the period 2 entry becomes 9/9 and the period 1 entry
    // keeps 7/7.
    EXPECT_EQ(
        text(
            "SELECT GROUP_CONCAT(CONCAT(periodID, ':', classStudy, '/', classPart) ORDER BY id) FROM tkz_application_reg"),
        "2:9/9,1:7/7");
    // Both period 2 rows, class part 8 and class part 9, become 9; the period 1 row keeps 7.
    EXPECT_EQ(text("SELECT GROUP_CONCAT(CONCAT(periodsID, ':', classPart) ORDER BY id) FROM tkz_userseducation"),
        "2:9,2:9,1:7");
    EXPECT_EQ(text("SELECT GROUP_CONCAT(CONCAT(periodsID, ':', classPart) ORDER BY id) FROM tkz_userseducation_reg"),
        "2:9,1:7");
    // The list shows the corrected pupil.
    EXPECT_EQ(w->list()->text("surnameCalc"), "Кравцов-Орлов");
    // The list's "name" column shows the school, now school 2 after the correction.
    EXPECT_EQ(w->list()->text("name"), "МБОУ СОШ №1");
}

TEST_F(ParticipantDataTest, FailedStatementLeavesEveryTableAsBefore)
{
    // The trigger makes every update of tkz_application_reg fail, so one statement of the
    // correction fails while others may already have run; the unchanged snapshot then shows that
    // no table keeps a partial change.
    db->exec("CREATE TRIGGER fail_reg BEFORE UPDATE ON tkz_application_reg FOR EACH ROW"
             " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'regional entries locked'");
    // Taken before the window opens, so the comparison covers everything the correction could
    // write.
    const QString before = snapshot();
    WindowFixture<TFormChangeGenData> w;
    DialogRecorder& rec = w.dialogs();
    w->EditSurName->setText("Кравцов");
    w->BitBtn2->click();
    answerCorrection([](TFormGeneralDataPart* d) {
        d->Editsurname->setText("Другой");
        d->findChild<QRadioButton*>("RadioClassStudy9")->setChecked(true);
    });
    w->BitBtn3->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    // The database's own message text has to reach the error dialog.
    EXPECT_TRUE(rec.last().text.contains("regional entries locked")) << rec.last().text.toStdString();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ParticipantDataTest, EmptyNamesAreRefused)
{
    const QString before = snapshot();
    struct Case {
        const char* edit;
        QString message;
    };
    // One case per name field, each in a fresh window, so a refusal in one case leaves no state
    // for the next.
    for (const Case& c : {Case {"Editsurname", "Не введена фамилия"}, Case {"Editname", "Не введено имя"},
             Case {"Editpatronymic", "Не введено отчество"}}) {
        SCOPED_TRACE(c.edit);
        WindowFixture<TFormChangeGenData> w;
        DialogRecorder& rec = w.dialogs();
        w->EditSurName->setText("Кравцов");
        w->BitBtn2->click();
        const QString name = c.edit;
        // The field name is copied into the lambda because the handler runs later, inside the
        // click; two spaces count as an empty name.
        answerCorrection([name](TFormGeneralDataPart* d) { d->findChild<QLineEdit*>(name)->setText("  "); });
        w->BitBtn3->click();
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
        EXPECT_EQ(rec.last().text, c.message);
        // The refusal happens before any table is written.
        EXPECT_EQ(snapshot(), before);
    }
}

}   // namespace
