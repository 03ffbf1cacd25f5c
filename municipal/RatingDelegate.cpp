/*
 * Edits the rating's cells through a frameless line edit that shows the cell's display text.
 * setModelData parses the text in the user's locale and writes only a value that differs from the
 * row. The column's meaning comes from m_ds's field names, so m_ds must be the dataset behind the
 * view's model, with the same column order.
 */
#include "municipal/RatingDelegate.h"

#include <QLineEdit>
#include <QLocale>

#include "data/Dataset.h"
#include "ui/Dialogs.h"

RatingDelegate::RatingDelegate(Dataset* ds, QObject* parent) : QStyledItemDelegate(parent), m_ds(ds)
{ }

QWidget* RatingDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    return e;
}

void RatingDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
}

void RatingDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
    // A column outside the field list yields an empty name, so that cell is read as a score.
    const bool isClass =
        m_ds->fieldNames().value(index.column()).compare(QLatin1String("classPart"), Qt::CaseInsensitive) == 0;
    QVariant v;
    bool ok = false;
    if (isClass) {
        if (text.isEmpty()) {
            v = QVariant(QMetaType::fromType<int>());
            ok = true;
        } else {
            v = QLocale().toInt(text, &ok);
        }
    } else {
        v = QLocale().toDouble(text, &ok);
    }
    if (!ok) {
        // Called from the view's editor machinery: the error is shown here,
        // never thrown through it.
        Dialogs::showErrorText(QStringLiteral("\"%1\" не является числом").arg(text));
        return;
    }
    const QVariant old = m_ds->value(index.row(), index.column());
    // An unchanged value skips setData: typing "20,0" over a stored 20, or clearing a class that
    // is already null, writes nothing.
    if (old.isNull() == v.isNull()
        && (v.isNull() || (isClass ? old.toInt() == v.toInt() : old.toDouble() == v.toDouble())))
        return;
    model->setData(index, v, Qt::EditRole);
}
