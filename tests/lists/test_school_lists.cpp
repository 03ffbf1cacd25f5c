// The schools lacking something and the school registry.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "DialogRecorder.h"
#include "GridDriver.h"
#include "ListsSupport.h"
#include "WindowFixture.h"
#include "schools/UnitListSchoolAdmin.h"
#include "schools/UnitListSchoolAdminEdit.h"
#include "schools/UnitSchoolNotBoss.h"
#include "schools/UnitSchoolNotPart.h"
#include "schools/UnitSchoolNotSubject.h"
#include "schools/UnitSchoolNotUser.h"

namespace {

class SchoolListsTest : public ListsTest {
protected:
    static QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
};

struct Member {
    const char* name;
    std::function<ListWindow*()> open;
    QStringList rows;   // nameSchool of the area's fixture
    QString emptyMessage;   // for an area without schools
};

QList<Member> members()
{
    return {
        // Школа №4's only coordinator is blocked; a coordinator without school hides nothing.
        {"without coordinators", [] { return new TFormSchoolNotBoss; }, {"Школа №4"},
            "Во всех ОО назначены координаторы"},
        // Counts of all zeros, or no counts at all, whatever pupils are registered.
        {"without pupils", [] { return new TFormSchoolNotUser; }, {"Лицей №2", "Школа №4"},
            "Во всех ОО есть зарегистрированные ученики"},
        // Лицей №2's applicant chose last year only; a pupil without school hides nothing.
        {"without applications", [] { return new TFormSchoolNotSubject; }, {"Лицей №2"}, QString()},
        {"without participants", [] { return new TFormSchoolNotPart; }, {"Лицей №2", "Школа №4"}, QString()},
    };
}

TEST_F(SchoolListsTest, EachMemberListsTheActiveSchoolsThatLackItsThing)
{
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        WindowFixture<ListWindow> w(m.open);
        DialogRecorder& rec = w.dialogs();
        EXPECT_EQ(rowsOf(w->list(), {"nameSchool"}), m.rows);
        EXPECT_TRUE(button(w.get(), "BitBtn4")->isEnabled());
        EXPECT_EQ(rec.count(), 0);
        // Missing or empty address, phone and e-mail read "Не определен".
        if (m.rows.contains("Лицей №2")) {
            w->list()->locate("nameSchool", "Лицей №2");
            EXPECT_EQ(w->list()->text("adress"), "Не определен");
            EXPECT_EQ(w->list()->text("phone"), "Не определен");
            EXPECT_EQ(w->list()->text("email"), "Не определен");
        }
    }
}

TEST_F(SchoolListsTest, AnAreaWithoutSchoolsDisablesTheExportAndSaysSoWhereDesigned)
{
    db->signInAs({1, 3});
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        WindowFixture<ListWindow> w(m.open);
        DialogRecorder& rec = w.dialogs();
        EXPECT_EQ(w->list()->recordCount(), 0);
        EXPECT_FALSE(button(w.get(), "BitBtn4")->isEnabled());
        if (m.emptyMessage.isEmpty()) {
            EXPECT_EQ(rec.count(), 0);
        } else {
            ASSERT_EQ(rec.count(), 1);
            EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
            EXPECT_EQ(rec.last().text, m.emptyMessage);
        }
    }
}

// Two active periods make the current-period subquery fail: the window stays
// open with an empty grid and the error box.
TEST_F(SchoolListsTest, AListThatCannotBeReadLeavesAnEmptyWindowAndTheError)
{
    db->exec("UPDATE tkz_periods SET active=1");
    WindowFixture<TFormSchoolNotPart> w;
    DialogRecorder& rec = w.dialogs();
    EXPECT_EQ(w->list()->recordCount(), 0);
    EXPECT_FALSE(button(w.get(), "BitBtn4")->isEnabled());
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_FALSE(rec.last().text.isEmpty());
}

// ---------------------------------------------------------------- registry

// Answers the next requisites dialog: fill() sets its fields, then OK or Cancel.
void answerDialog(std::function<void(TFormListSchoolAdminEdit*)> fill, bool ok, QStringList* seen = nullptr)
{
    ModalDialog::next<TFormListSchoolAdminEdit>([=](TFormListSchoolAdminEdit* dlg) {
        if (seen)
            *seen = {dlg->windowTitle(), dlg->BitBtn1->text(), dlg->BitBtn1->toolTip(), dlg->Memo1->toPlainText(),
                dlg->Memo3->toPlainText(), dlg->Edit1->text(), dlg->Edit2->text(), QString::number(dlg->statusIndex()),
                QString::number(dlg->activityIndex())};
        fill(dlg);
        (ok ? dlg->BitBtn1 : dlg->BitBtn2)->click();
        // A refused OK leaves the dialog open: close it as the user would.
        if (dlg->isVisible())
            dlg->BitBtn2->click();
    });
}

TEST_F(SchoolListsTest, RegistryListsEverySchoolOfTheAreaWithInactiveOnesInSilver)
{
    WindowFixture<TFormListSchoolAdmin> w;
    EXPECT_EQ(rowsOf(w->list(), {"name", "adress", "phone", "email", "titleStatus", "isActiveCRT"}),
        QStringList({"Гимназия №1|ул. Ленина, 1|+7 900 000-00-01|g1@x.ru|Городская|Да",
            "Лицей №2|Не определен|Не определен||Городская|Да", "Школа №3|ул. Мира, 3|3-33-33|s3@x.ru|Городская|Нет",
            "Школа №4|с. Луговое|4-44-44|s4@x.ru|Сельская|Да"}));
    const auto silver = [&](int row) {
        return DatasetModel::of(w->list())
                   ->data(DatasetModel::of(w->list())->index(row, 0), Qt::BackgroundRole)
                   .value<QColor>()
            == QColor(192, 192, 192);
    };
    EXPECT_TRUE(silver(2));
    EXPECT_FALSE(silver(3));
    // The context menu holds the window's commands.
    QStringList menu;
    for (QAction* a : w->DBGrid1->actions())
        menu << a->text();
    EXPECT_EQ(menu, QStringList({"Добавить", "Редактировать", "(Де)Активировать", "Экспорт", "Закрыть"}));
}

TEST_F(SchoolListsTest, AddingChecksBothNamesThenStoresTheSchoolAndFindsIt)
{
    WindowFixture<TFormListSchoolAdmin> w;
    DialogRecorder& rec = w.dialogs();
    // Names of blanks only are refused one after the other; the dialog stays open.
    answerDialog([](TFormListSchoolAdminEdit* d) { d->Memo1->setPlainText("   "); }, true);
    button(w.get(), "BitBtn3")->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Краткое наименование ОО не может быть пустым");
    answerDialog([](TFormListSchoolAdminEdit* d) { d->Memo1->setPlainText("Школа №5"); }, true);
    button(w.get(), "BitBtn3")->click();
    ASSERT_EQ(rec.count(), 2);
    EXPECT_EQ(rec.last().text, "Полное наименование ОО не может быть пустым");
    EXPECT_EQ(db->count("tkz_schools"), 5);

    // Added through the context menu; empty contacts are stored as empty texts, as the
    // region's other programs read them; the cursor is on the new school.
    QStringList seen;
    answerDialog(
        [](TFormListSchoolAdminEdit* d) {
            d->Memo1->setPlainText("Гимназия №1");
            d->Memo2->setPlainText("Вторая гимназия\nс тем же кратким именем");
            d->Edit1->setText("g5@x.ru");
            d->setStatusIndex(1);
            d->setActivityIndex(0);
        },
        true, &seen);
    w->DBGrid1->actions().at(0)->trigger();
    EXPECT_EQ(seen.mid(0, 3),
        QStringList({"Добавление в БД новой образовательной организации", "Добавить",
            "Добавить в БД образовательную организацию"}));
    EXPECT_EQ(seen.mid(7), QStringList({"0", "1"}));   // urban, active by default
    EXPECT_EQ(rec.count(), 2);
    EXPECT_EQ(db->count("tkz_schools WHERE area_id=1 AND name='Гимназия №1' AND fullname='Вторая гимназия\nс тем же "
                        "кратким именем' AND adress='' AND phone='' AND email='g5@x.ru' "
                        "AND schoolstatusID=2 AND isActive=0"),
        1);
    // Two schools of that short name: the cursor stands on the first.
    EXPECT_EQ(w->list()->text("name"), "Гимназия №1");
    EXPECT_EQ(w->list()->current(), 0);
}

TEST_F(SchoolListsTest, EditingShowsWhatIsStoredAndStoresEmptyFieldsAsEmptyTexts)
{
    WindowFixture<TFormListSchoolAdmin> w;
    w->list()->locate("name", "Лицей №2");
    const int row = w->list()->current();
    QStringList seen;
    answerDialog([](TFormListSchoolAdminEdit* d) { d->Edit2->setText("2-22-22"); }, true, &seen);
    button(w.get(), "BitBtn5")->click();
    EXPECT_EQ(seen,
        QStringList(
            {"Изменение реквизитов ОО", "Изменить", "Внести изменения в БД", "Лицей №2", "", "", "", "0", "1"}));
    EXPECT_EQ(db->count("tkz_schools WHERE id=2 AND adress='' AND email='' AND phone='2-22-22' AND name='Лицей №2' "
                        "AND fullname='МБОУ Лицей №2'"),
        1);
    EXPECT_EQ(db->count("tkz_schools WHERE adress='Не определен' OR phone='Не определен' OR email='Не определен'"), 0);
    EXPECT_EQ(w->list()->current(), row);

    // A double click edits too; Cancel changes nothing.
    answerDialog([](TFormListSchoolAdminEdit* d) { d->Memo1->setPlainText("Другое имя"); }, false, &seen);
    GridDriver(w->DBGrid1).doubleClickRow(row);
    EXPECT_EQ(seen.value(3), "Лицей №2");
    EXPECT_EQ(db->scalar("SELECT name FROM tkz_schools WHERE id=2").toString(), "Лицей №2");
}

// The server refuses the statement: the message of the add or the edit with
// the server's reason after it, nothing stored, the list read again.
TEST_F(SchoolListsTest, ARefusedAddOrEditIsToldWithItsReasonAndStoresNothing)
{
    db->exec("CREATE TRIGGER refuse_add BEFORE INSERT ON tkz_schools FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no new schools today'");
    db->exec("CREATE TRIGGER refuse_edit BEFORE UPDATE ON tkz_schools FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no changes today'");
    WindowFixture<TFormListSchoolAdmin> w;
    DialogRecorder& rec = w.dialogs();
    const QString before = rowsOf(w->list(), {"name", "fullname", "adress", "phone", "email"}).join("\n");

    answerDialog(
        [](TFormListSchoolAdminEdit* d) {
            d->Memo1->setPlainText("Школа №5");
            d->Memo2->setPlainText("МБОУ Школа №5");
        },
        true);
    button(w.get(), "BitBtn3")->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_TRUE(rec.last().text.startsWith("При добавлении ОО возникла ошибка\n\r")) << rec.last().text.toStdString();
    EXPECT_TRUE(rec.last().text.contains("no new schools today")) << rec.last().text.toStdString();
    EXPECT_EQ(db->count("tkz_schools"), 5);

    w->list()->locate("name", "Лицей №2");
    answerDialog([](TFormListSchoolAdminEdit* d) { d->Edit2->setText("2-22-22"); }, true);
    button(w.get(), "BitBtn5")->click();
    ASSERT_EQ(rec.count(), 2);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_TRUE(rec.last().text.startsWith("При изменении реквизитов ОО возникла ошибка\n\r"))
        << rec.last().text.toStdString();
    EXPECT_TRUE(rec.last().text.contains("no changes today")) << rec.last().text.toStdString();
    EXPECT_TRUE(db->scalar("SELECT phone FROM tkz_schools WHERE id=2").isNull());
    EXPECT_EQ(rowsOf(w->list(), {"name", "fullname", "adress", "phone", "email"}).join("\n"), before);
    EXPECT_EQ(w->list()->text("name"), "Лицей №2");
}

TEST_F(SchoolListsTest, ToggleTwiceRestoresAndAnOddActivityBecomesInactive)
{
    db->exec("UPDATE tkz_schools SET isActive=5 WHERE id=4");
    WindowFixture<TFormListSchoolAdmin> w;
    const auto active = [&](int id) {
        return db->scalar(QString("SELECT isActive FROM tkz_schools WHERE id=%1").arg(id)).toInt();
    };
    w->list()->locate("name", "Школа №3");
    button(w.get(), "BitBtn2")->click();
    EXPECT_EQ(active(3), 1);
    EXPECT_EQ(w->list()->text("name"), "Школа №3");
    EXPECT_EQ(w->list()->text("isActiveCRT"), "Да");
    w->DBGrid1->actions().at(2)->trigger();
    EXPECT_EQ(active(3), 0);
    w->list()->locate("name", "Школа №4");
    button(w.get(), "BitBtn2")->click();
    EXPECT_EQ(active(4), 0);
}

}   // namespace
