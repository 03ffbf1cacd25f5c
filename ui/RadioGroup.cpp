/*
 * Builds titled groups of radio buttons in a grid, with button ids equal to item indexes, or to
 * class numbers in ClassRadioGroup. checkedId then gives the choice, and -1 means none. RadioGroup
 * places its buttons column by column through place(), which runs again when the column count
 * changes. The clicked signal is fed only by idClicked, so setting the index from code emits
 * nothing.
 */
#include "ui/RadioGroup.h"

#include <QGridLayout>

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent, Qt::Orientation orientation)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this)), m_grid(new QGridLayout(this)),
      m_columns(orientation == Qt::Horizontal ? qMax(1, int(items.size())) : 1)
{
    m_grid->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        b->setObjectName(QStringLiteral("Item%1").arg(i));
        m_group->addButton(b, i);
    }
    place();
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

void RadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    place();
}

void RadioGroup::place()
{
    const QList<QAbstractButton*> buttons = m_group->buttons();
    // Buttons are pulled out and old stretches reset so a new column count starts from a bare
    // grid; otherwise a former last column's stretch would linger.
    for (QAbstractButton* b : buttons)
        m_grid->removeWidget(b);
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    for (int r = 0; r < m_grid->rowCount(); ++r)
        m_grid->setRowStretch(r, 0);
    const int n = int(buttons.size());
    // Rows per column, rounded up: 5 items in 2 columns give 3 rows, placed at (0,0), (1,0),
    // (2,0), (0,1), (1,1).
    const int perColumn = qMax(1, (n + m_columns - 1) / m_columns);
    for (int i = 0; i < n; ++i)
        m_grid->addWidget(m_group->button(i), i % perColumn, i / perColumn);
    // The slack goes after the last column and below the last row.
    m_grid->setColumnStretch(m_columns, 1);
    m_grid->setRowStretch(perColumn, 1);
}

void RadioGroup::setItemIndex(int index)
{
    // An index with no button changes nothing.
    if (QAbstractButton* b = m_group->button(index))
        b->setChecked(true);
}

QRadioButton* RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

ClassRadioGroup::ClassRadioGroup(QWidget* parent) : QGroupBox(QStringLiteral("Класс обучения"), parent)
{
    setObjectName(QStringLiteral("RadioClassStudy"));
    m_group = new QButtonGroup(this);
    auto* grid = new QGridLayout(this);
    for (int k = 1; k <= 11; ++k) {
        auto* b = new QRadioButton(QString::number(k), this);
        b->setObjectName(QStringLiteral("RadioClassStudy%1").arg(k));
        m_group->addButton(b, k);
        // Four columns, filled row by row.
        grid->addWidget(b, (k - 1) / 4, (k - 1) % 4);
    }
}

int ClassRadioGroup::classStudy() const
{
    const int id = m_group->checkedId();
    // checkedId is -1 with nothing checked, and ids run 1 to 11, so anything not positive becomes
    // 0.
    return id > 0 ? id : 0;
}

void ClassRadioGroup::setClassStudy(int classStudy)
{
    // A number outside 1 to 11 finds no button and changes nothing.
    if (QAbstractButton* b = m_group->button(classStudy))
        b->setChecked(true);
}
