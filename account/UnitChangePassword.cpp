/*
 * Lets the signed-in coordinator set a new password. N104Click runs the modal dialog, trims and
 * checks the typed password, and stores its bcrypt hash for DataMC's userID. It then mails the
 * plain password to the login address through the configured mail account. The dialog itself only
 * collects the text; all the work happens after exec returns Accepted.
 */
#include "account/UnitChangePassword.h"

#include <QLineEdit>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "security/Bcrypt.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

TFormChangePassword::TFormChangePassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormChangePassword"));
    setWindowTitle(QStringLiteral("Установить новый пароль"));

    EditPassword = Controls::makePasswordEdit(this, QStringLiteral("EditPassword"), 25,
        QStringLiteral("Введите Ваш новый пароль"), QStringLiteral("Введите Ваш новый  пароль"));
    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Изменить пароль"),
            QStringLiteral(
                "Изменить пароль в АИС и выслать на Ваш электронный адрес пароль.  Если Ваш логин не является E-Mail, то отправка письма не состоится")},
        BitBtn2);

    Controls::formDialog(
        this, {{QStringLiteral("Label1"), QStringLiteral("Новый пароль:"), EditPassword}}, buttons, 400);
}

void TFormChangePassword::N104Click(QWidget* parent)
{
    auto dialog = std::make_unique<TFormChangePassword>(parent);
    if (dialog->exec() != QDialog::Accepted)
        return;

    // The password that is stored is the one the letter names: blanks around
    // it would be invisible in the letter and would fail at sign-in.
    const QString password = dialog->EditPassword->text().trimmed();
    if (password.isEmpty()) {
        Dialogs::error(QStringLiteral("Не введен новый пароль"), parent);
        return;
    }

    // Stored first: a letter that cannot be sent does not undo the change.
    std::unique_ptr<Dataset> upd(Dataset::fromCatalog(QStringLiteral("newPassword")));
    upd->setParam(QStringLiteral("id"), DataMC->userID);
    upd->setParam(QStringLiteral("NEWpassword"), TBCrypt::HashPassword(password));
    // If the update throws, the action ends before any letter is sent.
    upd->exec();

    // The recipient is DataMC->LoginUser, so the letter reaches the coordinator only when the
    // login is a mail address, as the button's hint says.
    const bool sent = MailSend(DataMC->settings().mail, QStringLiteral("Изменение пароля"), kPasswordLetterSender,
        passwordLetterBody(kNewPasswordTitle, password), DataMC->LoginUser);
    // Either way the new hash is already stored; a failed send changes only which box is shown.
    if (sent)
        Dialogs::information(QStringLiteral("На электронную почту ") + DataMC->LoginUser
                + QStringLiteral(" Вам отправлен новый пароль."),
            parent);
    else
        Dialogs::error(QStringLiteral("Не удалось отправить сообщение с новым паролем."), parent);
}
