/*
 * Shows a dialog that offers roles from the GETrole query for one account and returns the pick
 * through DBLookupComboBox1. The caller fills Label1 with the account's role and name.
 */
#include "staff/UnitSetNewRole.h"

#include <QLabel>
#include <QVBoxLayout>

#include "data/Dataset.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"

TFormSetNewRole::TFormSetNewRole(QWidget* parent)
    : QDialog(parent), m_roles(Dataset::fromCatalog(QStringLiteral("GETrole"), this))
{
    setObjectName(QStringLiteral("FormSetNewRole"));
    setWindowTitle(QStringLiteral("Назначение новой роли пользователю"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    DBLookupComboBox1 = new DbLookupCombo(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setToolTip(QStringLiteral("Выбор новой роли для пользователя"));
    DBLookupComboBox1->setSource(m_roles, QStringLiteral("id"), QStringLiteral("name"));
    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Назначить"),
            QStringLiteral("Назначить выбранному пользователю новую роль в АИС")},
        BitBtn2,
        {QStringLiteral("BitBtn2"), QStringLiteral("Отмена"),
            QStringLiteral("Отмена всех изменений и закрытие окно назначения новой роли")});
    Controls::column(this,
        {Label1, Controls::makeLabel(this, QString(), QStringLiteral("Новая роль:"), DBLookupComboBox1),
            DBLookupComboBox1, buttons});
    resize(420, 160);
}

void TFormSetNewRole::readRoles(int currentRoleID)
{
    // Closing first lets the same dataset be refilled for another current role. The new SETROLEID
    // value takes effect when the dataset is reopened.
    m_roles->close();
    m_roles->setParam(QStringLiteral("SETROLEID"), currentRoleID);
    m_roles->open();
    // With no rows nothing is selected, so keyValue stays invalid and TFormChangeRole changes
    // nothing.
    if (DBLookupComboBox1->count() > 0)
        DBLookupComboBox1->setCurrentIndex(0);
}
