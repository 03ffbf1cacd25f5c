#pragma once
// A combo box over a Dataset: shows one field, keeps the key of the chosen row.
#include <QComboBox>

#include "data/Dataset.h"

class DbLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget* parent = nullptr);
    void setSource(Dataset* ds, const QString& keyField, const QString& listField);
    Dataset* source() const { return m_ds; }
    QVariant keyValue() const;   // invalid when nothing is chosen
    bool setKeyValue(const QVariant& key);
    void reload();   // refills from the dataset's rows

signals:
    // The user (or setKeyValue) picked a row; the dataset's current row follows.
    void keyChanged(const QVariant& key);

private:
    Dataset* m_ds = nullptr;
    QString m_key, m_list;
};
