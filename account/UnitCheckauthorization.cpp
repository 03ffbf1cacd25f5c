#include "account/UnitCheckauthorization.h"

#include <QLineEdit>

#include "ui/Controls.h"

TFormCheckauthorization::TFormCheckauthorization(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCheckauthorization"));
    setWindowTitle(QStringLiteral("Авторизация (Вход в АРМ муниципального координатора)"));

    // The login's hint is the password's, as the form has always had it.
    Edit1 = Controls::makeEdit(this, QStringLiteral("Edit1"), 128, QStringLiteral("Поле для ввода пароля"),
        QStringLiteral("Поле для ввода логина администратора"));
    Edit2 = Controls::makePasswordEdit(this, QStringLiteral("Edit2"), 25, QStringLiteral("Поле для ввода пароля"),
        QStringLiteral("Поле для ввода пароля администратора"));
    QHBoxLayout* buttons = Controls::addOkCancel(
        this, BitBtn1, {QStringLiteral("BitBtn1"), QStringLiteral("OK"), QStringLiteral("Вход в кабинет")}, BitBtn2);

    Controls::formDialog(this,
        {
            {QStringLiteral("Label1"), QStringLiteral("Логин (E-Mail):"), Edit1},
            {QStringLiteral("Label2"), QStringLiteral("Пароль:"), Edit2},
        },
        buttons, 440);
}

void TFormCheckauthorization::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A password typed for an earlier sign-in is never offered again; the
    // login keeps its text and takes the focus (formDialog).
    Edit2->clear();
}
