/*
 * Sets up the accompanying-persons list on ListWindow and adds the add, edit and delete actions.
 * maintainerSpec supplies the columns, the row colouring, the statement for the activity toggle
 * and the workbook layout; the workbook fill follows the same rules as the screen colour. Adding
 * and editing share one dialog and bindPerson, then reload the list and return to the new person
 * by surname or to the old row number. Deleting relies on one conditional statement and runs a
 * count query only to explain why nothing was removed.
 */
#include "regional/UnitMaintainer.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ListBuilders.h"
#include "regional/UnitMaintainerEdit.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/RadioGroup.h"

namespace {

const QColor kNeedsHotel(240, 128, 128);
const QColor kInactive(192, 192, 192);

// Returns an invalid QColor for an ordinary row. An active person with hotel1 equal to 1 gets the
// red.
QColor personColor(const Dataset& ds, int row)
{
    // Inactivity wins over the hotel colour.
    if (ds.value(row, QStringLiteral("isActive")).toInt() == 0)
        return kInactive;
    if (ds.value(row, QStringLiteral("hotel1")).toInt() == 1)
        return kNeedsHotel;
    return QColor();
}

// Mirrors personColor for the workbook, with 0 meaning no fill; change both functions together so
// the screen and the file agree.
uint32_t personFill(const Dataset& ds, int row)
{
    if (ds.value(row, QStringLiteral("isActive")).toInt() == 0)
        return SheetColors::InactivePerson;
    if (ds.value(row, QStringLiteral("hotel1")).toInt() == 1)
        return SheetColors::NeedsHotel;
    return 0;
}

SheetDescription maintainerSheet(const QString& areaName)
{
    SheetDescription d;
    d.prefix = QStringLiteral(" Сопровождающие ");
    d.titles = {SheetTitles::ministry(), SheetTitles::centre(SheetTitles::Centre::AreaLine, areaName),
        QStringLiteral("Список сопровождающих")};
    d.rowHeights = {{2, 40}, {3, 40}};
    d.columns = {
        {QStringLiteral("№ п/п"), 4, QString(), true, {}},
        {QStringLiteral("Фамилия"), 20, QStringLiteral("surname"), false, {}},
        {QStringLiteral("Имя"), 20, QStringLiteral("name"), false, {}},
        {QStringLiteral("Отчество"), 20, QStringLiteral("patronymic"), false, {}},
        {QStringLiteral("Место работы"), 60, QStringLiteral("educationalOrg"), false, {}},
        {QStringLiteral("Должность"), 30, QStringLiteral("post"), false, {}},
        {QStringLiteral("Электронная почта"), 30, QStringLiteral("eMail"), false, {}},
        {QStringLiteral("№ телефона"), 15, QStringLiteral("phone"), false, {}},
        {QStringLiteral("Нужна гостиница"), 6, QStringLiteral("hotel"), true, {}},
        {QStringLiteral("Дата заезда"), 10, QStringLiteral("dateIn"), true, {}},
        {QStringLiteral("Дата выезда"), 10, QStringLiteral("dateOut"), true, {}},
        {QStringLiteral("Акт-ть"), 6, QStringLiteral("isActiveCRT"), true, {}},
    };
    // Rows are filled by personFill, so the workbook marks the same persons as the on-screen list.
    d.rowFill = personFill;
    return d;
}

ListSpec maintainerSpec()
{
    ListSpec s = listSpec(QStringLiteral("FormMaintainer"), QStringLiteral("Формирование списка сопровождающих"),
        QStringLiteral("Maintainer"));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    s.columns = {
        {QStringLiteral("surname"), QStringLiteral("Фамилия"), 110, left},
        {QStringLiteral("name"), QStringLiteral("Имя"), 100, left},
        {QStringLiteral("patronymic"), QStringLiteral("Отчество"), 110, left},
        {QStringLiteral("post"), QStringLiteral("Должность"), 130, left},
        {QStringLiteral("educationalOrg"), QStringLiteral("Место работы"), 200, left},
        {QStringLiteral("eMail"), QStringLiteral("E-Mail"), 140, left},
        {QStringLiteral("phone"), QStringLiteral("№ телефона"), 120, left},
        {QStringLiteral("hotel"), QStringLiteral("Нужна гост-ца"), 90, centre},
        {QStringLiteral("dateIn"), QStringLiteral("Заезд"), 80, centre},
        {QStringLiteral("dateOut"), QStringLiteral("Выезд"), 80, centre},
        {QStringLiteral("isActiveCRT"), QStringLiteral("Активн."), 60, centre},
    };
    s.rowColor = personColor;
    // The statement named for the activity toggle; the header routes BitBtn2Click to
    // toggleCurrent.
    s.toggleStatement = QStringLiteral("maintainerActive");
    s.sheet = maintainerSheet;
    s.exportNeedsRows = true;
    s.exportButton.hint = QStringLiteral("Экспорт сводной таблицы в MS Excel");
    // A double click acts as the button with this object name, Редактировать.
    s.doubleClick = QStringLiteral("BitBtn3");
    s.size = QSize(1200, 500);
    return s;
}

}   // namespace

TFormMaintainer::TFormMaintainer(QWidget* parent) : ListWindow(maintainerSpec(), parent)
{
    // Добавить is the only button added with false as the last argument; Редактировать and Удалить
    // use the default.
    BitBtn5 = addButton(
        {QStringLiteral("BitBtn5"), QStringLiteral("Добавить"), QStringLiteral("Добавить в БД нового сопровождющего")},
        [this] { BitBtn5Click(); }, false);
    BitBtn3 =
        addButton({QStringLiteral("BitBtn3"), QStringLiteral("Редактировать"), QString()}, [this] { BitBtn3Click(); });
    BitBtn6 = addButton(
        {QStringLiteral("BitBtn6"), QStringLiteral("Удалить"), QStringLiteral("Удалить из БД сопровождающего")},
        [this] { BitBtn6Click(); });
    start();
}

void TFormMaintainer::bindPerson(Dataset& q, const TFormMaintainerEdit& dlg) const
{
    // The three name parts go through my_ucfirst before binding; the other text fields are bound
    // as typed.
    q.setParam(QStringLiteral("surname"), TDataMC::my_ucfirst(dlg.Editsurname->text()));
    q.setParam(QStringLiteral("name"), TDataMC::my_ucfirst(dlg.EditName->text()));
    q.setParam(QStringLiteral("patronymic"), TDataMC::my_ucfirst(dlg.Editpatronymic->text()));
    // Index 1 is "Да"; any other index binds 0.
    q.setParam(QStringLiteral("hotel"), dlg.RadioGroupHotel->itemIndex() == 1 ? 1 : 0);
    q.setParam(QStringLiteral("dateIn"), dlg.DateIn->date());
    q.setParam(QStringLiteral("dateOut"), dlg.DateOut->date());
    q.setParam(QStringLiteral("phone"), dlg.EditPhone->text());
    q.setParam(QStringLiteral("post"), dlg.Editpost->text());
    q.setParam(QStringLiteral("educationalOrg"), dlg.EditplaceOfwork->text());
    q.setParam(QStringLiteral("eMail"), dlg.Editemail->text());
}

void TFormMaintainer::returnToRow(int row)
{
    Dataset* ds = list();
    // An empty list gets no current row. Otherwise the old number is clamped: for example, row 7
    // in a list that now has 7 rows (0 to 6) lands on row 6, the new last row.
    if (ds->recordCount() > 0)
        ds->setCurrent(qBound(0, row, ds->recordCount() - 1));
}

void TFormMaintainer::BitBtn5Click()
{
    TFormMaintainerEdit dlg(this);
    dlg.setWindowTitle(QStringLiteral("Добавление в БД сопровождающего"));
    if (dlg.exec() != QDialog::Accepted)
        return;
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("maintainerINS")));
    bindPerson(*q, dlg);
    q->setParam(QStringLiteral("areaID"), DataMC->areaID);
    q->exec();
    // The surname is built the same way it was bound, so locate searches for the stored form
    // rather than the typed one.
    const QString surname = TDataMC::my_ucfirst(dlg.Editsurname->text());
    reload();
    list()->locate(QStringLiteral("surname"), surname);
}

void TFormMaintainer::BitBtn3Click()
{
    Dataset* ds = list();
    const int row = ds->current();
    // A negative current row means nothing is selected, and the button does nothing.
    if (row < 0)
        return;
    TFormMaintainerEdit dlg(this);
    dlg.setWindowTitle(QStringLiteral("Редактирование реквизитов сопровождающего"));
    // The hotel choice is set from hotel1, the numeric flag, not from the hotel column that the
    // list displays.
    dlg.RadioGroupHotel->setItemIndex(ds->value(row, QStringLiteral("hotel1")).toInt() == 1 ? 1 : 0);
    dlg.Editsurname->setText(ds->value(row, QStringLiteral("surname")).toString());
    dlg.EditName->setText(ds->value(row, QStringLiteral("name")).toString());
    dlg.Editpatronymic->setText(ds->value(row, QStringLiteral("patronymic")).toString());
    dlg.EditplaceOfwork->setText(ds->value(row, QStringLiteral("educationalOrg")).toString());
    dlg.Editpost->setText(ds->value(row, QStringLiteral("post")).toString());
    dlg.Editemail->setText(ds->value(row, QStringLiteral("eMail")).toString());
    dlg.EditPhone->setText(ds->value(row, QStringLiteral("phone")).toString());
    Controls::setDateOrToday(dlg.DateIn, ds->value(row, QStringLiteral("dateIn")));
    Controls::setDateOrToday(dlg.DateOut, ds->value(row, QStringLiteral("dateOut")));
    if (dlg.exec() != QDialog::Accepted)
        return;
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("maintainerUPD")));
    bindPerson(*q, dlg);
    // The update is keyed by the id of the row that was opened; every other field comes from
    // bindPerson.
    q->setParam(QStringLiteral("id"), ds->value(row, QStringLiteral("id")));
    q->exec();
    reload();
    // The row number, not the id, is restored, so the cursor stays at the same position even if
    // the edit moved the person elsewhere in the order.
    returnToRow(row);
}

void TFormMaintainer::BitBtn6Click()
{
    Dataset* ds = list();
    const int row = ds->current();
    if (row < 0)
        return;
    // One statement that deletes only while no entry names the person, so an
    // entry made between a check and the delete cannot be left without one.
    const QVariant id = ds->value(row, QStringLiteral("id"));
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("maintainerDEL")));
    q->setParam(QStringLiteral("id"), id);
    // A result of 0 is read as no row deleted, and only then is the reason looked up.
    if (q->exec() == 0) {
        // Nothing deleted: either an entry names the person, or another
        // coordinator has deleted the row since the list was read.
        std::unique_ptr<Dataset> named(Dataset::fromCatalog(QStringLiteral("maintainerCOUNT")));
        named->setParam(QStringLiteral("maintainerID"), id);
        named->open();
        // A positive count ends here without reloading, so the list and the selection stay as they
        // were.
        if (named->integer(QStringLiteral("kol")) > 0) {
            Dialogs::information(QStringLiteral("Сопровождающий назначен.\n\rУдаление не возможно"), this);
            return;
        }
        // With no entry naming the id, the row is already gone; the reload below drops it from the
        // list.
        Dialogs::information(QStringLiteral("Сопровождающий уже удален из БД."), this);
    }
    reload();
    returnToRow(row);
}
