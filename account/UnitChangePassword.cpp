#include "account/UnitChangePassword.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "security/Bcrypt.h"
#include "ui/Dialogs.h"

TFormChangePassword* FormChangePassword = nullptr;

TFormChangePassword::TFormChangePassword(QWidget* parent) : QDialog(parent)
{
    FormChangePassword = this;
    setObjectName(QStringLiteral("FormChangePassword"));
    setWindowTitle(QStringLiteral("Установить новый пароль"));

    EditPassword = new QLineEdit(this);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    EditPassword->setMaxLength(25);
    EditPassword->setEchoMode(QLineEdit::Password);
    EditPassword->setToolTip(QStringLiteral("Введите Ваш новый пароль"));
    EditPassword->setPlaceholderText(QStringLiteral("Введите Ваш новый  пароль"));

    auto* label1 = new QLabel(QStringLiteral("Новый пароль:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setBuddy(EditPassword);

    BitBtn1 = new QPushButton(QStringLiteral("Изменить пароль"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Изменить пароль в АИС и выслать на Ваш электронный адрес пароль.  Если Ваш логин не является E-Mail, то отправка письма не состоится"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Отмена"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(label1, EditPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    setMinimumWidth(400);
}

TFormChangePassword::~TFormChangePassword()
{
    if (FormChangePassword == this)
        FormChangePassword = nullptr;
}

void TFormChangePassword::FormShow()
{
    EditPassword->setFocus();
}

void TFormChangePassword::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

MailAccount TFormChangePassword::mailAccount()
{
    const MailSettings& m = DataMC->settings().mail;
    MailAccount a;
    a.host = m.host;
    a.port = m.port;
    a.user = m.user;
    a.password = m.password;
    a.fromName = m.fromName;
    a.fromAddress = m.fromAddress;
    a.caFile = m.caFile;
    a.timeoutSec = m.timeoutSec;
    return a;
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
    upd->exec();

    const bool sent = MailSend(mailAccount(), QStringLiteral("Изменение пароля"), kPasswordLetterSender,
                               passwordLetterBody(kNewPasswordTitle, password), DataMC->LoginUser);
    if (sent)
        Dialogs::information(QStringLiteral("На электронную почту ") + DataMC->LoginUser
                                 + QStringLiteral(" Вам отправлен новый пароль."),
                             parent);
    else
        Dialogs::error(QStringLiteral("Не удалось отправить сообщение с новым паролем."), parent);
}
