#include "staff/UnitDeleteUser.h"

#include <memory>

#include "data/Dataset.h"
#include "data/Transaction.h"
#include "ui/Dialogs.h"

TFormDeleteUser::TFormDeleteUser(QWidget* parent)
    : UserSearchWindow(
        {QStringLiteral("FormDeleteUser"), QStringLiteral("Удаление пользователей из БД"),
            QStringLiteral("GETDeleteUser"), QStringLiteral("GETcountDeleteUser"), QStringLiteral("МО"),
            QStringLiteral("nameRole"), 998,
            {QStringLiteral("BitBtn3"), QStringLiteral("Удалить"), QStringLiteral("Удалить выбранного пользователя")}},
        parent)
{ }

void TFormDeleteUser::BitBtn3Click()
{
    Dataset* ds = list();
    if (ds->current() < 0)
        return;
    // Deleting the own account would lock the coordinator out.
    if (currentIsOwnAccount()) {
        Dialogs::error(QStringLiteral("Нельзя удалить собственную учетную запись."), this);
        return;
    }
    const QString fio = ds->text(QStringLiteral("surnameCalc")) + QLatin1Char(' ')
        + ds->text(QStringLiteral("namePCalc")) + QLatin1Char(' ') + ds->text(QStringLiteral("patronymicCalc"));
    const bool yes = Dialogs::show(Dialogs::Kind::Warning, QStringLiteral("Warning"),
                         QStringLiteral("Пользователь\n\r") + fio + QStringLiteral("\n\r")
                             + QStringLiteral("Будет удален из БД. Восстановление будет не возможным.")
                             + QStringLiteral("\n\r") + QStringLiteral("Продолжить?"),
                         QMessageBox::Yes | QMessageBox::Cancel, this)
        == QMessageBox::Yes;
    if (!yes)
        return;
    std::unique_ptr<Dataset> del(Dataset::fromCatalog(QStringLiteral("DeleteUser")));
    del->setParam(QStringLiteral("ROLEID"), ds->value(QStringLiteral("RoleID")));
    del->setParam(QStringLiteral("IDRECORD"), ds->value(QStringLiteral("id")));
    try {
        // The procedure deletes from ten tables one statement at a time:
        // under autocommit a lock wait given up or a lost link halfway would
        // leave half an account.  Together or not at all.
        Transaction t;
        del->exec();
        t.commit();
    } catch (const std::exception& e) {
        Dialogs::errorWithCause(QStringLiteral("При удалении возникла ошибка."), e, this);
        return;
    }
    BitBtn2Click();
}
