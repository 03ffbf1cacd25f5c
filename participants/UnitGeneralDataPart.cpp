/*
 * A modal dialog for a pupil's school, class, names and phone, with the login shown read-only. The
 * caller calls readOO first so the school combo has rows to select. It then fills the fields and
 * reads them back after exec. done refuses acceptance while checkParams fails, so an accepted
 * dialog always has a class and non-blank names.
 */
#include "participants/UnitGeneralDataPart.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/Registration.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"

TFormGeneralDataPart::TFormGeneralDataPart(QWidget* parent)
    : QDialog(parent), m_schools(Dataset::fromCatalog(QStringLiteral("GETooMO"), this))
{
    setObjectName(QStringLiteral("FormGeneralDataPart"));
    setWindowTitle(QStringLiteral("Изменение личных данных участника"));

    DBLookupComboBox3 = new DbLookupCombo(this);
    DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    DBLookupComboBox3->setSource(m_schools, QStringLiteral("id"), QStringLiteral("name"));
    // No class is preset, so classStudy() stays at or below 0 until the caller or the user picks
    // one.
    RadioClassStudy = new ClassRadioGroup(this);
    const QString cyr = QStringLiteral(" на кириллице (русской раскладке клавиатуры)");
    Editsurname = Controls::makeEdit(this, QStringLiteral("Editsurname"), 64, QStringLiteral("Введите фамилию") + cyr);
    Editname = Controls::makeEdit(this, QStringLiteral("Editname"), 64, QStringLiteral("Введите имя") + cyr);
    Editpatronymic =
        Controls::makeEdit(this, QStringLiteral("Editpatronymic"), 64, QStringLiteral("Введите отчество") + cyr);
    // The login is a selectable label rather than an edit. It gets the accessible name that an
    // edit's label would otherwise give.
    LabelEmail = new QLabel(this);
    LabelEmail->setObjectName(QStringLiteral("LabelEmail"));
    LabelEmail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelEmail->setAccessibleName(QStringLiteral("E-Mail (Логин):"));
    EditPhone = Controls::makeEdit(this, QStringLiteral("EditPhone"), 32, QStringLiteral("№ телефона"));

    Registration::FieldGrid grid(this);
    grid.add(QStringLiteral("Фамилия:"), Editsurname, true);
    grid.add(QStringLiteral("Имя:"), Editname, true);
    grid.add(QStringLiteral("Отчество:"), Editpatronymic, true);
    grid.add(QStringLiteral("E-Mail (Логин):"), LabelEmail, false);
    // The "\r\n" splits the long caption over two lines.
    grid.add(QStringLiteral("№ сотового телефона (На выбор:\r\nличный, любой другой контактный):"), EditPhone, false);

    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Сохранить"), QStringLiteral("Сохранить в БД внесенные изменения")},
        BitBtn2);
    Controls::column(this,
        {Controls::makeLabel(this, QString(), QStringLiteral("Образовательная организация:"), DBLookupComboBox3),
            DBLookupComboBox3, RadioClassStudy, grid.layout(), buttons});
}

void TFormGeneralDataPart::readOO()
{
    // Closing first lets a repeated call read again with the current area. Without DataMC the area
    // bound is 0.
    m_schools->close();
    m_schools->setParam(QStringLiteral("areaID"), DataMC ? DataMC->areaID : 0);
    m_schools->open();
}

bool TFormGeneralDataPart::checkParams()
{
    // A pupil whose class was never recorded (registered in a hurry) shows
    // none chosen: the class goes into every entry of the year, so it must be
    // given, never guessed.
    if (RadioClassStudy->classStudy() <= 0) {
        Dialogs::error(QStringLiteral("Не выбран класс обучения"), this);
        // Focus goes to the group's button with id 1.
        RadioClassStudy->buttons()->button(1)->setFocus();
        return false;
    }
    // An empty name would be stored as an empty name: refused as in the own data.
    const std::pair<QLineEdit*, const char*> checks[] = {
        {Editsurname, "Не введена фамилия"},
        {Editname, "Не введено имя"},
        {Editpatronymic, "Не введено отчество"},
    };
    // The edits are checked in order; only the first empty one is reported and focused. Text of
    // blanks only counts as empty.
    for (const auto& [edit, message] : checks)
        if (edit->text().trimmed().isEmpty()) {
            Dialogs::error(QString::fromUtf8(message), this);
            edit->setFocus();
            return false;
        }
    return true;
}

void TFormGeneralDataPart::done(int r)
{
    // Only acceptance is checked, so cancelling always closes. Returning without calling
    // QDialog::done keeps the dialog open with its text intact.
    if (r == QDialog::Accepted && !checkParams())
        return;
    QDialog::done(r);
}
