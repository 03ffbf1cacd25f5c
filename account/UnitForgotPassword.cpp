#include "account/UnitForgotPassword.h"

#include <QLineEdit>
#include <memory>

#include "account/UnitChangePassword.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/MailSend.h"
#include "net/SmtpClient.h"
#include "security/Bcrypt.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

TFormForgotPassword::TFormForgotPassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormForgotPassword"));
    setWindowTitle(QStringLiteral("Восстановление пароля"));

    Edit1 = Controls::makeEdit(this, QStringLiteral("Edit1"), 256, QStringLiteral("Введите свой логин"),
        QStringLiteral("Поля для ввода логина"));
    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Восстановить"),
            QStringLiteral(
                "Выслать на Ваш электронный адрес пароль.  Если Ваш логин не является E-Mail, то обратитесь к школьному координатору")},
        BitBtn2);

    Controls::formDialog(this, {{QStringLiteral("Label1"), QStringLiteral("Логин (E-Mail):"), Edit1}}, buttons, 420);
}

void TFormForgotPassword::N10Click(QWidget* parent)
{
    auto dialog = std::make_unique<TFormForgotPassword>(parent);
    if (dialog->exec() != QDialog::Accepted)
        return;

    const QString typed = dialog->Edit1->text();
    const QString login = typed.trimmed();
    if (login.isEmpty()) {
        Dialogs::error(QStringLiteral("Не введен логин "), parent);
        return;
    }
    if (!login.contains(QLatin1Char('@')) || !login.contains(QLatin1Char('.'))) {
        Dialogs::error(QStringLiteral("Введенный логин не является адресом электронной почты"), parent);
        return;
    }

    std::unique_ptr<Dataset> found(Dataset::fromCatalog(QStringLiteral("ForgotPassword")));
    found->setParam(QStringLiteral("LOGINS"), login);
    found->open();
    found->first();
    if (found->recordCount() == 0 || found->integer(QStringLiteral("em")) <= 0) {
        Dialogs::error(QStringLiteral("Пользователь с логином ") + typed + QStringLiteral(" не найден в БД"), parent);
        return;
    }
    const int userId = found->integer(QStringLiteral("id"));
    const QString previousHash = found->text(QStringLiteral("password"));
    found->close();

    // The database finds the account by its collation, which also matches
    // look-alike spellings (case, accents); the letter goes only to the
    // address the account itself holds, never to what was typed.
    std::unique_ptr<Dataset> account(Dataset::fromCatalog(QStringLiteral("GeneralData")));
    account->setParam(QStringLiteral("userID"), userId);
    account->open();
    account->first();
    const QString address = account->text(QStringLiteral("email"));
    account->close();
    // An address the mail client cannot take would leave the account with a
    // password that nobody is told; it is refused before anything changes.
    SmtpClient::parseRecipients(address);

    const QString newPassword = TDataMC::generatePassword(7);
    std::unique_ptr<Dataset> upd(Dataset::fromCatalog(QStringLiteral("newPassword")));
    upd->setParam(QStringLiteral("id"), userId);
    upd->setParam(QStringLiteral("NEWpassword"), TBCrypt::HashPassword(newPassword));
    upd->exec();

    // Nobody but the letter knows the new password: when it cannot be sent,
    // the account gets its previous hash back and stays as it was.
    auto restore = [&] {
        upd->setParam(QStringLiteral("NEWpassword"), previousHash);
        upd->exec();
    };
    bool sent = false;
    try {
        sent = MailSend(DataMC->settings().mail, QStringLiteral("Восстановление пароля"), kPasswordLetterSender,
            passwordLetterBody(kRestoredPasswordTitle, newPassword), address);
    } catch (const std::exception& mailError) {
        try {
            restore();
        } catch (const std::exception& dbError) {
            throw AppError(errorText(mailError) + QStringLiteral("\n\rПрежний пароль восстановить не удалось: ")
                + errorText(dbError));
        }
        throw;
    }
    if (!sent)
        restore();
    if (sent)
        Dialogs::information(
            QStringLiteral("На электронную почту ") + address + QStringLiteral(" Вам отправлен пароль."), parent);
    else
        Dialogs::error(
            QStringLiteral(
                "Не удалось отправить сообщение с восстановленным паролем. Проверьте правильность введенного E-Mail и повторите попытку восстановления позже."),
            parent);
}
