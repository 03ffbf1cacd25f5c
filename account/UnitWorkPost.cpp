#include "account/UnitWorkPost.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "ui/Dialogs.h"

TFormWorkPost* FormWorkPost = nullptr;

TFormWorkPost::TFormWorkPost(QWidget* parent) : QDialog(parent)
{
    FormWorkPost = this;
    setObjectName(QStringLiteral("FormWorkPost"));
    setWindowTitle(QStringLiteral("Редактирование места работы и должности"));

    EditplaceWork = new QLineEdit(this);
    EditplaceWork->setObjectName(QStringLiteral("EditplaceWork"));
    EditplaceWork->setMaxLength(255);
    EditplaceWork->setToolTip(QStringLiteral("Введите место работы"));
    EditplaceWork->setPlaceholderText(QStringLiteral("Ваше место работы"));

    EditpostWork = new QLineEdit(this);
    EditpostWork->setObjectName(QStringLiteral("EditpostWork"));
    EditpostWork->setMaxLength(255);
    EditpostWork->setToolTip(QStringLiteral("Введите Вашу занимаемую должность"));
    EditpostWork->setPlaceholderText(QStringLiteral("Ваша занимаемая должность"));

    auto* label1 = new QLabel(QStringLiteral("Место работы:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setBuddy(EditplaceWork);
    auto* label2 = new QLabel(QStringLiteral("Должность:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setBuddy(EditpostWork);

    BitBtn1 = new QPushButton(QStringLiteral("Сохранить"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Сохранить в БД внесенные изменения"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Отмена"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(label1, EditplaceWork);
    form->addRow(label2, EditpostWork);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    setMinimumWidth(480);
}

TFormWorkPost::~TFormWorkPost()
{
    if (FormWorkPost == this)
        FormWorkPost = nullptr;
}

void TFormWorkPost::FormShow()
{
    EditplaceWork->setFocus();
}

void TFormWorkPost::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TFormWorkPost::N103Click(QWidget* parent)
{
    auto dialog = std::make_unique<TFormWorkPost>(parent);
    {
        std::unique_ptr<Dataset> data(Dataset::fromCatalog(QStringLiteral("addDataGET")));
        data->setParam(QStringLiteral("userID"), DataMC->userID);
        data->open();
        if (data->recordCount() > 0) {
            data->first();
            dialog->EditplaceWork->setText(data->text(QStringLiteral("placeWork")));
            dialog->EditpostWork->setText(data->text(QStringLiteral("postWork")));
        }
        data->close();
    }
    if (dialog->exec() != QDialog::Accepted)
        return;

    // The message does not depend on whether the coordinator has a row of
    // additional data for the statement to change.
    std::unique_ptr<Dataset> upd(Dataset::fromCatalog(QStringLiteral("addDataUPD")));
    upd->setParam(QStringLiteral("placeWork"), dialog->EditplaceWork->text());
    upd->setParam(QStringLiteral("postWork"), dialog->EditpostWork->text());
    upd->setParam(QStringLiteral("userID"), DataMC->userID);
    upd->exec();
    Dialogs::information(QStringLiteral("Данные обновлены."), parent);
}
