/*
 * Registers a pupil account by hand: a school from the area's list, the class, names, login,
 * password and phone. The constructor builds the form, wires the buttons and finally reads the
 * schools through readOO under Guard. Registering first checks the five required edits. It then
 * fills a Registration::Account with role 4 from the form and passes it to
 * Registration::registerAndReport, together with a callback that builds the record lines and the
 * success text.
 */
#include "participants/UnitEmergencyAppend.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/Footer.h"
#include "forms/Guard.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"

TFormEmergencyAppend::TFormEmergencyAppend(QWidget* parent)
    : QWidget(parent), m_schools(Dataset::fromCatalog(QStringLiteral("GETooMO"), this))
{
    setObjectName(QStringLiteral("FormEmergencyAppend"));
    setWindowTitle(QStringLiteral("Экстренная регистрация участника"));

    auto* heading = new QLabel(QStringLiteral("Многие функции контроля отключены в этом режиме. Используйте настоящий "
                                              "режим только в самом крайнем случае!"),
        this);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));

    DBLookupComboBox3 = new DbLookupCombo(this);
    DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    DBLookupComboBox3->setSource(m_schools, QStringLiteral("id"), QStringLiteral("name"));
    RadioClassStudy = new ClassRadioGroup(this);
    // The class starts at 1, so a class is always chosen.
    RadioClassStudy->setClassStudy(1);

    // The same Cyrillic hint is appended to each of the three name hints.
    const QString cyr = QStringLiteral("Введите на кириллице - русской раскладке клавиатуры");
    EditSurName =
        Controls::makeEdit(this, QStringLiteral("EditSurName"), 64, QString(), QStringLiteral("Фамилия: ") + cyr);
    EditName = Controls::makeEdit(this, QStringLiteral("EditName"), 64, QString(), QStringLiteral("Имя: ") + cyr);
    EditPatronymic =
        Controls::makeEdit(this, QStringLiteral("EditPatronymic"), 64, QString(), QStringLiteral("Отчество: ") + cyr);
    EditEMail = Controls::makeEdit(this, QStringLiteral("EditEMail"), 128, QString());
    EditPassword = Controls::makeEdit(this, QStringLiteral("EditPassword"), 25, QString(),
        QStringLiteral("Введите пароль участника или сгенерируйте кнопкой справа"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Сгенерировать случайный пароль"));
    // The button shows only "...", so its tooltip doubles as the accessible name.
    SpeedButton1->setAccessibleName(SpeedButton1->toolTip());
    EditPhone = Controls::makeEdit(this, QStringLiteral("EditPhone"), 14, QString());

    // Phone is the only field added with false. The others carry true, the fields the footer marks
    // with * as required.
    Registration::FieldGrid grid(this);
    grid.add(QStringLiteral("Фамилия:"), EditSurName, true);
    grid.add(QStringLiteral("Имя:"), EditName, true);
    grid.add(QStringLiteral("Отчество:"), EditPatronymic, true);
    grid.add(QStringLiteral("E-Mail (Логин):"), EditEMail, true);
    grid.add(QStringLiteral("Пароль:"), EditPassword, true, SpeedButton1);
    grid.add(QStringLiteral("Телефон:"), EditPhone, false);

    BitBtn1 = Controls::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"));
    BitBtn2 = Controls::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Зарегистрировать"),
        QStringLiteral("Добавить в БД нового пользователя"));
    auto* footer =
        Controls::makeLabel(this, QString(), QStringLiteral("Символм * обозначены поля обязательные для ввода"));

    Controls::column(this,
        {heading,
            Controls::makeLabel(this, QString(), QStringLiteral("Образовательная организация:"), DBLookupComboBox3),
            DBLookupComboBox3, RadioClassStudy, grid.layout(), footer, Controls::buttonRow({BitBtn2, BitBtn1})});

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    // Registration is the only click wrapped by Guard::slot. The password and close buttons are
    // connected directly.
    connect(BitBtn2, &QPushButton::clicked, this, Guard::slot(this, [this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { closeWindow(this); });
    // Runs last, once the combo is bound to m_schools.
    Guard::run(this, [this] { readOO(); });
}

void TFormEmergencyAppend::readOO()
{
    Registration::readSchools(m_schools, DBLookupComboBox3);
}

void TFormEmergencyAppend::SpeedButton1Click()
{
    // A generated six-character password replaces whatever was typed.
    EditPassword->setText(TDataMC::generatePassword(6));
}

bool TFormEmergencyAppend::checkParams()
{
    // Phone is not among the checked edits, so it may stay empty.
    return Registration::checkRequired(this, EditSurName, EditName, EditPatronymic, EditEMail, EditPassword);
}

Registration::Person TFormEmergencyAppend::person() const
{
    // The brace list fills Person by position, so the order of these texts must follow its
    // members.
    return {EditSurName->text(), EditName->text(), EditPatronymic->text(), EditPhone->text(), EditEMail->text(),
        EditPassword->text()};
}

void TFormEmergencyAppend::BitBtn2Click()
{
    if (!checkParams())
        return;
    Registration::Account a;
    // The same role value is passed to DeleteUser in the region list.
    a.roleID = 4;
    a.person = person();
    a.areaID = DataMC->areaID;
    // With no school chosen, the invalid key converts to 0.
    a.schoolID = DBLookupComboBox3->keyValue().toInt();
    a.classStudy = RadioClassStudy->classStudy();
    // The school name is captured now, for the record lines built inside the callback.
    const QString school = DBLookupComboBox3->currentText();
    // The callback captures a and school by reference. It must run within this call, while both
    // still exist. It reads a.today, which this method never sets.
    Registration::registerAndReport(
        this, EditEMail, a,
        [&] { return Registration::participantRecordLines(a.person, a.classStudy, school, a.today); },
        QStringLiteral("Участник ") + a.person.surname + QStringLiteral(" успешно зарегистрирован в БД"),
        QStringLiteral("Участник"));
}
