#pragma once
// The area's active participant accounts with additional data, counted by
// class: a table and a bar chart.
#include <memory>

#include "forms/ListWindow.h"
#include "schools/CountCharts.h"

class TFormSizeUsersClass : public ListWindow {
    Q_OBJECT
public:
    explicit TFormSizeUsersClass(QWidget* parent = nullptr);
    ~TFormSizeUsersClass() override;

    QChartView* DBChart1;
    std::unique_ptr<ChartSwitches> switches;

    void SpeedButton2Click();

private:
    void drawChart();
};
