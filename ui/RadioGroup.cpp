#include "ui/RadioGroup.h"

#include <QBoxLayout>
#include <QGridLayout>

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent, Qt::Orientation orientation)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this))
{
    QBoxLayout* lay = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                                    : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    lay->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        b->setObjectName(QStringLiteral("Item%1").arg(i));
        m_group->addButton(b, i);
        lay->addWidget(b);
    }
    lay->addStretch(1);
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

void RadioGroup::setItemIndex(int index)
{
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
    return id > 0 ? id : 0;
}

void ClassRadioGroup::setClassStudy(int classStudy)
{
    if (QAbstractButton* b = m_group->button(classStudy))
        b->setChecked(true);
}
