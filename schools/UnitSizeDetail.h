#pragma once
// The reported pupil counts of each active school of the area by class, and
// of them those with limited health capabilities, in one wide table whose
// empty classes stand out in light green.
#include <QWidget>
#include <memory>

#include "forms/Guard.h"

class Dataset;
class ExportFlow;
class ProgressLabel;
class QPushButton;
class QTableWidget;

class TFormSizeDetail : public QWidget, public Guard::Restorable {
    Q_OBJECT
public:
    explicit TFormSizeDetail(QWidget* parent = nullptr);
    ~TFormSizeDetail() override;

    QTableWidget* StringGrid1;
    QPushButton* BitBtn4;   // "Экспорт"
    QPushButton* BitBtn1;   // "&Закрыть"
    ProgressLabel* ProgressBar1;

    static QColor zeroColor() { return QColor(152, 252, 152); }

    void readData();
    void BitBtn4Click();
    void restoreAfterError() override;

private:
    // The rows of sizeDetail, kept for the export, which copies the grid.
    Dataset* m_rows;
    std::unique_ptr<ExportFlow> m_export;
};
