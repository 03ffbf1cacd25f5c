/*
 * Builds and restyles the bar and pie charts of the count windows and saves them as bitmaps.
 * ChartSwitches creates the three check boxes and two tool buttons of a window and connects each
 * box's toggled signal to the matching CountCharts function, run over every view it was given.
 * toggled fires only on a change, so a window calls apply() after it fills or refills its charts.
 * makeBarChart creates a view with one empty bar series, setBars fills that series and rescales
 * its value axis, and saveImages writes each view's grab into the output folder.
 */
#include "schools/CountCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QValueAxis>
#include <cmath>

#include "data/AUnitDataMC.h"
#include "data/Errors.h"
#include "data/SafeFile.h"
#include "forms/Guard.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"

namespace {

// The series' own colours are kept so that switching depth off restores them.
const char* kFlatColor = "velmoraFlatColor";

// With depth off this is the plain colour. With depth on it is a three-stop gradient: lighter at
// the start, the colour itself in the middle and darker at the end, running top to bottom when
// vertical and left to right otherwise.
QBrush depthBrush(const QColor& c, bool on, bool vertical)
{
    if (!on)
        return QBrush(c);
    QLinearGradient g(0, 0, vertical ? 0 : 1, vertical ? 1 : 0);
    // ObjectMode makes the 0..1 coordinates relative to each bar's or slice's own bounding box, so
    // one brush shades items of any size the same way.
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(0.5, c);
    g.setColorAt(1, c.darker(160));
    return QBrush(g);
}

// The colour is captured on the first call, so that call must come while the item still has its
// flat brush. Bar sets newly made by setBars have no stored property, so their setColor value is
// the one captured.
template <class Item>
QColor flatColor(Item* item)
{
    QVariant v = item->property(kFlatColor);
    if (!v.isValid()) {
        v = item->brush().color();
        item->setProperty(kFlatColor, v);
    }
    return v.value<QColor>();
}

}   // namespace

// Four colours in turn: indexes 0 to 3 take them in order, index 4 starts again with the first and
// index 5 takes the second.
QColor CountCharts::seriesColor(int i)
{
    static const QColor colors[] = {
        QColor(65, 105, 225), QColor(220, 60, 60), QColor(60, 170, 90), QColor(240, 170, 40)};
    return colors[i % 4];
}

namespace {

QToolButton* makeTool(QWidget* owner, const QString& name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(owner);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    return b;
}

}   // namespace

// The boxes get their starting states before anything is connected, so no chart changes here;
// apply() brings the charts to those states. Each handler works on its own copy of the view list
// and has owner as its context, so it is disconnected when owner is destroyed.
ChartSwitches::ChartSwitches(QWidget* owner, const QList<QChartView*>& views) : charts(views)
{
    CheckBox1 = new QCheckBox(QStringLiteral("3D"), owner);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Легенда"), owner);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(true);
    CheckBox3 = new QCheckBox(QStringLiteral("Маркеры"), owner);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setChecked(false);
    SpeedButton1 = makeTool(
        owner, QStringLiteral("SpeedButton1"), QStringLiteral("Фон"), QStringLiteral("Изменить цвет фона рисунка"));
    SpeedButton2 = makeTool(
        owner, QStringLiteral("SpeedButton2"), QStringLiteral("Сохранить"), QStringLiteral("Сохранить изображение"));
    row = new QHBoxLayout;
    for (QWidget* w :
        {static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(CheckBox2), static_cast<QWidget*>(CheckBox3),
            static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(SpeedButton2)})
        row->addWidget(w);
    row->addStretch(1);

    const QList<QChartView*> list = views;
    QObject::connect(CheckBox1, &QCheckBox::toggled, owner, [list](bool on) {
        for (QChartView* v : list)
            CountCharts::set3D(v->chart(), on);
    });
    QObject::connect(CheckBox2, &QCheckBox::toggled, owner, [list](bool on) {
        for (QChartView* v : list)
            CountCharts::setLegend(v->chart(), on);
    });
    QObject::connect(CheckBox3, &QCheckBox::toggled, owner, [list](bool on) {
        for (QChartView* v : list)
            CountCharts::setMarks(v->chart(), on);
    });
    // The colour dialog opens at the first chart's background, or at white when there are no
    // charts. A cancelled dialog gives an invalid colour, and every chart is then left as it was.
    QObject::connect(SpeedButton1, &QToolButton::clicked, owner, Guard::slot(owner, [owner, list] {
        const QColor initial = list.isEmpty() ? QColor(Qt::white) : list.first()->chart()->backgroundBrush().color();
        const QColor c = Dialogs::chooseColor(initial, owner);
        if (!c.isValid())
            return;
        for (QChartView* v : list)
            CountCharts::setBackground(v->chart(), c);
    }));
}

// Without this call, bar sets rebuilt by setBars would keep flat brushes even while "3D" is
// checked.
void ChartSwitches::apply() const
{
    for (QChartView* v : charts) {
        CountCharts::setMarks(v->chart(), CheckBox3->isChecked());
        CountCharts::setLegend(v->chart(), CheckBox2->isChecked());
        CountCharts::set3D(v->chart(), CheckBox1->isChecked());
    }
}

namespace CountCharts {

// Applies to the bar sets of bar series and the slices of pie series; series of other kinds are
// left unchanged.
void set3D(QChart* chart, bool on)
{
    chart->setDropShadowEnabled(on);
    for (QAbstractSeries* s : chart->series()) {
        if (auto* bars = qobject_cast<QBarSeries*>(s)) {
            for (QBarSet* set : bars->barSets())
                set->setBrush(depthBrush(flatColor(set), on, false));
        } else if (auto* pie = qobject_cast<QPieSeries*>(s)) {
            for (QPieSlice* slice : pie->slices())
                slice->setBrush(depthBrush(flatColor(slice), on, true));
        }
    }
}

void setLegend(QChart* chart, bool on)
{
    chart->legend()->setVisible(on);
}

void setMarks(QChart* chart, bool on)
{
    for (QAbstractSeries* s : chart->series()) {
        if (auto* bars = qobject_cast<QBarSeries*>(s))
            bars->setLabelsVisible(on);
        else if (auto* pie = qobject_cast<QPieSeries*>(s))
            pie->setLabelsVisible(on);
    }
}

// The background is made visible first, because the new brush would not show on a chart whose
// background is hidden.
void setBackground(QChart* chart, const QColor& color)
{
    chart->setBackgroundVisible(true);
    chart->setBackgroundBrush(color);
}

Footer makeFooter(QWidget* owner, std::function<void()> onExport)
{
    Footer f(owner, Footer::closeText(QStringLiteral("Закрыть окно")));
    f.addExport(
        {QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"), QStringLiteral("Формирование отчета в MS Excel")},
        std::move(onExport));
    return f;
}

// setBars later finds the series as series 0 and reaches both axes through attachedAxes. The title
// lines are joined with <br>, so each one shows on its own line. The minimum size is the same size
// that saveImages checks for.
QChartView* makeBarChart(QWidget* owner, const QString& name, const QStringList& titleLines)
{
    auto* chart = new QChart;
    chart->setTitle(titleLines.join(QStringLiteral("<br>")));
    auto* series = new QBarSeries;
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    auto* view = new QChartView(chart, owner);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 260);
    return view;
}

// Does nothing when the first series is missing or is not a bar series. clear() deletes the old
// sets, so every call rebuilds all sets. Each set's colour index is the number of sets already
// appended, so the first set gets colour 0.
void setBars(QChartView* view, const QStringList& categories, const QList<QPair<QString, QList<double>>>& sets)
{
    QChart* chart = view->chart();
    auto* series = qobject_cast<QBarSeries*>(chart->series().value(0));
    if (!series)
        return;
    series->clear();
    // top starts at 0, so empty or all-negative data gives an axis from 0 to 1.
    double top = 0;
    for (const auto& s : sets) {
        auto* set = new QBarSet(s.first);
        set->setColor(seriesColor(int(series->count())));
        for (double v : s.second) {
            *set << v;
            top = qMax(top, v);
        }
        series->append(set);
    }
    for (QAbstractAxis* a : series->attachedAxes()) {
        if (auto* x = qobject_cast<QBarCategoryAxis*>(a)) {
            x->clear();
            x->append(categories);
        } else if (auto* y = qobject_cast<QValueAxis*>(a)) {
            // Whole numbers on the axis: a step of 1, 2 or 5 times a power of ten.
            double step = 1;
            // The step goes 1, 2, 5, 10, 20, 50 and so on until at most eight steps cover top: a
            // step whose text starts with '2' is multiplied by 2.5, any other by 2. For top 37 the
            // quotients are 37, 18.5 and 7.4, so the step is 5.
            while (top / step > 8)
                step *= (QString::number(step).startsWith(QLatin1Char('2')) ? 2.5 : 2);
            y->setTickType(QValueAxis::TicksDynamic);
            y->setTickAnchor(0);
            y->setTickInterval(step);
            // The maximum is the first multiple of the step strictly above top, which leaves room
            // for labels drawn outside the bar ends. Top 37 with step 5 gives 0 to 40, and top 40
            // gives 0 to 45.
            y->setRange(0, step * (std::floor(top / step) + 1));
        }
    }
}

// Each file is written before the next free name is searched for, so two views with the same name
// part get successive numbers. A failed save throws: files already written stay, and no summary is
// shown.
QStringList saveImages(QWidget* owner, const QList<QPair<QChartView*, QString>>& views)
{
    const QString folder = QStringLiteral("Статистика");
    if (!DataMC->DirectoryCreate(folder)) {
        Dialogs::error(QStringLiteral("Не удалось создать папку \"%1\"").arg(folder), owner);
        return {};
    }
    const QString dir = DataMC->outputFolder(folder);
    QStringList paths;
    for (const auto& v : views) {
        QString path;
        for (int n = 0;; ++n) {
            path = dir + QStringLiteral("/(%1) ").arg(n) + v.second + QStringLiteral(".bmp");
            if (!QFileInfo::exists(path))
                break;
        }
        // A window laid out but never shown still has its views at their
        // first size: draw the picture at a readable one.
        QChartView* view = v.first;
        if (view->width() < 360 || view->height() < 260)
            view->resize(view->size().expandedTo(QSize(800, 500)));
        SafeFile::checkTarget(path);
        if (!view->grab().save(path, "BMP"))
            throw AppError(QStringLiteral("Не удалось сохранить изображение в файл ") + path);
        paths << path;
    }
    // The paths in the platform's own separators, as the workbook message shows them.
    QStringList shown;
    for (const QString& p : paths)
        shown << QDir::toNativeSeparators(p);
    Dialogs::information((paths.size() == 1 ? QStringLiteral("Изображение сохранено в файле:\n\r")
                                            : QStringLiteral("Изображения сохранены в файлах:\n\r"))
            + shown.join(QStringLiteral("\n\r")),
        owner);
    return paths;
}

}   // namespace CountCharts
