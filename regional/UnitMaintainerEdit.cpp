/*
 * Builds the modal person dialog used both for adding and for editing. The workplace edit shares a
 * row with a button that lists the area's schools by name and copies the chosen one into the edit.
 * done sends an accept through checkParams, which requires six of the text fields; the email and
 * the dates are not checked. The caller fills the fields before exec and reads them after an
 * accept.
 */
#include "regional/UnitMaintainerEdit.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/Guard.h"
#include "participants/UnitSchoolMO.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/RadioGroup.h"

TFormMaintainerEdit::TFormMaintainerEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormMaintainerEdit"));
    setModal(true);

    Editsurname =
        Controls::makeEdit(this, QStringLiteral("Editsurname"), 32, QStringLiteral("Фамилия сопровождающего"));
    EditName = Controls::makeEdit(this, QStringLiteral("EditName"), 32, QStringLiteral("Имя сопровождающего"));
    Editpatronymic =
        Controls::makeEdit(this, QStringLiteral("Editpatronymic"), 32, QStringLiteral("Отчество сопровождающего"));
    EditplaceOfwork = Controls::makeEdit(this, QStringLiteral("EditplaceOfwork"), 255,
        QStringLiteral("Место работы сопровождающего (или выберите ОО из списка)"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(EditplaceOfwork->toolTip());
    // The click goes through Guard::slot because the handler runs a database query.
    connect(SpeedButton1, &QToolButton::clicked, this, Guard::slot(this, [this] { SpeedButton1Click(); }));
    auto* work = new QWidget(this);
    auto* workRow = new QHBoxLayout(work);
    workRow->setContentsMargins(0, 0, 0, 0);
    // The edit and the button are moved under the row widget so that the form row holds a single
    // widget; setBuddy below keeps the label tied to the edit itself.
    EditplaceOfwork->setParent(work);
    SpeedButton1->setParent(work);
    workRow->addWidget(EditplaceOfwork, 1);
    workRow->addWidget(SpeedButton1);

    Editpost = Controls::makeEdit(
        this, QStringLiteral("Editpost"), 124, QStringLiteral("Занимаемая должность сопровождающего"));
    Editemail = Controls::makeEdit(this, QStringLiteral("Editemail"), 124, QStringLiteral("Адрес электронной почты"));
    EditPhone = Controls::makeEdit(
        this, QStringLiteral("EditPhone"), Controls::kAnyLength, QString(), QStringLiteral("Контактный № тел."));
    DateIn = Controls::makeDateEdit(this, QStringLiteral("DateIn"));
    DateOut = Controls::makeDateEdit(this, QStringLiteral("DateOut"));
    RadioGroupHotel =
        new RadioGroup(QStringLiteral("Нужна ли гостиница"), {QStringLiteral("Нет"), QStringLiteral("Да")}, this);
    RadioGroupHotel->setObjectName(QStringLiteral("RadioGroupHotel"));
    RadioGroupHotel->setItemIndex(0);

    auto* form = new QFormLayout;
    Controls::addFormRow(form, QStringLiteral("Label1"), QStringLiteral("Фамилия:"), Editsurname);
    Controls::addFormRow(form, QStringLiteral("Label2"), QStringLiteral("Имя:"), EditName);
    Controls::addFormRow(form, QStringLiteral("Label3"), QStringLiteral("Отчество:"), Editpatronymic);
    Controls::addFormRow(form, QStringLiteral("Label4"), QStringLiteral("Место работы:"), work)
        ->setBuddy(EditplaceOfwork);
    Controls::addFormRow(form, QStringLiteral("Label5"), QStringLiteral("Должность:"), Editpost);
    Controls::addFormRow(form, QStringLiteral("Label6"), QStringLiteral("E-Mail:"), Editemail);
    Controls::addFormRow(form, QStringLiteral("Label7"), QStringLiteral("№ телефона:"), EditPhone);
    Controls::addFormRow(form, QStringLiteral("Label8"), QStringLiteral("Дата заезда:"), DateIn);
    Controls::addFormRow(form, QStringLiteral("Label9"), QStringLiteral("Дата выезда:"), DateOut);

    QHBoxLayout* buttons =
        Controls::addOkCancel(this, BitBtn1, {QStringLiteral("BitBtn1"), QStringLiteral("OK"), QString()}, BitBtn2,
            {QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QString()});
    Controls::column(this, {form, RadioGroupHotel, buttons});
    // The width is set to 560 while the height stays at what the layout has produced.
    resize(560, height());
    // Each time the dialog is shown, focus starts on the surname.
    Controls::focusOnShow(this, Editsurname);
}

bool TFormMaintainerEdit::checkParams()
{
    // The table order is the order of the checks: the first empty field gets the error and the
    // focus, and the fields after it are not looked at.
    const struct {
        QLineEdit* edit;
        const char* message;
    } required[] = {
        {Editsurname, "Не введена фамилия"},
        {EditName, "Не введено имя"},
        {Editpatronymic, "Не введено отчество"},
        {EditplaceOfwork, "Не введено место работы"},
        {Editpost, "Не введена должность"},
        {EditPhone, "Не введен номер телефона"},
    };
    for (const auto& r : required)
        if (r.edit->text().trimmed().isEmpty()) {
            // The messages are UTF-8 literals stored as plain char pointers, so they are converted
            // with fromUtf8.
            Dialogs::error(QString::fromUtf8(r.message), this);
            r.edit->setFocus();
            return false;
        }
    return true;
}

void TFormMaintainerEdit::done(int r)
{
    // Closing with OK waits for the required fields; cancelling never does.
    if (r == QDialog::Accepted && !checkParams())
        return;
    QDialog::done(r);
}

void TFormMaintainerEdit::SpeedButton1Click()
{
    // The school query takes the own area as a parameter and is closed once the names have been
    // copied out.
    std::unique_ptr<Dataset> schools(Dataset::fromCatalog(QStringLiteral("GETooMO")));
    schools->setParam(QStringLiteral("areaID"), DataMC->areaID);
    schools->open();
    QStringList names;
    for (int r = 0; r < schools->recordCount(); ++r)
        names << schools->value(r, QStringLiteral("name")).toString();
    schools->close();
    const QString chosen = TFormSchoolMO::pick(names, this);
    // An empty result from the picker leaves the workplace text unchanged.
    if (!chosen.isEmpty())
        EditplaceOfwork->setText(chosen);
}
