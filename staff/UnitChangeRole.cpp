/*
 * Lets the coordinator find an account by surname, pick another role for it in TFormSetNewRole,
 * and apply it through SETchangeRole, then reloads the search result.
 */
#include "staff/UnitChangeRole.h"

#include <QLabel>
#include <memory>

#include "data/Dataset.h"
#include "staff/UnitSetNewRole.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"

// Searches whose count reaches 2000 rows are refused. The role column shows roleCRT.
TFormChangeRole::TFormChangeRole(QWidget* parent)
    : UserSearchWindow(
        {QStringLiteral("FormChangeRole"), QStringLiteral("Изменение роли пользователя АИС"),
            QStringLiteral("GETchangeRole"), QStringLiteral("GETcountChangeRole"),
            QStringLiteral("Муниципальное образование"), QStringLiteral("roleCRT"), 2000,
            {QStringLiteral("BitBtn3"), QStringLiteral("Изменить"), QStringLiteral("Изменить роль пользователя")}},
        parent)
{ }

void TFormChangeRole::BitBtn3Click()
{
    Dataset* ds = list();
    if (ds->current() < 0)
        return;
    // A coordinator who gave the own account another role could not sign in again.
    if (currentIsOwnAccount()) {
        Dialogs::error(QStringLiteral("Нельзя изменить роль собственной учетной записи."), this);
        return;
    }
    // The id is read before the dialog opens, from the row that was current at the click.
    const int userID = ds->value(QStringLiteral("id")).toInt();
    TFormSetNewRole dlg(this);
    dlg.readRoles(ds->value(QStringLiteral("roleID")).toInt());
    dlg.Label1->setText(ds->text(QStringLiteral("roleCRT")) + QStringLiteral(": ")
        + ds->text(QStringLiteral("surnameCalc")) + QLatin1Char(' ') + ds->text(QStringLiteral("namePCalc"))
        + QLatin1Char(' ') + ds->text(QStringLiteral("patronymicCalc")));
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QVariant role = dlg.DBLookupComboBox1->keyValue();
    // An invalid key means no role was chosen, for example when the role list came back empty.
    // Nothing is changed then.
    if (!role.isValid())
        return;
    std::unique_ptr<Dataset> set(Dataset::fromCatalog(QStringLiteral("SETchangeRole")));
    set->setParam(QStringLiteral("roleID"), role);
    set->setParam(QStringLiteral("idRec"), userID);
    set->exec();
    // Reloads with the stored search pattern, so the row shows its new role.
    readData();
}
