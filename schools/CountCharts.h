#pragma once
// What the two chart windows of the pupil counts share: the "3D", "Легенда"
// and "Маркеры" switches over their charts, the background colour, saving
// the charts as pictures into "Статистика", and the bar chart of counts by
// class.
//
// "3D" is drawn as depth within Qt Charts: shaded (gradient) bars and
// slices over a dropped shadow.  Qt Data Visualization's 3D bars need an
// OpenGL surface, which the headless desktops and the picture saving (a
// widget grab) do not have, and offer no pie.
#include <QChartView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "forms/Footer.h"

class ProgressLabel;
class QBarSeries;
class QPushButton;
class QCheckBox;
class QHBoxLayout;
class QToolButton;
class QWidget;

struct ChartSwitches {
    QCheckBox* CheckBox1;   // "3D"
    QCheckBox* CheckBox2;   // "Легенда"
    QCheckBox* CheckBox3;   // "Маркеры"
    QToolButton* SpeedButton1;   // background colour
    QToolButton* SpeedButton2;   // save the pictures
    QHBoxLayout* row;   // the five, to be placed by the window

    // Made as children of owner, acting on charts; 3D and legend on, marks off.
    ChartSwitches(QWidget* owner, const QList<QChartView*>& charts);

    // Applies the three boxes in the order Маркеры, Легенда, 3D.
    void apply() const;

    QList<QChartView*> charts;
};

namespace CountCharts {

// The footer of the count windows that are no list windows: "Экспорт"
// (BitBtn4, onExport guarded) and "&Закрыть" (BitBtn1) with their hints.
Footer makeFooter(QWidget* owner, std::function<void()> onExport);

// The colour of the i-th series or slice.
QColor seriesColor(int i);

void set3D(QChart* chart, bool on);
void setLegend(QChart* chart, bool on);
void setMarks(QChart* chart, bool on);
void setBackground(QChart* chart, const QColor& color);

// A bar chart view with one series; the caller adds the sets.
QChartView* makeBarChart(QWidget* owner, const QString& name, const QStringList& titleLines);
// Replaces the categories and the sets of the chart's bar series.
void setBars(QChartView* view, const QStringList& categories, const QList<QPair<QString, QList<double>>>& sets);

// Saves each view as a bitmap "(n) " + namePart + ".bmp" in "Статистика",
// with the smallest free n of each name, and tells the user where.  Returns
// the paths; empty when the folder could not be made (the error box has been
// shown).
QStringList saveImages(QWidget* owner, const QList<QPair<QChartView*, QString>>& views);

}   // namespace CountCharts
