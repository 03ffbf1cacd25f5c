#include "account/UnitCheckauthorization.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormCheckauthorization* FormCheckauthorization = nullptr;

TFormCheckauthorization::TFormCheckauthorization(QWidget* parent) : QDialog(parent)
{
    FormCheckauthorization = this;
    setObjectName(QStringLiteral("FormCheckauthorization"));
    setWindowTitle(QStringLiteral("Авторизация (Вход в АРМ муниципального координатора)"));

    auto* Label1 = new QLabel(QStringLiteral("Логин (E-Mail):"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(128);
    Edit1->setToolTip(QStringLiteral("Поле для ввода пароля"));
    Edit1->setPlaceholderText(QStringLiteral("Поле для ввода логина администратора"));
    Label1->setBuddy(Edit1);

    auto* Label2 = new QLabel(QStringLiteral("Пароль:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(25);
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setToolTip(QStringLiteral("Поле для ввода пароля"));
    Edit2->setPlaceholderText(QStringLiteral("Поле для ввода пароля администратора"));
    Label2->setBuddy(Edit2);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Вход в кабинет"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Отмена"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    setMinimumWidth(440);
}

TFormCheckauthorization::~TFormCheckauthorization()
{
    if (FormCheckauthorization == this)
        FormCheckauthorization = nullptr;
}

void TFormCheckauthorization::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Edit2->clear();
    Edit1->setFocus();
}
