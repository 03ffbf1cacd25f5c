#pragma once
// In-place editing of the rating's score and class of participation: the
// typed text is read in the user's locale before it reaches the row, so
// "20,5" is stored as 20.5 and "20.5x" is refused with the error box.
#include <QStyledItemDelegate>

class Dataset;

class RatingDelegate : public QStyledItemDelegate {
public:
    RatingDelegate(Dataset* ds, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    Dataset* m_ds;
};
