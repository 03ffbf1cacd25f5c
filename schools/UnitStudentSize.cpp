/*
 * Builds the area's per-class pupil table from one summary row and shows it three ways. createSQL
 * reads the sumStudentSize query once and turns its class1..class11 and ovz1..ovz11 columns into
 * an eleven-row dataset held in memory. It also adds up the two totals. drawCharts then fills the
 * bar chart from that dataset and the pie from the totals. The grid, the charts and the export all
 * read m_perClass, so createSQL runs before drawCharts and before any export.
 */
#include "schools/UnitStudentSize.h"

#include <QBarSet>
#include <QDate>
#include <QHBoxLayout>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ExportFlow.h"
#include "ui/DbGrid.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"

namespace {

// Short date in the default locale, taken at each call, so an export made later carries the
// export's date rather than the window's.
QString today()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

}   // namespace

// m_perClass is parented to the form and stays the grid's dataset for the form's whole life;
// createSQL only replaces its rows.
TFormStudentSize::TFormStudentSize(QWidget* parent) : QWidget(parent), m_perClass(new Dataset(this))
{
    setObjectName(QStringLiteral("FormStudentSize"));
    setWindowTitle(QStringLiteral("Численность обучающихся ОО по классам, в том числе с ОВЗ ") + today());

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(windowTitle());
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With sorting on title click switched off, rows stay in class order 1..11, as createSQL
    // builds them.
    DBGrid1->setSortOnTitleClick(false);
    DBGrid1->setDataset(m_perClass);
    DBGrid1->setColumns({{QStringLiteral("classStudy"), QStringLiteral("Класс"), 50, Qt::AlignCenter},
        {QStringLiteral("classSize"), QStringLiteral("Численность"), 90, Qt::AlignCenter},
        {QStringLiteral("ovz"), QStringLiteral("ОВЗ"), 60, Qt::AlignCenter}});
    DBGrid1->setRowSelect(true);
    DBGrid1->setFixedWidth(230);

    DBChart1 = CountCharts::makeBarChart(this, QStringLiteral("DBChart1"), {windowTitle()});
    // The pie chart gets exactly one series, which pie() later finds at index 0.
    auto* pieChart = new QChart;
    pieChart->setTitle(QStringLiteral("Доля обучающихся с ОВЗ ") + today());
    auto* pieSeries = new QPieSeries;
    pieSeries->setName(QStringLiteral("Доля с ОВЗ"));
    pieChart->addSeries(pieSeries);
    DBChart2 = new QChartView(pieChart, this);
    DBChart2->setObjectName(QStringLiteral("DBChart2"));
    DBChart2->setRenderHint(QPainter::Antialiasing);
    DBChart2->setMinimumSize(300, 260);
    // Both views are governed by the switches; drawCharts calls apply() after each redraw.
    switches = std::make_unique<ChartSwitches>(this, QList<QChartView*> {DBChart1, DBChart2});
    connect(switches->SpeedButton2, &QToolButton::clicked, this, Guard::slot(this, [this] { SpeedButton2Click(); }));

    const Footer footer = CountCharts::makeFooter(this, [this] { BitBtn4Click(); });
    ProgressBar1 = footer.progress();
    BitBtn4 = footer.exportButton();
    BitBtn1 = footer.closeButton();
    m_export = std::make_unique<ExportFlow>(ProgressBar1, this);

    auto* charts = new QHBoxLayout;
    charts->addWidget(DBGrid1);
    // The grid keeps its fixed 230 pixels, and the remaining width splits 3:2 between the bars and
    // the pie.
    charts->addWidget(DBChart1, 3);
    charts->addWidget(DBChart2, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(switches->row);
    bottom->addLayout(footer.row(), 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(charts, 1);
    v->addLayout(bottom);
    resize(1100, 560);

    // Only the read runs under Guard::run; drawCharts follows it directly.
    Guard::run(this, [this] { createSQL(); });
    drawCharts();
}

TFormStudentSize::~TFormStudentSize() = default;

QPieSeries* TFormStudentSize::pie() const
{
    // Returns nullptr when the chart has no series or its first series is not a pie.
    return qobject_cast<QPieSeries*>(DBChart2->chart()->series().value(0));
}

void TFormStudentSize::createSQL()
{
    // The eleven sums come from one statement; the table is made from its row.
    std::unique_ptr<Dataset> sums(Dataset::fromCatalog(QStringLiteral("sumStudentSize")));
    // The summary dataset has no parent, so the unique_ptr frees it on return. areaID selects the
    // area before the query opens.
    sums->setParam(QStringLiteral("areaID"), DataMC->areaID);
    sums->open();
    QVector<QVector<QVariant>> rows;
    // The totals restart at zero, so a second call does not add to the first.
    m_total = 0;
    m_withOvz = 0;
    for (int k = 1; k <= 11; ++k) {
        // Only record 0 is read: class k's count comes from column classk and its count with
        // limited health from ovzk. For class 3 with class3 = 120 and ovz3 = 4, the row is {3,
        // 120, 4} and the totals grow by 120 and 4.
        const int size = sums->value(0, QStringLiteral("class%1").arg(k)).toInt();
        const int ovz = sums->value(0, QStringLiteral("ovz%1").arg(k)).toInt();
        rows.push_back({k, size, ovz});
        m_total += size;
        m_withOvz += ovz;
    }
    // These three column names are the ones drawCharts, the grid and the export look up.
    m_perClass->setRows(
        {QStringLiteral("classStudy"), QStringLiteral("classSize"), QStringLiteral("ovz")}, std::move(rows));
}

void TFormStudentSize::drawCharts()
{
    QStringList classes;
    QList<double> sizes, ovz;
    for (int r = 0; r < m_perClass->recordCount(); ++r) {
        classes << m_perClass->value(r, QStringLiteral("classStudy")).toString();
        sizes << m_perClass->value(r, QStringLiteral("classSize")).toDouble();
        ovz << m_perClass->value(r, QStringLiteral("ovz")).toDouble();
    }
    CountCharts::setBars(DBChart1, classes, {{QStringLiteral("Численность"), sizes}, {QStringLiteral("ОВЗ"), ovz}});

    // Pupils with and without limited health capabilities are the two parts
    // of the whole: the total already contains the first.
    QPieSeries* series = pie();
    // Old slices are removed before the two new ones are added, so repeated calls keep exactly
    // two.
    series->clear();
    // Worked example: a total of 200 with 15 with limited health gives 185 and 15, labelled 92.5 %
    // and 7.5 %, with the locale's decimal separator.
    const int without = m_total - m_withOvz;
    const auto share = [this](int part) {
        // A zero total labels both slices 0 % instead of dividing by zero, and no slice is
        // exploded.
        return m_total > 0 ? QLocale().toString(100.0 * part / m_total, 'f', 1) + QStringLiteral(" %")
                           : QStringLiteral("0 %");
    };
    QPieSlice* a = series->append(QStringLiteral("Без ОВЗ: ") + share(without), without);
    QPieSlice* b = series->append(QStringLiteral("С ОВЗ: ") + share(m_withOvz), m_withOvz);
    // On a tie the first slice, those without limited health, is the one exploded.
    a->setColor(CountCharts::seriesColor(0));
    b->setColor(CountCharts::seriesColor(1));
    // The biggest slice stands out.
    if (m_total > 0)
        (without >= m_withOvz ? a : b)->setExploded(true);
    switches->apply();
}

void TFormStudentSize::SpeedButton2Click()
{
    // Saves both charts, each under its own file-name prefix.
    CountCharts::saveImages(this,
        {{DBChart1, QStringLiteral("Численность обучающихся ")},
            {DBChart2, QStringLiteral("Доля обучающихся c ОВЗ ")}});
}

void TFormStudentSize::BitBtn4Click()
{
    SheetDescription d;
    d.folder = QStringLiteral("Статистика");
    d.prefix = QStringLiteral(" Численность обучающихся ");
    d.titles = {SheetTitles::ministry(), SheetTitles::centre(SheetTitles::Centre::MoLine, ExportFlow::areaName()),
        QStringLiteral("Численность обучающихся ОО по классам, в том числе с ОВЗ ") + today()};
    d.rowHeights = {{2, 40}, {3, 40}};
    d.columns = {{QStringLiteral("Класс обучения"), 9, QStringLiteral("classStudy"), false, {}},
        {QStringLiteral("Общая численность"), 15, QStringLiteral("classSize"), false, {}},
        {QStringLiteral("В том числе с ОВЗ"), 15, QStringLiteral("ovz"), false, {}}};
    m_export->exportList(d, m_perClass, DBGrid1);
}

void TFormStudentSize::restoreAfterError()
{
    // Restores the grid after a failure and drops whatever the export had started.
    DBGrid1->setEnabled(true);
    m_export->abandon();
}
