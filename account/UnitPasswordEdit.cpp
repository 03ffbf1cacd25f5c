/*
 * Builds the password dialog: a centred blue bold heading, one masked password field under the
 * caption "Пароль:", and the check and cancel buttons, stacked in one column. Focus goes to the
 * field each time the dialog is shown.
 */
#include "account/UnitPasswordEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/Controls.h"

TFormPasswordEdit::TFormPasswordEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPasswordEdit"));
    setWindowTitle(QStringLiteral("Проверка пароля"));

    // Cyrillic Em, Latin K: the design text.
    Label1 = Controls::makeLabel(this, QStringLiteral("Label1"), QStringLiteral("МK"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));

    Edit2 = Controls::makePasswordEdit(this, QStringLiteral("Edit2"), 25, QStringLiteral("Поле для ввода пароля"),
        QStringLiteral("Поле для ввода пароля"));
    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Проверить"), QStringLiteral("Проверить правильность пароля")},
        BitBtn2,
        {QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QStringLiteral("Отмена всех действий и закрытие окна")});

    auto* field = new QFormLayout;
    // Label2 is kept as a member so a caller can change the field's caption.
    Label2 = Controls::addFormRow(field, QStringLiteral("Label2"), QStringLiteral("Пароль:"), Edit2);
    Controls::column(this, {Label1, field, buttons});
    Controls::focusOnShow(this, Edit2);
}
