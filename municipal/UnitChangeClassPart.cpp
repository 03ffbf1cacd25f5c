/*
 * A modal dialog: the caller puts the pupil in Panel2, may preselect a class, and reads
 * chosenClass after an accepted exec. The eleven class buttons in six columns form two rows.
 */
#include "municipal/UnitChangeClassPart.h"

#include <QLabel>
#include <QPushButton>

#include "ui/Controls.h"
#include "ui/RadioGroup.h"

TFormChangeClassPart::TFormChangeClassPart(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormChangeClassPart"));
    setWindowTitle(QStringLiteral("Изменение класса участия в олимпиаде"));
    Panel2 = Controls::makeLabel(this, QStringLiteral("Panel2"), QString());
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setStyleSheet(
        QStringLiteral("background-color: rgb(0,0,160); color: white; font-weight: bold; padding: 6px;"));
    QStringList classes;
    for (int k = 1; k <= 11; ++k)
        classes << QString::number(k);
    RadioGroup1 = new RadioGroup(QStringLiteral("Установить класс участия"), classes, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setColumns(6);
    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Изменить"),
            QStringLiteral("Изменить класс участия (Класс участия не может быть меньше класса обучения)")},
        BitBtn2, {QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QString()});
    Controls::column(this, {Panel2, RadioGroup1, buttons});
}

TFormChangeClassPart::~TFormChangeClassPart() = default;

int TFormChangeClassPart::chosenClass() const
{
    // itemIndex is -1 with no selection, which gives 0; item "1" is index 0, which gives 1, so the
    // result equals the label of the chosen button.
    return RadioGroup1->itemIndex() + 1;
}
