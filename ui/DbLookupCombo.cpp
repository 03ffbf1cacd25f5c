/*
 * Fills a combo box from a Dataset's rows, showing the list field as text and keeping the key
 * field as item data, so item index equals dataset row. Picking an item moves the dataset's
 * current row there and emits the key; opening the dataset refills the list and closing it empties
 * it, both without signals.
 */
#include "ui/DbLookupCombo.h"

DbLookupCombo::DbLookupCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (m_ds && i >= 0)
            m_ds->setCurrent(i);
        emit keyChanged(keyValue());
    });
}

void DbLookupCombo::setSource(Dataset* ds, const QString& keyField, const QString& listField)
{
    m_ds = ds;
    m_key = keyField;
    m_list = listField;
    connect(ds, &Dataset::opened, this, &DbLookupCombo::reload);
    connect(ds, &Dataset::closed, this, [this] {
        QSignalBlocker b(this);
        clear();
    });
    reload();
}

void DbLookupCombo::reload()
{
    QSignalBlocker b(this);
    clear();
    if (!m_ds)
        return;
    for (int r = 0; r < m_ds->recordCount(); ++r)
        addItem(m_ds->value(r, m_list).toString(), m_ds->value(r, m_key));
    // Starts with nothing chosen, so keyValue() stays invalid until a pick.
    setCurrentIndex(-1);
}

QVariant DbLookupCombo::keyValue() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

bool DbLookupCombo::setKeyValue(const QVariant& key)
{
    const int i = findData(key);
    if (i < 0)
        return false;
    setCurrentIndex(i);
    return true;
}
