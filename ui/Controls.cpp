/*
 * Factory helpers that make named edits, labels, buttons and date pickers, and put them together
 * into forms, button rows and columns. addOkCancel wires the confirming button to accept and the
 * cancelling one to reject. formDialog stacks a form above a button row and hands the first
 * field's focus to a FocusOnShow filter. That filter is parented to the dialog, so it lives
 * exactly as long as the dialog does.
 */
#include "ui/Controls.h"

#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

namespace Controls {

QLineEdit* makeEdit(
    QWidget* parent, const QString& name, int maxLength, const QString& hint, const QString& placeholder)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // kAnyLength is 0, so a 0 leaves QLineEdit's default limit in place rather than setting a
    // limit of zero.
    if (maxLength != kAnyLength)
        e->setMaxLength(maxLength);
    if (!hint.isEmpty())
        e->setToolTip(hint);
    if (!placeholder.isEmpty())
        e->setPlaceholderText(placeholder);
    return e;
}

QLineEdit* makePasswordEdit(
    QWidget* parent, const QString& name, int maxLength, const QString& hint, const QString& placeholder)
{
    QLineEdit* e = makeEdit(parent, name, maxLength, hint, placeholder);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

ButtonText cancelText()
{
    // The hint repeats the caption, so the tool tip reads the same as the button.
    return {QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QStringLiteral("Отмена")};
}

QHBoxLayout* addOkCancel(
    QDialog* dialog, QPushButton*& ok, const ButtonText& okText, QPushButton*& cancel, const ButtonText& cancelText)
{
    ok = makeButton(dialog, okText.name, okText.caption, okText.hint);
    // As the default button, it is the one Enter presses.
    ok->setDefault(true);
    cancel = makeButton(dialog, cancelText.name, cancelText.caption, cancelText.hint);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttonRow({ok, cancel});
}

namespace {

// An event filter, parented to the dialog and installed on it, that moves the focus to the field
// on every Show event, not just the first.
class FocusOnShow : public QObject {
public:
    FocusOnShow(QDialog* dialog, QWidget* field) : QObject(dialog), m_field(field) { dialog->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The QPointer turns null if the field is deleted before the dialog, so the filter then
        // does nothing.
        if (e->type() == QEvent::Show && m_field)
            m_field->setFocus();
        // The base result is returned, so the Show event is never swallowed.
        return QObject::eventFilter(watched, e);
    }

private:
    QPointer<QWidget> m_field;
};

}   // namespace

void focusOnShow(QDialog* dialog, QWidget* field)
{
    // No pointer is kept: the dialog owns the filter as its parent and deletes it along with
    // itself.
    new FocusOnShow(dialog, field);
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

QLabel* addFormRow(QFormLayout* form, const QString& labelName, const QString& text, QWidget* field)
{
    // The label takes the field's parent widget, so the field must already have a parent when it
    // is passed in.
    QLabel* label = makeLabel(field->parentWidget(), labelName, text, field);
    form->addRow(label, field);
    return label;
}

QFormLayout* formLayout(std::initializer_list<FormRow> rows)
{
    auto* form = new QFormLayout;
    for (const FormRow& r : rows)
        addFormRow(form, r.labelName, r.text, r.field);
    return form;
}

QVBoxLayout* column(QWidget* owner, std::initializer_list<Part> parts)
{
    // Constructing the layout with owner installs it as owner's layout.
    auto* lay = new QVBoxLayout(owner);
    for (const Part& p : parts) {
        // A Part holding neither a widget nor a layout is skipped.
        if (p.widget())
            lay->addWidget(p.widget());
        else if (p.layout())
            lay->addLayout(p.layout());
    }
    return lay;
}

void formDialog(QDialog* dialog, std::initializer_list<FormRow> rows, QLayout* buttons, int minWidth)
{
    column(dialog, {formLayout(rows), buttons});
    dialog->setMinimumWidth(minWidth);
    // With no rows, no field takes the focus.
    if (rows.size() > 0)
        focusOnShow(dialog, rows.begin()->field);
}

}   // namespace Controls

namespace Controls {

QDateEdit* makeDateEdit(QWidget* parent, const QString& name, const QString& hint)
{
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    if (!hint.isEmpty())
        d->setToolTip(hint);
    return d;
}

void setDateOrToday(QDateEdit* edit, const QVariant& stored)
{
    const QDate d = stored.toDate();
    // A null or non-date stored value gives an invalid QDate, so the picker falls back to today.
    edit->setDate(d.isValid() ? d : QDate::currentDate());
}

}   // namespace Controls
