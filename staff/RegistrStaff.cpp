/*
 * Builds the shared registration form for staff accounts: a school picker fed from the GETooMO
 * catalogue, six text fields in a grid, and the register and close buttons. The derived window
 * adds its own controls through top(), whose column sits first in the main layout, and it supplies
 * registerUser and recordLines. A click on the register button runs the virtual checkParam and
 * only then registerUser, which calls INScoord to insert the account.
 */
#include "staff/RegistrStaff.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/Footer.h"
#include "forms/Guard.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"

RegistrStaffWindow::RegistrStaffWindow(const Texts& texts, QWidget* parent)
    : QWidget(parent), m_schools(Dataset::fromCatalog(QStringLiteral("GETooMO"), this))
{
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);

    DBLookupComboBox3 = new DbLookupCombo(this);
    DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    DBLookupComboBox3->setToolTip(texts.schoolHint);
    DBLookupComboBox3->setSource(m_schools, QStringLiteral("id"), QStringLiteral("name"));

    // The role word is appended to each field's hint, e.g. "Фамилия " plus "эксперта" gives
    // "Фамилия эксперта".
    const QString who = texts.who;
    Editsurname = Controls::makeEdit(this, QStringLiteral("Editsurname"), 64, QStringLiteral("Фамилия ") + who);
    Editname = Controls::makeEdit(this, QStringLiteral("Editname"), 64, QStringLiteral("Имя ") + who);
    Editpatronymic = Controls::makeEdit(this, QStringLiteral("Editpatronymic"), 64, QStringLiteral("Отчество ") + who);
    EditEMail = Controls::makeEdit(this, QStringLiteral("EditEMail"), 128, QStringLiteral("E-Mail (логин) ") + who);
    EditPassword =
        Controls::makePasswordEdit(this, QStringLiteral("EditPassword"), 25, QStringLiteral("Пароль ") + who);
    EditPhone = Controls::makeEdit(this, QStringLiteral("EditPhone"), 32, QStringLiteral("Телефон ") + who);

    // The third argument marks a field as required. Only the phone is left optional, matching the
    // five fields that checkParam passes on.
    Registration::FieldGrid grid(this);
    grid.add(QStringLiteral("Фамилия:"), Editsurname, true);
    grid.add(QStringLiteral("Имя:"), Editname, true);
    grid.add(QStringLiteral("Отчество:"), Editpatronymic, true);
    grid.add(QStringLiteral("E-Mail (Логин):"), EditEMail, true);
    grid.add(QStringLiteral("Пароль:"), EditPassword, true);
    grid.add(QStringLiteral("Tелефон:"), EditPhone, false);

    BitBtn1 = Controls::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"));
    BitBtn2 =
        Controls::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Зарегистрировать"), texts.registerHint);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(BitBtn2, &QPushButton::clicked, this, Guard::slot(this, [this] { BitBtn2Click(); }));

    // m_top is created without a parent and added first to the main column. Anything a derived
    // constructor later puts into it therefore appears above the school picker.
    m_top = new QVBoxLayout;
    auto* v = new QVBoxLayout(this);
    v->addLayout(m_top);
    v->addWidget(
        Controls::makeLabel(this, QString(), QStringLiteral("Образовательная организация:"), DBLookupComboBox3));
    v->addWidget(DBLookupComboBox3);
    v->addLayout(grid.layout());
    v->addLayout(Controls::buttonRow({BitBtn2, BitBtn1}));

    // Fills the school picker as the last step of construction, after the combo has been given its
    // source.
    Guard::run(this, [this] { readOO(); });
}

void RegistrStaffWindow::readOO()
{
    Registration::readSchools(m_schools, DBLookupComboBox3);
}

bool RegistrStaffWindow::checkParam()
{
    return Registration::checkRequired(this, Editsurname, Editname, Editpatronymic, EditEMail, EditPassword);
}

bool RegistrStaffWindow::ExistsMail(const QString& login) const
{
    return Registration::loginExists(login);
}

Registration::Person RegistrStaffWindow::person() const
{
    return {Editsurname->text(), Editname->text(), Editpatronymic->text(), EditPhone->text(), EditEMail->text(),
        EditPassword->text()};
}

// Gathers the role, area, school and optional subjects together with the current field values into
// one Account. recordLines is passed as a lambda, so the derived window's override is the one
// used, and the success message names the typed surname.
int RegistrStaffWindow::INScoord(int IDrole, int IDarea, int IDschool, const QList<int>& subjects)
{
    Registration::Account a;
    a.roleID = IDrole;
    a.person = person();
    a.areaID = IDarea;
    a.schoolID = IDschool;
    a.subjects = subjects;
    return Registration::registerAndReport(
        this, EditEMail, a, [this] { return recordLines(); },
        QStringLiteral("Пользователь ") + a.person.surname + QStringLiteral(" успешно зарегистрирован в БД"),
        QStringLiteral("Пользователь"));
}

void RegistrStaffWindow::BitBtn2Click()
{
    // checkParam is virtual, so in the expert window the subject check runs before the base field
    // checks. Any failure stops here and nothing is registered.
    if (!checkParam())
        return;
    registerUser();
}
