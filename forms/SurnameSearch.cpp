/*
 * Builds the row that searches by surname, and the encoded fragment it searches for. make creates
 * the edit, the label, the clear button and the find button on owner, then wires them together. It
 * returns their pointers with a row layout that has no parent yet, which the caller places. find
 * is wrapped once by Guard::slot, and that one wrapped call is shared by the button click and by
 * Enter in the edit.
 */
#include "forms/SurnameSearch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "data/AUnitDataMC.h"
#include "forms/Guard.h"
#include "ui/Controls.h"

QString surnameSearchFragment(const QString& typed)
{
    const QString encoded = TDataMC::encode(typed.trimmed());
    // qMax keeps the count at zero when the encoded text is shorter than two characters, so
    // left(0) gives an empty fragment instead of being passed a negative count.
    return encoded.left(qMax(0, encoded.size() - 2));
}

SurnameSearchPanel SurnameSearchPanel::make(QWidget* owner, const Texts& texts, std::function<void()> find)
{
    SurnameSearchPanel p;
    p.EditSurName = Controls::makeEdit(owner, QStringLiteral("EditSurName"),
        texts.maxLength > 0 ? texts.maxLength : Controls::kAnyLength, texts.editHint);
    p.label = Controls::makeLabel(owner, QString(), texts.label, p.EditSurName);
    p.SpeedButton1 = new QToolButton(owner);
    p.SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    p.SpeedButton1->setText(QStringLiteral("X"));
    if (!texts.clearHint.isEmpty())
        p.SpeedButton1->setToolTip(texts.clearHint);
    p.SpeedButton1->setAccessibleName(QStringLiteral("Очистить"));
    p.BitBtn2 = Controls::makeButton(owner, QStringLiteral("BitBtn2"), texts.findCaption, texts.findHint);
    // The status tip copies whatever tooltip makeButton gave the button, so it must be read after
    // makeButton has run.
    p.BitBtn2->setStatusTip(p.BitBtn2->toolTip());

    QLineEdit* edit = p.EditSurName;
    QPushButton* findButton = p.BitBtn2;
    // The edit is empty when it is built, so the button starts disabled and then follows each
    // change of the text; with findNeedsText false it is never disabled here.
    if (texts.findNeedsText) {
        findButton->setEnabled(false);
        QObject::connect(edit, &QLineEdit::textChanged, findButton,
            [findButton](const QString& t) { findButton->setEnabled(!t.trimmed().isEmpty()); });
    }
    QObject::connect(p.SpeedButton1, &QToolButton::clicked, edit, [edit] {
        edit->clear();
        edit->setFocus();
    });
    const auto guarded = Guard::slot(owner, std::move(find));
    QObject::connect(findButton, &QPushButton::clicked, owner, guarded);
    // Enter asks the button's enabled state, so it obeys the same rule as a click; it shares the
    // guarded call rather than clicking the button.
    QObject::connect(edit, &QLineEdit::returnPressed, owner, [findButton, guarded] {
        if (findButton->isEnabled())
            guarded();
    });

    // The row is created without a parent: it belongs to no widget until the caller adds it to a
    // layout.
    p.row = new QHBoxLayout;
    p.row->addWidget(p.label);
    p.row->addWidget(edit, 1);
    p.row->addWidget(p.SpeedButton1);
    p.row->addWidget(findButton);
    return p;
}
