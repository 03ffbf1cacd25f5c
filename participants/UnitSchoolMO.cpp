/*
 * Builds a modal single-selection list of the given names with choose and cancel buttons. pick
 * creates the dialog on the stack, runs it with exec and reads the chosen name only after it was
 * accepted, either by the choose button or by a double click on a name.
 */
#include "participants/UnitSchoolMO.h"

#include <QListWidget>
#include <QPushButton>

#include "ui/Controls.h"

TFormSchoolMO::TFormSchoolMO(const QStringList& names, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSchoolMO"));
    setWindowTitle(QStringLiteral("Список ОО (школ) Вашего муниципального образования для выбора места работы"));
    setModal(true);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(windowTitle());
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->addItems(names);

    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Выбрать"),
            QStringLiteral("Выбрать ОО (школу) в качестве места работы")},
        BitBtn2,
        {QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QStringLiteral("Отменить выбор и закрыть окно выбора")});
    // A double click on a school is the same as choosing it.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    Controls::column(this, {ListBox1, buttons});
    resize(600, 400);
}

QString TFormSchoolMO::chosen() const
{
    const QListWidgetItem* item = ListBox1->currentItem();
    // A list can have a current item that is not selected, so both are checked. An accept with
    // nothing selected therefore yields an empty string.
    if (!item || !item->isSelected())
        return QString();
    return item->text();
}

QString TFormSchoolMO::pick(const QStringList& names, QWidget* parent, int width)
{
    TFormSchoolMO dlg(names, parent);
    // Only the width changes. The height of 400 set by the constructor's resize is kept.
    if (width > 0)
        dlg.resize(width, dlg.height());
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.chosen();
}
