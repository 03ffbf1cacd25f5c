// The rating window: what it lists under its filters, who may edit, and the
// three ways of changing a score or a status.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "DialogRecorder.h"
#include "RatingSupport.h"
#include "SignedInArea.h"
#include "municipal/UnitCreateRatingFinalEdit.h"
#include "ui/DbLookupCombo.h"

using namespace rating;

namespace {

// Class 11 of "Математика" with every kind of pupil the filters separate.
const QList<Pupil> kFilterPupils = {
    {201, "Анина", "Анна", "Андреевна", 11, 40, 3, kMath, 0, 0},   // girl, no ОВЗ
    {202, "Борин", "Борис", "Борисович", 11, 35, 3, kMath, 1, 0},   // boy, no ОВЗ
    {203, "Верина", "Вера", "Викторовна", 11, 30, 3, kMath, 0, 1},   // girl with ОВЗ
    {204, "Глебов", "Глеб", "Глебович", 11, 25, 3, kMath},   // no additional data at all
    {205, "Дарьина", "Дарья", "Денисовна", 11, 45, 3, kMath, 0, 0, 4, 0},   // inactive account
    {206, "Егоров", "Егор", "Егорович", 11, 50, 3, kMath, 1, 0, 7},   // a school coordinator
    {207, "Жанова", "Жанна", "Жановна", 10, 20, 3, kMath, 0, 0},   // class 10
};

// Joins surname, name and patronymic with single blanks, in the same form the window's fioCalc
// column shows.
QString fio(const Pupil& p)
{
    return p.surname + " " + p.name + " " + p.patronymic;
}

// Maps ids to full names in the order the ids are given, so the expected list carries the order
// the test writes. An id not found in kFilterPupils is skipped without a trace.
QStringList names(std::initializer_list<int> ids)
{
    QStringList out;
    for (int id : ids)
        for (const Pupil& p : kFilterPupils)
            if (p.id == id)
                out << fio(p);
    return out;
}

}   // namespace

// Two groups are added to the one from baseFixture. The class-5 group is inactive and must not be
// offered, so the list holds two groups, and the window is expected to start on the last active
// one.
TEST(RatingWindow, OpensOnTheFirstOlympiadWithItsLastGroupLoaded)
{
    SignedInArea db(fixture(kFilterPupils,
        QStringLiteral(
            "INSERT INTO tkz_summingup (EduID, isActive, class10, class11, gender, ovz) VALUES (1, 1, 0, 1, 0, 1);\n"
            "INSERT INTO tkz_summingup (EduID, isActive, class5, gender, ovz) VALUES (1, 0, 1, 1, 1)")));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    EXPECT_EQ(w->windowTitle(), "Формирование окончательного рейтинга муниципального этапа");
    // Olympiads by name, without the elementary-school one.
    EXPECT_EQ(w->DBLookupComboBox1->count(), 2);
    EXPECT_EQ(w->DBLookupComboBox1->currentText(), "Математика");
    // The last active group: class 11, girls, with ОВЗ.
    EXPECT_EQ(w->DBLookupListGroup->count(), 2);
    // The group sets the filters: gender radio index 1 is "Ж" (stored 0) and OVZ index 2 is "Есть"
    // (stored 1).
    EXPECT_EQ(w->DBLookupListGroup->currentText(), "Классы: 11, Гендер: Ж, ОВЗ: Есть");
    EXPECT_EQ(w->classGroup(), "11");
    EXPECT_EQ(w->RadioGroupGender->itemIndex(), 1);
    EXPECT_EQ(w->RadioGroupOVZ->itemIndex(), 2);
    // Only pupil 203 is a class-11 girl with ОВЗ. Pupil 201 is a girl without it, so she is left
    // out.
    EXPECT_EQ(listed(w), names({203}));

    // Choosing the first group loads it and re-reads the list.
    w->DBLookupListGroup->setCurrentIndex(0);
    // The base group covers classes 9-11 with gender and ovz at -1, shown as radio index 0 (any).
    // The list adds class-10 pupil 207, but still leaves out inactive 205 and role-7 account 206.
    EXPECT_EQ(w->classGroup(), "9,10,11");
    EXPECT_EQ(w->RadioGroupGender->itemIndex(), 0);
    EXPECT_EQ(listed(w), names({201, 202, 203, 204, 207}));
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
}

TEST(RatingWindow, WithoutARegulatedGroupOnlyClassElevenIsRead)
{
    // With every group deleted, the window must fall back to class 11 with both filters set to
    // any.
    SignedInArea db(fixture(kFilterPupils, QStringLiteral("DELETE FROM tkz_summingup")));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    EXPECT_EQ(w->DBLookupListGroup->count(), 0);
    EXPECT_EQ(w->classGroup(), "11");
    EXPECT_EQ(w->RadioGroupGender->itemIndex(), 0);
    EXPECT_EQ(w->RadioGroupOVZ->itemIndex(), 0);
    // Pupils 201-204 appear in score order 40, 35, 30, 25. Pupils 205 and 206 are excluded as
    // others' accounts, and 207 is in class 10.
    EXPECT_EQ(listed(w), names({201, 202, 203, 204}));
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
}

TEST(RatingWindow, FiltersMapToStoredValuesAndNeverListOthersAccounts)
{
    SignedInArea db(fixture(kFilterPupils));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    setClasses(w, {11});
    struct Case {
        int gender, ovz;
        QStringList expected;   // highest score first
    };
    // Radio buttons map to stored values: gender button 1 is 0 and button 2 is 1; OVZ button 1 is
    // 0 and button 2 is 1. Pupil 204 has no tkz_users4add row, so any gender or OVZ filter drops
    // him. For example, case {1,0} lists only the girls 201 and 203.
    const Case cases[] = {
        {0, 0, names({201, 202, 203, 204})}, {1, 0, names({201, 203})},   // "Ж" is gender 0
        {2, 0, names({202})},   // "М" is gender 1
        {0, 1, names({201, 202})},   // "Нет ОВЗ" is ovz 0
        {0, 2, names({203})},   // "Есть ОВЗ" is ovz 1
        {1, 1, names({201})},
        {0, 0, names({201, 202, 203, 204})},   // back to all: the pupil without extra data returns
    };
    // Cases run in sequence on the same window, and each sets both radio groups, so no case
    // depends on the one before it.
    for (const Case& c : cases) {
        w->RadioGroupGender->button(c.gender)->click();
        w->RadioGroupOVZ->button(c.ovz)->click();
        EXPECT_EQ(listed(w), c.expected) << c.gender << "/" << c.ovz;
    }
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
}

// With class 10 the only one ticked, unticking it must be refused with one information box, and
// the list must keep pupil 207.
TEST(RatingWindow, UntickingTheLastClassKeepsTheList)
{
    SignedInArea db(fixture(kFilterPupils));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    setClasses(w, {10});
    EXPECT_EQ(listed(w), names({207}));
    w->GroupBoxClass->box(10)->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    EXPECT_EQ(rec.last().text, "Не выбран класс обучения");
    EXPECT_EQ(listed(w), names({207}));
}

// "Физика" has levelMunicipal 0 in tkz_permission, which closes it for editing. Pupil 301 is added
// because every pupil in kFilterPupils belongs to "Математика".
TEST(RatingWindow, ClosedOlympiadCanOnlyBeViewedAndExported)
{
    SignedInArea db(fixture(kFilterPupils,
        QStringLiteral(
            "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, areaID, schoolID, isActive) "
            "VALUES (301, 4, '%1', '%2', '%3', 1, 1, 1);\n"
            "INSERT INTO tkz_application (id, userID, classStudy, classPart, educationlListID, levelolimpID, periodID, "
            "areaID, statusparticipantID, result) VALUES (301, 301, 11, 11, 2, 2, 2, 1, 3, 12)")
            .arg(b64("Физиков"), b64("Фома"), b64("Фомич"))));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    // On "Математика" editing is open: the threshold button and the import are enabled, and the
    // notice label is empty.
    ASSERT_TRUE(w->editAllowed());
    EXPECT_TRUE(w->PanelWinner->BitBtn2->isEnabled());
    EXPECT_TRUE(w->BitBtn5->isEnabled());
    EXPECT_TRUE(w->PanelWinner->Label7->text().isEmpty());

    // Index 1 is "Физика" because the olympiads are listed by name and the elementary-school one
    // is left out.
    w->DBLookupComboBox1->setCurrentIndex(1);   // "Физика": levelMunicipal = 0, no group
    ASSERT_EQ(w->DBLookupComboBox1->currentText(), "Физика");
    EXPECT_EQ(listed(w), QStringList {"Физиков Фома Фомич"});
    EXPECT_FALSE(w->editAllowed());
    // Every editing control must be disabled. Only the export button BitBtn4 stays enabled, and
    // the mode radio is held at index 1.
    for (QWidget* c : {(QWidget*)w->PanelWinner->EditWinnerMin, (QWidget*)w->PanelWinner->EditWinnerMax,
             (QWidget*)w->PanelWinner->EditWinner, (QWidget*)w->PanelWinner->BitBtn2, (QWidget*)w->RadioGroup1,
             (QWidget*)w->BitBtn3, (QWidget*)w->BitBtn5})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w->BitBtn4->isEnabled());
    EXPECT_EQ(w->RadioGroup1->itemIndex(), 1);
    EXPECT_EQ(w->PanelWinner->Label7->text(),
        "По этой олимпиаде редактирование закрыто администратором, но Вы можете "
        "просматривать и экспортировать данные");
    // The score cannot be edited in the grid, and clicks give no hints.
    const QModelIndex cell = w->DBGrid1->model()->index(0, w->DBGrid1->viewColumnOf("result"));
    // Both the missing editable flag and the failed openEditor are checked, so neither the model
    // nor the delegate can allow an edit.
    EXPECT_FALSE(w->DBGrid1->model()->flags(cell) & Qt::ItemIsEditable);
    EXPECT_EQ(window.grid().openEditor(0, "result"), nullptr);
    // In an editable table mode a click on fioCalc shows a hint. Here the recorder count of zero
    // at the end proves that no hint appeared.
    window.grid().clickCell(0, "fioCalc");
    // Nor is there a status menu.
    window.grid().rightClickCell(0, "nameStatus");
    EXPECT_FALSE(w->PopupStatus->isVisible());
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
}

// Pupil 203's score and class of participation are typed into the grid. "17,5" must be stored as
// 17.5 with the decimal comma, while "17.5x" is refused with one box and leaves 17.5 stored.
TEST(RatingWindow, ScoreAndClassOfParticipationAreEditedInPlaceInTheUsersLocale)
{
    SignedInArea db(fixture(kFilterPupils));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    setClasses(w, {11});
    // The row is looked up by application id because rows follow score order.
    const int row = rowOf(w, 203);
    struct Edit {
        const char* field;
        const char* typed;
        bool refused;
    };
    const Edit edits[] = {{"result", "17,5", false}, {"classPart", "12", false}, {"result", "17.5x", true}};
    for (const Edit& e : edits) {
        ASSERT_TRUE(window.grid().typeIntoCell(row, e.field, e.typed)) << e.field;
        // Leaving the row stores it.
        window.grid().clickCell(row == 0 ? 1 : 0, e.field);
        EXPECT_EQ(rec.count(), e.refused ? 1 : 0) << e.typed;
        // Clearing the recorder makes each edit's box count stand on its own.
        rec.clear();
    }
    EXPECT_DOUBLE_EQ(resultOf(db, 203), 17.5);
    // Only classPart takes the typed 12, and classStudy keeps 11.
    EXPECT_EQ(db.scalar("SELECT classPart FROM tkz_application WHERE id=203").toInt(), 12);
    EXPECT_EQ(db.scalar("SELECT classStudy FROM tkz_application WHERE id=203").toInt(), 11);
}

// In table mode a click on a column that cannot be typed into shows an information hint. The
// result and class-of-participation columns stay silent. The texts, including their "\n\r" breaks,
// are compared verbatim.
TEST(RatingWindow, TableModeHintsForColumnsThatCannotBeTyped)
{
    SignedInArea db(fixture(kFilterPupils));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    struct Case {
        const char* field;
        QString hint;
    };
    const Case cases[] = {
        {"fioCalc",
            "Это поле не может быть отредактировано в таблице.\n\rТаблично можно изменить только результат, статус и класс участия."},
        {"classStudy",
            "Это поле не может быть отредактировано в таблице.\n\rТаблично можно изменить только результат, статус и класс участия."},
        {"nameStatus", "Это поле редактируется кликом правой клавиши мыши.\n\rили в табличном режиме."},
        {"result", QString()},
        {"classPart", QString()},
    };
    for (const Case& c : cases) {
        rec.clear();
        window.grid().clickCell(0, c.field);
        if (c.hint.isEmpty()) {
            EXPECT_EQ(rec.count(), 0) << c.field;
        } else {
            ASSERT_EQ(rec.count(), 1) << c.field;
            EXPECT_EQ(rec.last().text, c.hint);
            EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
        }
    }
    // In the separate-window mode a click says nothing.
    w->RadioGroup1->button(0)->click();
    rec.clear();
    window.grid().clickCell(0, "fioCalc");
    EXPECT_EQ(rec.count(), 0);
}

// Pupil 203 starts at status 14 with no background colour. Pupil 204 has status 15, which is only
// painted grey (192,192,192) and is not offered in the menu loop.
TEST(RatingWindow, StatusMenuTicksTheCurrentStatusAndStoresTheChosenOne)
{
    QList<Pupil> pupils = kFilterPupils;
    pupils[2].status = 14;   // 203: did not come
    pupils[3].status = 15;   // 204: set elsewhere, only painted
    SignedInArea db(fixture(pupils));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    setClasses(w, {11});
    const int row = rowOf(w, 203);
    // Reads the background role of column 0 through the dataset's model. An invalid QColor means
    // the row has no colour.
    auto colourOf = [w](int r) {
        return DatasetModel::of(w->rating())
            ->data(DatasetModel::of(w->rating())->index(r, 0), Qt::BackgroundRole)
            .value<QColor>();
    };
    EXPECT_EQ(colourOf(rowOf(w, 204)), QColor(192, 192, 192));
    EXPECT_EQ(colourOf(row), QColor());

    // Only the status column has the menu.
    window.grid().rightClickCell(row, "result");
    EXPECT_FALSE(w->PopupStatus->isVisible());

    // Each right click ticks the row's present status alone; each choice is
    // stored at once and the selection stays on the same row number.
    const struct {
        int item, status;
        QColor colour;
    } choices[] = {
        {1, 6, QColor(240, 128, 128)},
        {2, 12, QColor(255, 218, 185)},
        {3, 8, QColor(152, 251, 152)},
        {4, 9, QColor(250, 250, 210)},
        {0, 3, QColor()},
    };
    // The action expected to be ticked for the starting status 14 is the one named N6.
    QString tickedBefore = "N6";
    for (const auto& c : choices) {
        window.grid().rightClickCell(row, "nameStatus");
        ASSERT_TRUE(w->PopupStatus->isVisible());
        ASSERT_EQ(w->rating()->current(), row);
        QStringList ticked;
        // Collects every checked action, so a second tick left over from an earlier choice would
        // fail the comparison.
        for (QAction* a : w->PopupStatus->N)
            if (a->isChecked())
                ticked << a->objectName();
        EXPECT_EQ(ticked, QStringList {tickedBefore}) << c.status;
        w->PopupStatus->N[c.item]->trigger();
        // The popup is hidden by hand before the next right click opens it again.
        w->PopupStatus->hide();
        EXPECT_EQ(statusOf(db, 203), c.status);
        EXPECT_EQ(w->rating()->current(), row);
        EXPECT_EQ(colourOf(row), c.colour) << c.status;
        // On the next pass the action just triggered must be the only one ticked.
        tickedBefore = w->PopupStatus->N[c.item]->objectName();
    }
    // Item 5 is never chosen in the loop, so only its text is checked.
    EXPECT_EQ(w->PopupStatus->N[5]->text(), "Не прибыл на муниципальный этап");
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
}

TEST(RatingWindow, DialogStoresScoreAndStatusAndFollowsThePupil)
{
    SignedInArea db(fixture(kFilterPupils));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    setClasses(w, {11});
    // Button 0 switches to separate-window mode: BitBtn3 opens the dialog, and the grid's score
    // cell is no longer editable.
    w->RadioGroup1->button(0)->click();
    EXPECT_TRUE(w->BitBtn3->isEnabled());
    EXPECT_FALSE(w->DBGrid1->model()->flags(w->DBGrid1->model()->index(0, w->DBGrid1->viewColumnOf("result")))
        & Qt::ItemIsEditable);
    // Pupil 204 is last of the four class-11 pupils, with 25 points.
    w->rating()->setCurrent(rowOf(w, 204));   // Глебов, 25 points, last of four

    QString seenStatus, seenName, seenResult;
    // ModalDialog::next must be armed before the click that opens the dialog, so the handler can
    // act inside its modal loop. "Призер" is expected to be stored as status 12.
    ModalDialog::next<TFormCreateRatingFinalEdit>([&](TFormCreateRatingFinalEdit* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Редактирование (изменение) результата и статуса");
        seenStatus = dlg->LabelEdu->text();
        seenName = dlg->LabelFIO->text();
        seenResult = dlg->EditResult->text();
        dlg->EditResult->setText("38,75");
        auto* status = dlg->findChild<DbLookupCombo*>("DBLookupComboBox1");
        status->setCurrentIndex(status->findText("Призер муниципального этапа"));
        dlg->findChild<QPushButton*>("BitBtn1")->click();
    });
    w->BitBtn3->click();

    EXPECT_EQ(seenStatus, "Участник муниципального этапа");
    EXPECT_EQ(seenName, "Глебов Глеб Глебович");
    EXPECT_EQ(seenResult, "25");
    EXPECT_DOUBLE_EQ(resultOf(db, 204), 38.75);
    EXPECT_EQ(statusOf(db, 204), 12);
    // Now second by score; the selection went with him.
    EXPECT_EQ(listed(w).indexOf("Глебов Глеб Глебович"), 1);
    EXPECT_EQ(w->rating()->current(), 1);

    // A double click on a row opens the same dialog; cancelled, it writes nothing.
    QString opened;
    ModalDialog::next<TFormCreateRatingFinalEdit>([&opened](TFormCreateRatingFinalEdit* dlg) {
        opened = dlg->LabelFIO->text();
        dlg->EditResult->setText("1");
        dlg->findChild<QPushButton*>("BitBtn2")->click();
    });
    // Row 1 is where pupil 204 now stands. processEvents lets any queued work from the double
    // click finish before the checks.
    window.grid().doubleClickCell(1, "fioCalc");
    QApplication::processEvents();
    EXPECT_EQ(opened, "Глебов Глеб Глебович");
    EXPECT_DOUBLE_EQ(resultOf(db, 204), 38.75);
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();

    // A score with a decimal point is no number in the user's locale: the
    // error is shown and neither score nor status is written.
    ModalDialog::next<TFormCreateRatingFinalEdit>([](TFormCreateRatingFinalEdit* dlg) {
        // "12.5" with a decimal point is no number in the user's locale. The dialog reports it,
        // and neither the score nor the "Победитель" status reaches the database, so 38.75 and 12
        // remain.
        dlg->EditResult->setText("12.5");
        auto* status = dlg->findChild<DbLookupCombo*>("DBLookupComboBox1");
        status->setCurrentIndex(status->findText("Победитель муниципального этапа"));
        dlg->findChild<QPushButton*>("BitBtn1")->click();
    });
    w->BitBtn3->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_TRUE(rec.last().text.contains("12.5")) << rec.last().text.toStdString();
    EXPECT_DOUBLE_EQ(resultOf(db, 204), 38.75);
    EXPECT_EQ(statusOf(db, 204), 12);
}

// With classes 10 and 11 ticked the list starts highest score first. A title click orders
// ascending by that column, so class-10 pupil 207 comes first for classStudy, and the result order
// becomes 20, 25, 30, 35, 40.
TEST(RatingWindow, TitleClickSortsByThatColumn)
{
    SignedInArea db(fixture(kFilterPupils));
    RatingUnderTest window;
    TFormCreateRatingFinal* w = window.get();
    setClasses(w, {10, 11});
    EXPECT_EQ(listed(w), names({201, 202, 203, 204, 207}));   // highest score first
    window.grid().clickTitle("classStudy");
    EXPECT_EQ(w->rating()->sql().last(), "ORDER BY classStudy");
    EXPECT_EQ(listed(w).first(), fio(kFilterPupils[6]));
    window.grid().clickTitle("result");
    EXPECT_EQ(listed(w), names({207, 204, 203, 202, 201}));
}

// GetFIO splits at the first two blanks and returns each part encoded, which is why every expected
// part goes through b64. A double blank leaves the name empty and puts the rest into the
// patronymic. A trailing blank is dropped, and a single word leaves name and patronymic empty.
TEST(RatingWindow, GetFioSplitsAtTheFirstTwoBlanks)
{
    struct Case {
        QString text, surname, name, patronymic;
    };
    const Case cases[] = {
        {"Иванов Иван Иванович", "Иванов", "Иван", "Иванович"},
        {"Иванов  Иван Иванович", "Иванов", "", "Иван Иванович"},
        {"Петрова Анна", "Петрова", "Анна", ""},
        {"Оглы Мамед Али оглы ", "Оглы", "Мамед", "Али оглы"},
        {"Сидоров", "Сидоров", "", ""},
    };
    for (const Case& c : cases) {
        const auto f = TFormCreateRatingFinal::GetFIO(c.text);
        EXPECT_EQ(f.surname, b64(c.surname)) << c.text.toStdString();
        EXPECT_EQ(f.name, b64(c.name)) << c.text.toStdString();
        EXPECT_EQ(f.patronymic, b64(c.patronymic)) << c.text.toStdString();
    }
}
