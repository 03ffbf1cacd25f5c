/*
 * A list window of regional-stage applications, filtered by olympiad, with one edit action. The
 * rows come from GETcreateAppEdit with computed name and phone columns. The edit button opens
 * TFormAppCreateEditRegEdit for the selected rows, writes the accepted values through UPDappCreate
 * inside one transaction, then reloads the list and puts the cursor back near where it was.
 */
#include "regional/UnitAppCreateEditReg.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Transaction.h"
#include "forms/ListBuilders.h"
#include "regional/UnitAppCreateEditRegEdit.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/RadioGroup.h"

namespace {

ListSpec detailsSpec()
{
    ListSpec s = listSpec(QStringLiteral("FormAppCreateEditReg"),
        QStringLiteral("Заявка на участие (проживание) в региональном этапе"), QStringLiteral("GETcreateAppEdit"));
    // fioCalc and phoneCalc are computed fields; the columns below and the edit dialog's label
    // read them.
    s.calcFields = [](Dataset& ds) {
        TDataMC::addFioCalc(&ds);
        TDataMC::addPhoneCalc(&ds);
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    s.columns = {
        {QStringLiteral("nameArea"), QStringLiteral("МО"), 120, left},
        {QStringLiteral("fioCalc"), QStringLiteral("ФИО участника"), 220, left},
        {QStringLiteral("phoneCalc"), QStringLiteral("Телефон участника"), 130, left},
        {QStringLiteral("nameAreaAction"), QStringLiteral("Площадка проведения"), 150, left},
        {QStringLiteral("hotelSCR"), QStringLiteral("Нужна гост."), 80, Qt::AlignCenter},
        {QStringLiteral("dateIn"), QStringLiteral("Заезд"), 80, left},
        {QStringLiteral("dateOut"), QStringLiteral("Выезд"), 80, left},
        {QStringLiteral("fioM"), QStringLiteral("ФИО сопровождающего"), 220, left},
    };
    s.multiSelect = true;
    // Rows needing a hotel (hotel = 1) are light green; an invalid QColor leaves the others with
    // their default colour.
    s.rowColor = [](const Dataset& ds, int row) {
        return ds.value(row, QStringLiteral("hotel")).toInt() == 1 ? QColor(152, 251, 152) : QColor();
    };
    s.close.hint = QStringLiteral("Закрыть окно детализации");
    // The id given to the edit button in the constructor.
    s.doubleClick = QStringLiteral("BitBtn2");
    s.size = QSize(1150, 500);
    return s;
}

}   // namespace

TFormAppCreateEditReg::TFormAppCreateEditReg(QWidget* parent) : ListWindow(detailsSpec(), parent)
{
    ListFilter olympiad = lookupFilter(QStringLiteral("DBLookupComboBox1"),
        QStringLiteral("Общеобразовательное мероприятие (олимпиада):"), QStringLiteral("GETsubject"),
        QStringLiteral("eduID"));
    olympiad.width = 400;
    DBLookupComboBox1 = addLookupFilter(olympiad);
    DBLookupComboBox1->setToolTip(QStringLiteral("Выбор олимпиады:"));
    filterRow()->addStretch(1);
    BitBtn2 = addButton(
        {QStringLiteral("BitBtn2"), QStringLiteral("Редактировать"),
            QStringLiteral("Изменить параметры. Доступно групповой изменение (выделение группы: Ctrl+Left Mouse Key)")},
        [this] { BitBtn2Click(); });
    start();
}

void TFormAppCreateEditReg::BitBtn2Click()
{
    Dataset* ds = list();
    if (ds->recordCount() == 0)
        return;
    // The grid's selection decides which rows are edited. The current row is remembered so it can
    // be restored after the reload.
    const QList<int> rows = DBGrid1->selectedRows();
    const int current = ds->current();

    TFormAppCreateEditRegEdit dlg(this);
    if (rows.size() == 1) {
        const int r = rows.first();
        dlg.Label1->setText(ds->value(r, QStringLiteral("fioCalc")).toString());
        Controls::setDateOrToday(dlg.DateIn, ds->value(r, QStringLiteral("dateIn")));
        Controls::setDateOrToday(dlg.DateOut, ds->value(r, QStringLiteral("dateOut")));
        // A hotel value of 1 selects the second radio item and anything else the first; the write
        // below maps back the same way.
        dlg.RadioHotel->setItemIndex(ds->value(r, QStringLiteral("hotel")).toInt() == 1 ? 1 : 0);
        dlg.DBLookupMaintainer->setKeyValue(ds->value(r, QStringLiteral("maintainerID")));
        dlg.DBLookupAreaAction->setKeyValue(ds->value(r, QStringLiteral("actionareaID")));
    } else {
        // For a group, the dialog keeps its own starting values, and whatever it shows on accept
        // goes to every selected row.
        dlg.Label1->setText(QStringLiteral("Групповое изменение - %1 чел.").arg(rows.size()));
    }
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Checked after the dialog: with nothing selected, the dialog still opens labelled with 0
    // people, and nothing is written.
    if (rows.isEmpty()) {
        Dialogs::information(QStringLiteral("Нет выбранных кандидатов для изменения реквизитов"), this);
        return;
    }

    // The group gets the same five values, all of them or none.
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("UPDappCreate")));
    // The parameters shared by the group are set once; only id changes per row.
    q->setParam(QStringLiteral("actionareaID"), dlg.DBLookupAreaAction->keyValue());
    q->setParam(QStringLiteral("hotel"), dlg.RadioHotel->itemIndex() == 1 ? 1 : 0);
    q->setParam(QStringLiteral("dateIn"), dlg.DateIn->date());
    q->setParam(QStringLiteral("dateOut"), dlg.DateOut->date());
    q->setParam(QStringLiteral("maintainerID"), dlg.DBLookupMaintainer->keyValue());
    {
        Transaction tx;
        for (int r : rows) {
            q->setParam(QStringLiteral("id"), ds->value(r, QStringLiteral("id")));
            q->exec();
        }
        tx.commit();
    }
    reload();
    // Clamps the remembered row to the new list: row 7 with 5 rows after the reload becomes row 4.
    if (ds->recordCount() > 0)
        ds->setCurrent(qBound(0, current, ds->recordCount() - 1));
}
