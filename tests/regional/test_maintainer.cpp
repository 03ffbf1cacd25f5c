// The accompanying persons as the coordinator works them: add, edit,
// (de)activate, delete, the school picker, the colours and the export.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

#include "RegionalSupport.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WorkbookOracle.h"
#include "ui/RadioGroup.h"
#include "participants/UnitSchoolMO.h"
#include "regional/UnitMaintainer.h"
#include "regional/UnitMaintainerEdit.h"
#include "ui/DbGrid.h"

namespace {

// Helpers for the persons list: lookup by object name, row of an id, row colour and filling of the
// six required fields.
class MaintainerTest : public RegionalTest {
protected:
    // findChild returns null when no child has the name, so callers use only names the forms
    // define.
    static QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
    // Linear search by id; returns -1 when the id is not listed.
    static int rowOf(Dataset* ds, int id)
    {
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->value(r, "id").toInt() == id)
                return r;
        return -1;
    }
    // Background colour of a row's first cell from the grid model; an invalid QColor means the row
    // has no colour.
    static QColor background(Dataset* ds, int row)
    {
        return DatasetModel::of(ds)->data(DatasetModel::of(ds)->index(row, 0), Qt::BackgroundRole).value<QColor>();
    }
    // Fills surname, name, patronymic, place of work, post and phone in that order; the list must
    // have at least six items.
    static void fill(TFormMaintainerEdit* d, const QStringList& six)
    {
        d->Editsurname->setText(six.at(0));
        d->EditName->setText(six.at(1));
        d->Editpatronymic->setText(six.at(2));
        d->EditplaceOfwork->setText(six.at(3));
        d->Editpost->setText(six.at(4));
        d->EditPhone->setText(six.at(5));
    }
};

// Checks the area's persons listing, the colour rules, the grid columns and which buttons are
// enabled with and without persons.
TEST_F(MaintainerTest, ListsTheAreaWithoutThePlaceholderInBothColours)
{
    WindowFixture<TFormMaintainer> w;
    Dataset* ds = w->list();
    QList<int> ids;
    for (int r = 0; r < ds->recordCount(); ++r)
        ids << ds->value(r, "id").toInt();
    // Ordered by surname; placeholder person 146 and the person of another area are left out.
    EXPECT_EQ(ids, (QList<int> {1, 2, 3, 5}));   // by surname; 146 and the other area's person left out
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Формирование списка сопровождающих"));
    // Light coral marks a person who needs a hotel, silver marks an inactive one, and person 3 has
    // no colour.
    EXPECT_EQ(background(ds, rowOf(ds, 1)), QColor(240, 128, 128));   // needs a hotel
    EXPECT_EQ(background(ds, rowOf(ds, 2)), QColor(192, 192, 192));   // inactive wins over the hotel
    EXPECT_FALSE(background(ds, rowOf(ds, 3)).isValid());
    QStringList titles;
    for (const GridColumn& c : w->DBGrid1->columns())
        titles << c.title;
    EXPECT_EQ(titles,
        (QStringList {"Фамилия", "Имя", "Отчество", "Должность", "Место работы", "E-Mail", "№ телефона",
            "Нужна гост-ца", "Заезд", "Выезд", "Активн."}));
    // With rows present, add, edit, toggle, delete and export are all enabled.
    for (const char* b : {"BitBtn3", "BitBtn2", "BitBtn6", "BitBtn4", "BitBtn5"})
        EXPECT_TRUE(button(w.get(), b)->isEnabled()) << b;

    // An area without persons: only adding is possible.
    db->signInAs({1, 3});
    // After signing in for an area with no persons, the reload empties the list; only adding
    // (BitBtn5) stays enabled.
    w->reload();
    EXPECT_EQ(ds->recordCount(), 0);
    for (const char* b : {"BitBtn3", "BitBtn2", "BitBtn6", "BitBtn4"})
        EXPECT_FALSE(button(w.get(), b)->isEnabled()) << b;
    EXPECT_TRUE(button(w.get(), "BitBtn5")->isEnabled());
}

// Adding: each required field is checked in turn with the dialog kept open, then names are trimmed
// and capitalised when stored.
TEST_F(MaintainerTest, AddChecksTheSixFieldsAndNormalisesNames)
{
    WindowFixture<TFormMaintainer> w;
    DialogRecorder& rec = w.dialogs();
    QStringList messages;
    ModalDialog::next<TFormMaintainerEdit>([&](TFormMaintainerEdit* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Добавление в БД сопровождающего"));
        EXPECT_EQ(d->DateIn->date(), QDate::currentDate());
        // Surname input is limited to 32 characters.
        EXPECT_EQ(d->Editsurname->maxLength(), 32);
        // Each missing field is reported in turn and the dialog stays open.
        const QStringList six = {"  яковлев ", "яков", "яковлевич", "СОШ №1", "учитель", "+7 900"};
        // Pass k blanks only field k with spaces and keeps the rest filled, so it produces exactly
        // the message for that field; for example pass 2 blanks the patronymic. Whitespace-only
        // counts as missing.
        for (int missing = 0; missing < 6; ++missing) {
            QStringList typed = six;
            for (int i = missing; i < 6; ++i)
                typed[i] = i == missing ? QStringLiteral("   ") : six.at(i);
            fill(d, typed);
            button(d, "BitBtn1")->click();
            EXPECT_TRUE(d->isVisible());
        }
        // Captured before the valid save, so exactly the six check messages are held.
        messages = rec.texts();
        // The surname keeps its surrounding spaces and lower case to show the normalisation on
        // save.
        fill(d, six);
        d->Editemail->setText("y@x.ru");
        d->RadioGroupHotel->setItemIndex(1);
        d->DateIn->setDate(QDate(2026, 3, 10));
        d->DateOut->setDate(QDate(2026, 3, 9));   // departure before arrival is accepted
        button(d, "BitBtn1")->click();
    });
    button(w.get(), "BitBtn5")->click();
    EXPECT_EQ(messages,
        (QStringList {"Не введена фамилия", "Не введено имя", "Не введено отчество", "Не введено место работы",
            "Не введена должность", "Не введен номер телефона"}));
    // Reading back by a capital first letter only finds the row because the surname was
    // normalised.
    QSqlQuery q(db->db());
    ASSERT_TRUE(q.exec(
        "SELECT surname, name, patronymic, hotel, dateIn, dateOut, educationalOrg, post, phone, eMail, isActive, areaID"
        " FROM tkz_maintainer WHERE surname LIKE 'Я%'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Яковлев");
    EXPECT_EQ(q.value(1).toString(), "Яков");
    EXPECT_EQ(q.value(2).toString(), "Яковлевич");
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(q.value(5).toDate(), QDate(2026, 3, 9));
    EXPECT_EQ(q.value(6).toString(), "СОШ №1");
    EXPECT_EQ(q.value(7).toString(), "учитель");
    EXPECT_EQ(q.value(8).toString(), "+7 900");
    EXPECT_EQ(q.value(9).toString(), "y@x.ru");
    // The dialog does not set activity, so the table default of 1 applies; the area is the
    // signed-in one.
    EXPECT_EQ(q.value(10).toInt(), 1);   // the table's default
    EXPECT_EQ(q.value(11).toInt(), 1);
    // After adding, the list's current record is the new person.
    EXPECT_EQ(w->list()->text("surname"), "Яковлев");   // the list moved to the new person
}

// Editing: the dialog is filled from the current person, the school picker sets place of work, and
// the changes are saved.
TEST_F(MaintainerTest, EditStartsFromTheRowAndPicksASchool)
{
    WindowFixture<TFormMaintainer> w;
    DialogRecorder& rec = w.dialogs();
    // Person 1 becomes current so the edit dialog opens on that record.
    w->list()->setCurrent(rowOf(w->list(), 1));
    QStringList offered;
    ModalDialog::next<TFormMaintainerEdit>([&](TFormMaintainerEdit* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Редактирование реквизитов сопровождающего"));
        EXPECT_EQ(d->Editsurname->text(), "Андреев");
        EXPECT_EQ(d->EditplaceOfwork->text(), "СОШ №1");
        EXPECT_EQ(d->Editpost->text(), "учитель");
        EXPECT_EQ(d->EditPhone->text(), "+7 911 000-00-01");
        EXPECT_EQ(d->Editemail->text(), "a@x.ru");
        EXPECT_EQ(d->RadioGroupHotel->itemIndex(), 1);
        EXPECT_EQ(d->DateIn->date(), QDate(2026, 3, 1));
        EXPECT_EQ(d->DateOut->date(), QDate(2026, 3, 5));
        // The picker offers the short names of the area's active schools.
        ModalDialog::next<TFormSchoolMO>([&](TFormSchoolMO* p) {
            for (int i = 0; i < p->ListBox1->count(); ++i)
                offered << p->ListBox1->item(i)->text();
            // Row 1 of the sorted short names is picked, and that name replaces the place of work.
            p->ListBox1->setCurrentRow(1);
            p->BitBtn1->click();
        });
        d->SpeedButton1->click();
        d->Editpost->setText("директор");
        d->RadioGroupHotel->setItemIndex(0);
        button(d, "BitBtn1")->click();
    });
    button(w.get(), "BitBtn3")->click();
    // The picker offered the area's active schools by short name, sorted.
    EXPECT_EQ(offered, (QStringList {"Альфа-школа", "Гимназия №2", "СОШ №1"}));
    // Stored values show the picked school, the new post and hotel cleared to 0.
    EXPECT_EQ(db->scalar("SELECT concat(educationalOrg,'|',post,'|',hotel) FROM tkz_maintainer WHERE id=1").toString(),
        "Гимназия №2|директор|0");
    // The list stays on the edited person.
    EXPECT_EQ(w->list()->text("surname"), "Андреев");

    // A person without stored dates opens on today's.
    w->list()->setCurrent(rowOf(w->list(), 3));
    // Person 3 has no stored dates, so arrival shows today; BitBtn2 closes the dialog without
    // saving, and no message appears.
    ModalDialog::next<TFormMaintainerEdit>([&](TFormMaintainerEdit* d) {
        EXPECT_EQ(d->DateIn->date(), QDate::currentDate());
        button(d, "BitBtn2")->click();
    });
    button(w.get(), "BitBtn3")->click();
    EXPECT_EQ(rec.count(), 0);
}

// Toggling activity, and deleting only persons no entry names in any period.
TEST_F(MaintainerTest, ToggleAndDeleteOnlyWhileNobodyNamesThePerson)
{
    WindowFixture<TFormMaintainer> w;
    DialogRecorder& rec = w.dialogs();
    Dataset* ds = w->list();
    // Toggling inactive person 2 activates it; the list stays on that person, whose colour becomes
    // coral because a hotel is needed.
    ds->setCurrent(rowOf(ds, 2));
    button(w.get(), "BitBtn2")->click();
    EXPECT_EQ(db->scalar("SELECT isActive FROM tkz_maintainer WHERE id=2").toInt(), 1);
    EXPECT_EQ(ds->integer("id"), 2);
    EXPECT_EQ(background(ds, ds->current()), QColor(240, 128, 128));

    // Named by an entry of this period, or of an earlier one: refused.
    for (int id : {1, 5}) {
        // Persons 1 and 5 are named by entries, of this period and an earlier one; deletion is
        // refused with an information message and the row remains.
        ds->setCurrent(rowOf(ds, id));
        button(w.get(), "BitBtn6")->click();
        EXPECT_EQ(rec.last().text, QStringLiteral("Сопровождающий назначен.\n\rУдаление не возможно"));
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
        EXPECT_EQ(db->count(QStringLiteral("tkz_maintainer WHERE id=%1").arg(id)), 1);
    }
    // Cleared so that a count of 0 afterwards shows the successful delete raised no message.
    rec.clear();
    const int row = rowOf(ds, 3);
    ds->setCurrent(row);
    button(w.get(), "BitBtn6")->click();
    EXPECT_EQ(rec.count(), 0);
    EXPECT_EQ(db->count("tkz_maintainer WHERE id=3"), 0);
    // The row number is kept after deletion, so the next person by surname, id 5, becomes current.
    EXPECT_EQ(ds->current(), row);   // the same row number, now the next person
    EXPECT_EQ(ds->integer("id"), 5);
}

// Export writes the list to a workbook with the grid's colours and hands the file to the desktop
// to open.
TEST_F(MaintainerTest, ExportColoursTheRows)
{
    WindowFixture<TFormMaintainer> w;
    DialogRecorder& rec = w.dialogs();
    DesktopRecorder& desktop = w.desktop();
    button(w.get(), "BitBtn4")->click();
    ASSERT_EQ(rec.count(), 1);
    // The path follows the first "\n\r" in the message text.
    const QString path = rec.last().text.section(QStringLiteral("\n\r"), 1);
    EXPECT_TRUE(path.endsWith(QStringLiteral("(0) Сопровождающие ") + today() + ".xlsx")) << path.toStdString();
    EXPECT_TRUE(path.contains(QStringLiteral("Списки")));
    const QJsonObject dump = dumpWorkbook(path);
    // Title rows span all twelve columns A to L.
    EXPECT_EQ(jsonAt(dump, "merges").toVariant().toStringList(), (QStringList {"A1:L1", "A2:L2", "A3:L3"}));
    EXPECT_EQ(cellOf(dump, "A2")["v"].toString(),
        QStringLiteral("Образовательный центр \"Тавелин\"\n\rМуниципальное образование: Вельтинский район"));
    EXPECT_EQ(cellOf(dump, "A3")["v"].toString(), QStringLiteral("Список сопровождающих"));
    EXPECT_EQ(cellOf(dump, "L4")["v"].toString(), QStringLiteral("Акт-ть"));
    // The dump's height entry under key 2 is expected to be 40.
    EXPECT_EQ(jsonAt(dump, "heights.2").toDouble(), 40.0);
    // Expected widths in characters for columns A to L.
    const double widths[] = {4, 20, 20, 20, 60, 30, 30, 15, 6, 10, 10, 6};
    for (int c = 0; c < 12; ++c)
        EXPECT_NEAR(charWidth(dump, QString(QChar('A' + c))), widths[c], 0.01) << c;
    // Rows in the list's order: Андреев (hotel), Белова (inactive), Волков, Дмитриев.
    EXPECT_EQ(cellOf(dump, "B5")["v"].toString(), "Андреев");
    // Hotel is written as "Да" in column I; the inactive person's activity in column L is "Нет".
    EXPECT_EQ(cellOf(dump, "I5")["v"].toString(), "Да");
    EXPECT_EQ(cellOf(dump, "L6")["v"].toString(), "Нет");
    // Fills match the grid colours in hex: F08080 is (240, 128, 128) and C0C0C0 is (192, 192,
    // 192), applied across the whole row from A to L.
    for (const char* c : {"A5", "L5"})
        EXPECT_EQ(cellOf(dump, c)["fill"].toString(), "F08080") << c;
    for (const char* c : {"A6", "L6"})
        EXPECT_EQ(cellOf(dump, c)["fill"].toString(), "C0C0C0") << c;
    EXPECT_FALSE(cellOf(dump, "A7").contains("fill"));
    EXPECT_EQ(cellOf(dump, "I7")["h"].toString(), "center");
    EXPECT_EQ(cellOf(dump, "L8")["border"].toString(), "thin");
    // Exactly one open request went to the desktop, and it targets the saved workbook.
    ASSERT_EQ(desktop.requests().size(), 1);
    EXPECT_EQ(desktop.requests().first().target, path);
}

}   // namespace
