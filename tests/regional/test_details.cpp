// The details of regional entries: one entry from its row, a group of three
// in one transaction, both checks, and which entries are listed.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

#include "RegionalSupport.h"
#include "WindowFixture.h"
#include "ui/RadioGroup.h"
#include "regional/UnitAppCreateEditReg.h"
#include "regional/UnitAppCreateEditRegEdit.h"
#include "ui/DbLookupCombo.h"

namespace {

// Helpers: ids() lists record ids in grid order, select() imitates a Ctrl+click selection,
// details() reads the stored fields of one entry.
class DetailsTest : public RegionalTest {
protected:
    // Keeps the dataset's own order, so callers sort it when order does not matter or use indexOf
    // to turn an id into a row number.
    static QList<int> ids(Dataset* ds)
    {
        QList<int> out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, "id").toInt();
        return out;
    }
    // Ctrl+click selection of these rows.
    static void select(TFormAppCreateEditReg& w, const QList<int>& rows)
    {
        // Clearing first makes the selection exactly the given rows; each index is selected with
        // the Rows flag so the whole row counts.
        auto* sel = w.DBGrid1->selectionModel();
        sel->clearSelection();
        for (int r : rows)
            sel->select(w.DBGrid1->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Returns venue area, hotel flag, arrival, departure and person as one "|"-joined string, with
    // a NULL date shown as "-"; for example an entry with venue 2, no hotel, no dates and person 1
    // reads "2|0|-|-|1".
    QString details(int id) const
    {
        return db
            ->scalar(QStringLiteral(
                "SELECT concat_ws('|', actionareaID, hotel, IFNULL(dateIn,'-'), IFNULL(dateOut,'-'), maintainerID)"
                " FROM tkz_application WHERE id=%1")
                         .arg(id))
            .toString();
    }
};

// Checks which entries are listed for the chosen olympiad, the computed name, phone and person
// columns, the row colour and the date shown for an entry without dates.
TEST_F(DetailsTest, ListsEntriesWithPersonAndVenue)
{
    WindowFixture<TFormAppCreateEditReg> w;
    EXPECT_EQ(w->DBLookupComboBox1->currentText(), "Математика");
    // Sorted by the stored (encoded) names; 1005 (missing person) and 1006 (no venue) are left out.
    QList<int> listed = ids(w->list());
    std::sort(listed.begin(), listed.end());
    // Sorted because the grid orders by stored encoded names, not by id.
    EXPECT_EQ(listed, (QList<int> {1001, 1002, 1008}));
    Dataset* ds = w->list();
    int petrov = -1;
    for (int r = 0; r < ds->recordCount(); ++r)
        if (ds->value(r, "id").toInt() == 1001)
            petrov = r;
    EXPECT_EQ(ds->value(petrov, "fioCalc").toString(), "Петров Иван Сергеевич");
    EXPECT_EQ(ds->value(petrov, "phoneCalc").toString(), "+7 900 100-00-00");
    EXPECT_EQ(ds->value(petrov, "fioM").toString(), "Андреев Андрей Андреевич");
    // The model colours entry 1001's row pale green through the background role.
    EXPECT_EQ(DatasetModel::of(ds)->data(DatasetModel::of(ds)->index(petrov, 0), Qt::BackgroundRole).value<QColor>(),
        QColor(152, 251, 152));
    // An entry without dates shows today.
    for (int r = 0; r < ds->recordCount(); ++r) {
        // Entry 1002 has no stored dates, yet the dataset presents today's date.
        if (ds->value(r, "id").toInt() == 1002) {
            EXPECT_EQ(ds->value(r, "dateIn").toDate(), QDate::currentDate());
        }
    }

    // A deleted person takes the entry out of the list.
    db->exec("UPDATE tkz_application SET maintainerID=3 WHERE id=1008");
    // Pointing entry 1008 at person 3 and then deleting that person leaves it without a person, so
    // after reload it drops out just as 1005 does.
    db->exec("DELETE FROM tkz_maintainer WHERE id=3");
    w->reload();
    listed = ids(w->list());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (QList<int> {1001, 1002}));
}

// Editing one entry: the dialog is filled from the current row, only the changed venue is saved,
// and the grid keeps its current row.
TEST_F(DetailsTest, OneEntryStartsFromItsRow)
{
    WindowFixture<TFormAppCreateEditReg> w;
    DialogRecorder& rec = w.dialogs();
    Dataset* ds = w->list();
    const int row = ids(ds).indexOf(1001);
    // Current row and selection both point at entry 1001, so the dialog treats it as a
    // single-entry edit rather than a group.
    ds->setCurrent(row);
    select(*w, {row});
    // ModalDialog::next registers a handler for the next dialog of this type; it runs when the
    // click on BitBtn2 below opens the dialog, so it must be set before that click.
    ModalDialog::next<TFormAppCreateEditRegEdit>([&](TFormAppCreateEditRegEdit* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Изменение реквизитов заявки"));
        EXPECT_EQ(d->Label1->text(), "Петров Иван Сергеевич");
        EXPECT_EQ(d->DateIn->date(), QDate(2026, 3, 1));
        EXPECT_EQ(d->DateOut->date(), QDate(2026, 3, 5));
        EXPECT_EQ(d->RadioHotel->itemIndex(), 1);
        EXPECT_EQ(d->DBLookupMaintainer->keyValue().toInt(), 1);
        EXPECT_EQ(d->DBLookupAreaAction->keyValue().toInt(), 2);
        // Only the active persons of the own area; every area as a venue.
        QStringList persons;
        for (int i = 0; i < d->DBLookupMaintainer->count(); ++i)
            persons << d->DBLookupMaintainer->itemText(i);
        EXPECT_TRUE(persons.contains("Вельтинский район, Андреев Андрей Андреевич, учитель"));
        // Expected persons by id are 146, 1, 3 and 5; inactive person 2 and person 4 of another
        // area are excluded.
        EXPECT_EQ(persons.size(), 4);   // 146, 1, 3, 5; not the inactive 2, not 4 of another area
        EXPECT_EQ(d->DBLookupAreaAction->count(), 3);
        // Only the venue changes, to area 3; person, hotel and dates keep the values the dialog
        // was opened with.
        d->DBLookupAreaAction->setKeyValue(3);
        d->BitBtn1->click();
    });
    w->BitBtn2->click();
    EXPECT_EQ(rec.count(), 0);
    // Entry 1001 now has venue 3 with everything else as before, and the unselected entry 1002 is
    // untouched.
    EXPECT_EQ(details(1001), "3|1|2026-03-01|2026-03-05|1");
    EXPECT_EQ(details(1002), "2|0|-|-|1");
    // After saving, the current row is still the edited entry.
    EXPECT_EQ(ds->current(), row);
}

// A group edit applies identical values to every selected entry, but only once both the person and
// venue checks pass.
TEST_F(DetailsTest, GroupOfThreeGetsTheSameValuesAfterBothChecks)
{
    // Giving 1008 a full set of values first shows that the group values replace stored ones
    // rather than fill gaps.
    db->exec(
        "UPDATE tkz_application SET maintainerID=1, actionareaID=2, hotel=1, dateIn='2026-01-01', dateOut='2026-01-02' WHERE id=1008");
    WindowFixture<TFormAppCreateEditReg> w;
    DialogRecorder& rec = w.dialogs();
    select(*w, {0, 1, 2});
    // Departure is set two days before arrival to show that no order check exists.
    const QDate in(2026, 4, 10), out(2026, 4, 8);   // departure before arrival is accepted
    QStringList checks;
    ModalDialog::next<TFormAppCreateEditRegEdit>([&](TFormAppCreateEditRegEdit* d) {
        // In group mode the label shows the count and the fields start empty: today's dates, hotel
        // index 0, no person, no venue.
        EXPECT_EQ(d->Label1->text(), QStringLiteral("Групповое изменение - 3 чел."));
        EXPECT_EQ(d->DateIn->date(), QDate::currentDate());
        EXPECT_EQ(d->DateOut->date(), QDate::currentDate());
        EXPECT_EQ(d->RadioHotel->itemIndex(), 0);
        EXPECT_FALSE(d->DBLookupMaintainer->keyValue().isValid());
        EXPECT_FALSE(d->DBLookupAreaAction->keyValue().isValid());
        // The first OK with nothing chosen reports the missing person; after a person is set, the
        // second reports the missing venue, and the dialog stays open both times.
        d->BitBtn1->click();
        d->DBLookupMaintainer->setKeyValue(5);
        d->BitBtn1->click();
        // Snapshot of the check messages before the final save.
        checks = rec.texts();
        EXPECT_TRUE(d->isVisible());
        d->DBLookupAreaAction->setKeyValue(1);
        d->RadioHotel->setItemIndex(1);
        d->DateIn->setDate(in);
        d->DateOut->setDate(out);
        d->BitBtn1->click();
    });
    w->BitBtn2->click();
    // Person is checked before venue, so the messages come in this order.
    EXPECT_EQ(checks, (QStringList {"Не определен сопровождающий", "Не определена площадка проведения мероприятия"}));
    for (int id : {1001, 1002, 1008})
        EXPECT_EQ(details(id), "1|1|2026-04-10|2026-04-08|5") << id;
    // Entry 1004 belongs to another olympiad and was not selected.
    EXPECT_EQ(details(1004), "1|1|2026-03-02|2026-03-03|1");   // another olympiad, untouched
    // The save itself adds no message beyond the two checks.
    EXPECT_EQ(rec.count(), 2);
}

// The group is written in one transaction: a failure on the last entry rolls back the first two.
TEST_F(DetailsTest, GroupFailingOnTheThirdEntryChangesNothing)
{
    WindowFixture<TFormAppCreateEditReg> w;
    DialogRecorder& rec = w.dialogs();
    select(*w, {0, 1, 2});
    // The entry updated last fails, after the first two went through.
    const int third = w->list()->value(2, "id").toInt();
    // SIGNAL SQLSTATE '45000' raises a user error carrying the given text, which aborts that row's
    // update.
    db->exec(QStringLiteral(
        "CREATE TRIGGER refuse_third BEFORE UPDATE ON tkz_application FOR EACH ROW"
        " BEGIN IF NEW.id = %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; END IF; END")
                 .arg(third));
    const QString before1 = details(1001), before2 = details(1002), before3 = details(1008);
    ModalDialog::next<TFormAppCreateEditRegEdit>([&](TFormAppCreateEditRegEdit* d) {
        d->DBLookupMaintainer->setKeyValue(3);
        d->DBLookupAreaAction->setKeyValue(3);
        d->BitBtn1->click();
    });
    w->BitBtn2->click();
    // All three entries unchanged proves the earlier updates were rolled back.
    EXPECT_EQ(details(1001), before1);
    EXPECT_EQ(details(1002), before2);
    EXPECT_EQ(details(1008), before3);
    ASSERT_EQ(rec.count(), 1);
    // The single error message carries the database's text, and the grid is enabled again after
    // the failure.
    EXPECT_TRUE(rec.last().text.contains("refused by test")) << rec.last().text.toStdString();
    EXPECT_TRUE(w->DBGrid1->isEnabled());
}

// With no row selected the dialog still opens, showing a count of 0; the problem is reported only
// after OK and nothing is written.
TEST_F(DetailsTest, NothingSelectedIsReportedAfterApply)
{
    WindowFixture<TFormAppCreateEditReg> w;
    DialogRecorder& rec = w.dialogs();
    w->DBGrid1->selectionModel()->clearSelection();
    ModalDialog::next<TFormAppCreateEditRegEdit>([&](TFormAppCreateEditRegEdit* d) {
        EXPECT_EQ(d->Label1->text(), QStringLiteral("Групповое изменение - 0 чел."));
        d->DBLookupMaintainer->setKeyValue(3);
        d->DBLookupAreaAction->setKeyValue(3);
        d->BitBtn1->click();
    });
    w->BitBtn2->click();
    EXPECT_EQ(rec.texts(), QStringList {"Нет выбранных кандидатов для изменения реквизитов"});
    // No entry received person 3, so the empty selection wrote nothing.
    EXPECT_EQ(db->count("tkz_application WHERE maintainerID=3"), 0);
}

}   // namespace
