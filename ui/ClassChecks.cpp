/*
 * A titled row of check boxes for classes 1 to 11, kept in a non-exclusive button group whose ids
 * are the class numbers. Code finds a box and reads the ticked classes through those ids. A
 * stretch closes the row, and addTrailing places extra controls just before it. Only the group's
 * idClicked signal is passed on as clicked, so ticking boxes with setChecked from code announces
 * nothing.
 */
#include "ui/ClassChecks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>

ClassChecks::ClassChecks(const QString& title, const QList<int>& ticked, QWidget* parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this)), m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("GroupBoxClass"));
    // Non-exclusive, so any number of classes can be ticked at once, none included.
    m_group->setExclusive(false);
    for (int k = 1; k <= Count; ++k) {
        auto* b = new QCheckBox(QString::number(k), this);
        b->setObjectName(QStringLiteral("CheckBox%1").arg(k));
        b->setChecked(ticked.contains(k));
        // The id is the class number, so button(k) in box() finds the box of class k directly.
        m_group->addButton(b, k);
        m_row->addWidget(b);
    }
    m_row->addStretch(1);
    connect(m_group, &QButtonGroup::idClicked, this, &ClassChecks::clicked);
}

QList<int> ClassChecks::all()
{
    QList<int> out;
    for (int k = 1; k <= Count; ++k)
        out << k;
    return out;
}

QCheckBox* ClassChecks::box(int k) const
{
    return qobject_cast<QCheckBox*>(m_group->button(k));
}

QList<int> ClassChecks::classes() const
{
    QList<int> out;
    for (int k = 1; k <= Count; ++k)
        if (box(k)->isChecked())
            out << k;
    return out;
}

// The row holds 11 boxes and then the stretch, so the first call inserts at index 11. Each later
// call lands after the controls added before it, still ahead of the stretch.
void ClassChecks::addTrailing(QWidget* w)
{
    // Before the stretch that closes the row.
    m_row->insertWidget(m_row->count() - 1, w);
}
