#include "account/UnitPasswordEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormPasswordEdit* FormPasswordEdit = nullptr;

TFormPasswordEdit::TFormPasswordEdit(QWidget* parent) : QDialog(parent)
{
    FormPasswordEdit = this;
    setObjectName(QStringLiteral("FormPasswordEdit"));
    setWindowTitle(QStringLiteral("Проверка пароля"));

    Label1 = new QLabel(QStringLiteral("МK"), this);   // Cyrillic Em, Latin K: the design text
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));

    Label2 = new QLabel(QStringLiteral("Пароль:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(25);
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setToolTip(QStringLiteral("Поле для ввода пароля"));
    Edit2->setPlaceholderText(QStringLiteral("Поле для ввода пароля"));
    Label2->setBuddy(Edit2);

    BitBtn1 = new QPushButton(QStringLiteral("Проверить"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Проверить правильность пароля"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Отмена всех действий и закрытие окна"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* field = new QHBoxLayout;
    field->addWidget(Label2);
    field->addWidget(Edit2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addLayout(field);
    v->addLayout(buttons);
}

TFormPasswordEdit::~TFormPasswordEdit()
{
    if (FormPasswordEdit == this)
        FormPasswordEdit = nullptr;
}

void TFormPasswordEdit::FormShow()
{
    Edit2->setFocus();
}

void TFormPasswordEdit::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}
