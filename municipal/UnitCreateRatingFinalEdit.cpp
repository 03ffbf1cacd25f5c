#include "municipal/UnitCreateRatingFinalEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/Dataset.h"
#include "ui/DbLookupCombo.h"

TFormCreateRatingFinalEdit* FormCreateRatingFinalEdit = nullptr;

TFormCreateRatingFinalEdit::TFormCreateRatingFinalEdit(QWidget* parent) : QDialog(parent)
{
    FormCreateRatingFinalEdit = this;
    setObjectName(QStringLiteral("FormCreateRatingFinalEdit"));
    setWindowTitle(QStringLiteral("Редактирование (изменение) результата и статуса"));
    setModal(true);

    LabelEdu = new QLabel(this);
    LabelEdu->setObjectName(QStringLiteral("LabelEdu"));
    LabelFIO = new QLabel(this);
    LabelFIO->setObjectName(QStringLiteral("LabelFIO"));
    QFont bold = LabelFIO->font();
    bold.setBold(true);
    LabelFIO->setFont(bold);

    EditResult = new QLineEdit(this);
    EditResult->setObjectName(QStringLiteral("EditResult"));
    EditResult->setToolTip(QStringLiteral("Ввод значения результата"));
    auto* resultLabel = new QLabel(QStringLiteral("Результат:"), this);
    resultLabel->setBuddy(EditResult);

    m_status = Dataset::fromCatalog(QStringLiteral("GETstatus"), this);
    DBLookupComboBox1 = new DbLookupCombo(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setToolTip(QStringLiteral("Назначение нового статуса участнику"));
    DBLookupComboBox1->setSource(m_status, QStringLiteral("id"), QStringLiteral("nameStatus"));
    auto* statusLabel = new QLabel(QStringLiteral("Статус участника:"), this);
    statusLabel->setBuddy(DBLookupComboBox1);
    m_status->open();

    BitBtn1 = new QPushButton(QStringLiteral("Применить"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Записать в БД изменения"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(resultLabel, EditResult);
    form->addRow(statusLabel, DBLookupComboBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(LabelEdu);
    lay->addWidget(LabelFIO);
    lay->addLayout(form);
    lay->addLayout(buttons);
    resize(520, 180);
}

TFormCreateRatingFinalEdit::~TFormCreateRatingFinalEdit()
{
    m_status->close();
    if (FormCreateRatingFinalEdit == this)
        FormCreateRatingFinalEdit = nullptr;
}

QVariant TFormCreateRatingFinalEdit::statusID() const
{
    return DBLookupComboBox1->keyValue();
}

void TFormCreateRatingFinalEdit::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    EditResult->setFocus();
    EditResult->selectAll();
}
