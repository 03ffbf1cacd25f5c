#pragma once
// The small dialogs are lists of named controls: edits with their limits,
// hints and placeholders, labels that are the buddies of their fields, and the
// OK/Cancel pair.  Building them here keeps each dialog's constructor to that
// list, and every dialog laid out and wired the same way.
// The layouts are complete types here, so that those returned below pass
// straight into a column.
#include <QBoxLayout>
#include <QFormLayout>
#include <QString>
#include <initializer_list>

class QDateEdit;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QVariant;
class QWidget;

namespace Controls {

// A maxLength of kAnyLength keeps the toolkit's own limit.
constexpr int kAnyLength = 0;

// An edit named `name`; an empty hint or placeholder is left unset.
QLineEdit* makeEdit(
    QWidget* parent, const QString& name, int maxLength, const QString& hint, const QString& placeholder = QString());
// The same, with the typed text masked.
QLineEdit* makePasswordEdit(
    QWidget* parent, const QString& name, int maxLength, const QString& hint, const QString& placeholder = QString());
// A date picker named `name` with a drop-down calendar, on today's date.
QDateEdit* makeDateEdit(QWidget* parent, const QString& name, const QString& hint = QString());
// Puts the picker on the stored date, or on today where none is stored.
void setDateOrToday(QDateEdit* edit, const QVariant& stored);
// A label, announced with its buddy field when one is given.  An empty name
// leaves the label unnamed.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy = nullptr);
// A push button whose hint (if any) is its tool tip.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint = QString());

struct ButtonText {
    QString name;
    QString caption;
    QString hint;
};

// BitBtn2 "Отмена", as most dialogs word their cancelling button.
ButtonText cancelText();

// The dialog's confirming and cancelling buttons, made into ok and cancel:
// the first is the default button and accepts the dialog, the second rejects
// it.  Returns the row holding both at its right edge, not yet placed.
QHBoxLayout* addOkCancel(QDialog* dialog, QPushButton*& ok, const ButtonText& okText, QPushButton*& cancel,
    const ButtonText& cancelText = Controls::cancelText());

// The field takes the keyboard focus each time the dialog is shown, so the
// user types at once wherever the dialog was left before.
void focusOnShow(QDialog* dialog, QWidget* field);

// Buttons pushed to the right edge of a row, in the given order.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

struct FormRow {
    QString labelName;
    QString text;
    QWidget* field;
};

// Adds "label: field" to the form; the label belongs to the field's parent
// and is the field's buddy.
QLabel* addFormRow(QFormLayout* form, const QString& labelName, const QString& text, QWidget* field);
QFormLayout* formLayout(std::initializer_list<FormRow> rows);

// One part of a column: a widget or a nested layout (implicitly either, so a
// column is written as the plain list of its parts).
class Part {
public:
    Part(QWidget* widget) : m_widget(widget) { }
    Part(QLayout* layout) : m_layout(layout) { }
    QWidget* widget() const { return m_widget; }
    QLayout* layout() const { return m_layout; }

private:
    QWidget* m_widget = nullptr;
    QLayout* m_layout = nullptr;
};

// Lays the parts out top to bottom as the owner's layout.
QVBoxLayout* column(QWidget* owner, std::initializer_list<Part> parts);

// The small dialog of a form and its buttons: the rows above the buttons'
// row, at least minWidth wide, the first row's field taking the focus each
// time the dialog is shown.
void formDialog(QDialog* dialog, std::initializer_list<FormRow> rows, QLayout* buttons, int minWidth);

}   // namespace Controls
