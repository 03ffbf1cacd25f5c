#pragma once
// The area's pupils by class from the schools' reported counts, with those of
// limited health capabilities: a table, a bar chart by class and the share pie.
#include <QWidget>
#include <memory>

#include "forms/Guard.h"
#include "schools/CountCharts.h"

class Dataset;
class DbGrid;
class ExportFlow;
class ProgressLabel;
class QPushButton;
class QPieSeries;

class TFormStudentSize : public QWidget, public Guard::Restorable {
    Q_OBJECT
public:
    explicit TFormStudentSize(QWidget* parent = nullptr);
    ~TFormStudentSize() override;

    DbGrid* DBGrid1;
    QChartView* DBChart1;   // bars by class
    QChartView* DBChart2;   // the share pie
    std::unique_ptr<ChartSwitches> switches;
    QPushButton* BitBtn4;   // "Экспорт"
    QPushButton* BitBtn1;   // "&Закрыть"
    ProgressLabel* ProgressBar1;

    // The per-class table (classStudy, classSize, ovz) and the two totals.
    Dataset* perClass() const { return m_perClass; }
    int total() const { return m_total; }
    int withOvz() const { return m_withOvz; }
    QPieSeries* pie() const;

    void createSQL();
    void SpeedButton2Click();
    void BitBtn4Click();
    void restoreAfterError() override;

private:
    void drawCharts();

    Dataset* m_perClass;
    std::unique_ptr<ExportFlow> m_export;
    int m_total = 0;
    int m_withOvz = 0;
};
