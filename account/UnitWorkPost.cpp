/*
 * Lets the signed-in coordinator edit their place of work and position. N103Click fills the two
 * edits from the "addDataGET" row for DataMC->userID and shows the dialog. Only if the dialog is
 * accepted does it run "addDataUPD" with both texts and report success.
 */
#include "account/UnitWorkPost.h"

#include <QLineEdit>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

TFormWorkPost::TFormWorkPost(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormWorkPost"));
    setWindowTitle(QStringLiteral("Редактирование места работы и должности"));

    EditplaceWork = Controls::makeEdit(this, QStringLiteral("EditplaceWork"), 255,
        QStringLiteral("Введите место работы"), QStringLiteral("Ваше место работы"));
    EditpostWork = Controls::makeEdit(this, QStringLiteral("EditpostWork"), 255,
        QStringLiteral("Введите Вашу занимаемую должность"), QStringLiteral("Ваша занимаемая должность"));
    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Сохранить"), QStringLiteral("Сохранить в БД внесенные изменения")},
        BitBtn2);

    Controls::formDialog(this,
        {
            {QStringLiteral("Label1"), QStringLiteral("Место работы:"), EditplaceWork},
            {QStringLiteral("Label2"), QStringLiteral("Должность:"), EditpostWork},
        },
        buttons, 480);
}

void TFormWorkPost::N103Click(QWidget* parent)
{
    auto dialog = std::make_unique<TFormWorkPost>(parent);
    {
        std::unique_ptr<Dataset> data(Dataset::fromCatalog(QStringLiteral("addDataGET")));
        data->setParam(QStringLiteral("userID"), DataMC->userID);
        data->open();
        // With no row both edits stay empty; the dialog still opens and can save.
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
    // Both texts go to the database exactly as typed: not trimmed and not encoded, unlike the
    // personal data, and an empty field is stored empty, because this dialog checks nothing before
    // closing.
    upd->setParam(QStringLiteral("placeWork"), dialog->EditplaceWork->text());
    upd->setParam(QStringLiteral("postWork"), dialog->EditpostWork->text());
    upd->setParam(QStringLiteral("userID"), DataMC->userID);
    upd->exec();
    Dialogs::information(QStringLiteral("Данные обновлены."), parent);
}
