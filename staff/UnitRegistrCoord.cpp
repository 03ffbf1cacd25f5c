/*
 * Registers a school coordinator through the shared registration form, adding only a heading above
 * the school picker.
 */
#include "staff/UnitRegistrCoord.h"

#include <QLabel>
#include <QVBoxLayout>

#include "data/AUnitDataMC.h"
#include "ui/DbLookupCombo.h"

TFormRegistrCoord::TFormRegistrCoord(QWidget* parent)
    : RegistrStaffWindow({QStringLiteral("FormRegistrCoord"), QStringLiteral("Регистрация координаторов"),
                             QStringLiteral("Выбор образовательной организации, где работает координатор"),
                             QStringLiteral("координатора"), QStringLiteral("Внести в БД сведения о координаторе")},
        parent)
{
    auto* heading = new QLabel(QStringLiteral("Роль в АИС - школьный координатор"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    top()->addWidget(heading);
}

void TFormRegistrCoord::registerUser()
{
    // Role id 7 is fixed here and the area is the signed-in coordinator's. No subjects are passed,
    // so the list takes its empty default.
    INScoord(7, DataMC->areaID, DBLookupComboBox3->keyValue().toInt());
}

QStringList TFormRegistrCoord::recordLines() const
{
    // The record names the role as "Школьный координатор" and carries today's date.
    return Registration::staffRecordLines(person(), QStringLiteral("Школьный координатор"), QDate::currentDate());
}
