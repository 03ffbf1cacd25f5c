/*
 * Builds the modal details dialog and controls when it may close with OK. The constructor lays out
 * the accompanying-person and venue lookups, the hotel choice and the two dates. It then binds
 * each lookup to its own catalog dataset, the person dataset taking the own area as a parameter,
 * and opens both; the destructor closes them. Callers fill and read the public controls. done
 * sends an accept through checkAnswer, so OK closes the dialog only once both lookups hold a key,
 * while cancelling closes it at once.
 */
#include "regional/UnitAppCreateEditRegEdit.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/RadioGroup.h"

TFormAppCreateEditRegEdit::TFormAppCreateEditRegEdit(QWidget* parent)
    : QDialog(parent), m_maintainers(Dataset::fromCatalog(QStringLiteral("GETmaintainer"), this)),
      m_areas(Dataset::fromCatalog(QStringLiteral("AREAdeleteWork"), this))
{
    setObjectName(QStringLiteral("FormAppCreateEditRegEdit"));
    setWindowTitle(QStringLiteral("Изменение реквизитов заявки"));
    setModal(true);

    Label1 = Controls::makeLabel(this, QStringLiteral("Label1"), QString());
    Label1->setStyleSheet(QStringLiteral("font-weight: bold;"));

    DBLookupMaintainer = new DbLookupCombo(this);
    DBLookupMaintainer->setObjectName(QStringLiteral("DBLookupMaintainer"));
    DBLookupMaintainer->setToolTip(QStringLiteral("Назначить сопровождающего"));
    DBLookupMaintainer->setMinimumWidth(420);
    DBLookupAreaAction = new DbLookupCombo(this);
    DBLookupAreaAction->setObjectName(QStringLiteral("DBLookupAreaAction"));
    DBLookupAreaAction->setToolTip(QStringLiteral("Выбор МО, где будет проводиться мероприятие"));
    RadioHotel =
        new RadioGroup(QStringLiteral("Потребность в гостинице:"), {QStringLiteral("Нет"), QStringLiteral("Да")}, this);
    RadioHotel->setObjectName(QStringLiteral("RadioHotel"));
    RadioHotel->setToolTip(QStringLiteral("Нужна ли гостиница участнику"));
    // Index 0 is "Нет", so a freshly built dialog starts with no hotel needed.
    RadioHotel->setItemIndex(0);
    DateIn = Controls::makeDateEdit(this, QStringLiteral("DateIn"),
        QStringLiteral("Дата заезда в гостиницу (прибытие к месту проведения мероприятия)"));
    DateOut = Controls::makeDateEdit(this, QStringLiteral("DateOut"), QStringLiteral("Дата выезда из гостиницы"));

    auto* form = new QFormLayout;
    Controls::addFormRow(form, QStringLiteral("Label2"), QStringLiteral("Сопровождающий:"), DBLookupMaintainer);
    Controls::addFormRow(
        form, QStringLiteral("Label3"), QStringLiteral("Площадка проведения мероприятия:"), DBLookupAreaAction);
    Controls::addFormRow(form, QStringLiteral("Label4"), QStringLiteral("Дата заезда:"), DateIn);
    Controls::addFormRow(form, QStringLiteral("Label5"), QStringLiteral("Дата выезда:"), DateOut);
    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Применить"), QStringLiteral("Записать в БД назначенные изменения")},
        BitBtn2,
        {QStringLiteral("BitBtn2"), QStringLiteral("Отмена"),
            QStringLiteral("Отмена внесения всех изменений и закрытие окна изменений")});
    Controls::column(this, {Label1, form, RadioHotel, buttons});

    // The area parameter is bound before the dataset is opened below; the venue dataset gets no
    // parameter and so is opened as the catalog defines it.
    m_maintainers->setParam(QStringLiteral("areaID"), DataMC->areaID);
    // Each lookup keeps the id column as its key and shows the named text column; checkAnswer
    // tests exactly that key.
    DBLookupMaintainer->setSource(m_maintainers, QStringLiteral("id"), QStringLiteral("fio"));
    DBLookupAreaAction->setSource(m_areas, QStringLiteral("id"), QStringLiteral("name"));
    m_maintainers->open();
    m_areas->open();
}

TFormAppCreateEditRegEdit::~TFormAppCreateEditRegEdit()
{
    // Closes the two lookup datasets that the constructor opened.
    m_maintainers->close();
    m_areas->close();
}

bool TFormAppCreateEditRegEdit::checkAnswer()
{
    // An invalid key means nothing is chosen. The person is checked before the venue, so with both
    // empty only the person error shows and focus goes to that lookup.
    if (!DBLookupMaintainer->keyValue().isValid()) {
        Dialogs::error(QStringLiteral("Не определен сопровождающий"), this);
        DBLookupMaintainer->setFocus();
        return false;
    }
    if (!DBLookupAreaAction->keyValue().isValid()) {
        Dialogs::error(QStringLiteral("Не определена площадка проведения мероприятия"), this);
        DBLookupAreaAction->setFocus();
        return false;
    }
    return true;
}

void TFormAppCreateEditRegEdit::done(int r)
{
    // Only an accept is validated. On failure the dialog stays open with the error already shown;
    // reject and any other result go straight to QDialog::done.
    if (r == QDialog::Accepted && !checkAnswer())
        return;
    QDialog::done(r);
}
