#pragma once
// The Qt item model over a Dataset, with what a grid paints: the shown text,
// row colours, column titles and alignment.  One model per Dataset, made on
// first use and owned by it, so the grid and the window that colours its rows
// speak of the same one.
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <functional>

class Dataset;

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The model of ds (made and parented to ds the first time).
    static DatasetModel* of(Dataset* ds);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Paint whole rows: return an invalid colour to leave a row as it is.
    std::function<QColor(int row)> rowColor;

    // Column titles and alignment by field name (lower case), kept across reopening.
    QHash<QString, QString> titles;
    QHash<QString, int> alignments;

private:
    explicit DatasetModel(Dataset* ds);
    Dataset* m_ds;
};
