/*
 * Builds the school requisites dialog: three length-limited memos, two line edits and two radio
 * groups of two buttons each, in one column above OK and Cancel. The radio groups are read and set
 * through index helpers over member button arrays, where -1 means that no button is chosen. OK
 * runs checkParam and closes the dialog only when both names are filled.
 */
#include "schools/UnitListSchoolAdminEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/Controls.h"
#include "ui/Dialogs.h"

namespace {

// A multi-line field that holds at most maxLength characters, as the design's memos do.
QPlainTextEdit* makeMemo(QWidget* parent, const QString& name, int maxLength)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    // Tab moves to the next field instead of typing a tab character.
    m->setTabChangesFocus(true);
    m->setFixedHeight(60);
    // Text that is too long, typed or pasted, is cut to its first maxLength characters: 300 pasted
    // characters keep the first 250. The blocker stops the replacement from firing this handler
    // again. The cursor is moved to the end because setPlainText puts it at the start.
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, maxLength] {
        const QString t = m->toPlainText();
        if (t.size() > maxLength) {
            QSignalBlocker block(m);
            m->setPlainText(t.left(maxLength));
            m->moveCursor(QTextCursor::End);
        }
    });
    return m;
}

QGroupBox* makeGroup(QWidget* parent, const QString& name, const QString& title, const QString& first,
    const QString& second, QRadioButton* (&buttons)[2])
{
    // Fills buttons with the two radio buttons, named name_0 and name_1. Because both are children
    // of one group box, they exclude each other.
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(name);
    auto* row = new QHBoxLayout(g);
    buttons[0] = new QRadioButton(first, g);
    buttons[1] = new QRadioButton(second, g);
    buttons[0]->setObjectName(name + QStringLiteral("_0"));
    buttons[1]->setObjectName(name + QStringLiteral("_1"));
    row->addWidget(buttons[0]);
    row->addWidget(buttons[1]);
    return g;
}

int checkedIndex(QRadioButton* const (&buttons)[2])
{
    return buttons[0]->isChecked() ? 0 : buttons[1]->isChecked() ? 1 : -1;
}

void setChecked(QRadioButton* const (&buttons)[2], int i)
{
    // Auto-exclusion is switched off during the change because a checked auto-exclusive button
    // cannot be unchecked. This lets an index other than 0 or 1 leave both buttons unchecked.
    // Exclusion is restored afterwards.
    for (QRadioButton* b : buttons)
        b->setAutoExclusive(false);
    buttons[0]->setChecked(i == 0);
    buttons[1]->setChecked(i == 1);
    for (QRadioButton* b : buttons)
        b->setAutoExclusive(true);
}

}   // namespace

TFormListSchoolAdminEdit::TFormListSchoolAdminEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormListSchoolAdminEdit"));
    setWindowTitle(QStringLiteral("Добавление в БД новой образовательной организации"));

    Memo1 = makeMemo(this, QStringLiteral("Memo1"), 250);
    Memo2 = makeMemo(this, QStringLiteral("Memo2"), 250);
    Memo3 = makeMemo(this, QStringLiteral("Memo3"), 250);
    Edit1 = Controls::makeEdit(this, QStringLiteral("Edit1"), 64, QString());
    Edit2 = Controls::makeEdit(this, QStringLiteral("Edit2"), 32, QString());
    RadioGroup1 = makeGroup(this, QStringLiteral("RadioGroup1"), QStringLiteral("Статус ОО:"),
        QStringLiteral("Городская"), QStringLiteral("Сельская"), m_status);
    RadioGroup2 = makeGroup(this, QStringLiteral("RadioGroup2"), QStringLiteral("Активность ОО в АИС"),
        QStringLiteral("Не активна (не видима пользователям)"), QStringLiteral("Активна (видима пользователям)"),
        m_activity);
    // A new school starts as "Городская" and active.
    setStatusIndex(0);
    setActivityIndex(1);

    // The buttons start with the add texts; the edit command in the registry window replaces
    // BitBtn1's text and hint.
    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Добавить"),
            QStringLiteral("Добавить в БД образовательную организацию")},
        BitBtn2,
        {QStringLiteral("BitBtn2"), QStringLiteral("Отмена"),
            QStringLiteral("Отмена всех внесенных изменений и закрытие окна редактирования")});

    auto* form = new QFormLayout;
    // Every label is placed above its field.
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    Controls::addFormRow(form, QStringLiteral("Label1"), QStringLiteral("Краткое наименование ОО:"), Memo1);
    Controls::addFormRow(form, QStringLiteral("Label2"), QStringLiteral("Полное наименование ОО:"), Memo2);
    Controls::addFormRow(form, QStringLiteral("Label3"), QStringLiteral("Адрес ОО:"), Memo3);
    Controls::addFormRow(form, QStringLiteral("Label4"), QStringLiteral("Адрес электронной почты (E-Mail):"), Edit1);
    Controls::addFormRow(form, QStringLiteral("Label5"), QStringLiteral("№ телефона ОО:"), Edit2);
    Controls::column(this, {form, RadioGroup1, RadioGroup2, buttons});
    resize(560, 520);
}

int TFormListSchoolAdminEdit::statusIndex() const
{
    return checkedIndex(m_status);
}

void TFormListSchoolAdminEdit::setStatusIndex(int i)
{
    setChecked(m_status, i);
}

int TFormListSchoolAdminEdit::activityIndex() const
{
    return checkedIndex(m_activity);
}

void TFormListSchoolAdminEdit::setActivityIndex(int i)
{
    setChecked(m_activity, i);
}

// A name of spaces only counts as empty. The short name is checked first; the address and the
// contacts may stay empty.
bool TFormListSchoolAdminEdit::checkParam()
{
    if (Memo1->toPlainText().trimmed().isEmpty()) {
        Dialogs::error(QStringLiteral("Краткое наименование ОО не может быть пустым"), this);
        Memo1->setFocus();
        return false;
    }
    if (Memo2->toPlainText().trimmed().isEmpty()) {
        Dialogs::error(QStringLiteral("Полное наименование ОО не может быть пустым"), this);
        Memo2->setFocus();
        return false;
    }
    return true;
}

void TFormListSchoolAdminEdit::accept()
{
    // OK closes the dialog only over valid names; Cancel always closes it.
    if (checkParam())
        QDialog::accept();
}

void TFormListSchoolAdminEdit::showEvent(QShowEvent* e)
{
    // Focus is set after the base handler, so the short name gets it each time the dialog is
    // shown.
    QDialog::showEvent(e);
    Memo1->setFocus();
}
