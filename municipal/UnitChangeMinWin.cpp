/*
 * A modal dialog that only shows and takes text: the caller sets both captions and the current
 * score in Edit1, and after an accepted exec reads and stores Edit1 itself.
 */
#include "municipal/UnitChangeMinWin.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/Controls.h"

TFormChangeMinWin::TFormChangeMinWin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormChangeMinWin"));
    setWindowTitle(QStringLiteral("Изменение проходного балла для класса обучения"));
    Label1 = Controls::makeLabel(this, QStringLiteral("Label1"), QString());
    Label2 = Controls::makeLabel(this, QStringLiteral("Label2"), QString());
    Label2->setWordWrap(true);
    // Text of any length is accepted; the caller decides whether it is a number.
    Edit1 = Controls::makeEdit(this, QStringLiteral("Edit1"), Controls::kAnyLength, QString(), QStringLiteral("Балл"));
    QHBoxLayout* buttons =
        Controls::addOkCancel(this, BitBtn1, {QStringLiteral("BitBtn1"), QStringLiteral("Изменить"), QString()},
            BitBtn2, {QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QString()});
    QFormLayout* form = Controls::formLayout({{QStringLiteral("Label3"), QStringLiteral("Проходной балл:"), Edit1}});
    Controls::column(this, {Label1, Label2, form, buttons});
}

TFormChangeMinWin::~TFormChangeMinWin() = default;
