/*
 * Builds the score histograms shown beside the rating. The free functions do the arithmetic:
 * binsFor picks one set of round-width bins for every score of the list, histogram counts each
 * bin, countsOf and title give each chart's heading, and scoresByClass splits the rows by class of
 * participation. ScoreChartPanel::setRating rebuilds one chart per class through makeView, all
 * sharing the bins in m_bins. setThresholds stores the typed values and calls redraw, which moves
 * the three threshold lines of each chart and rewrites its title from m_scores and m_typed.
 */
#include "municipal/ScoreChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "data/Dataset.h"
#include "municipal/UnitPassingScoreEdit.h"

namespace ScoreChart {

namespace {

// Scores are stored as doubles: 0,3 / 0,1 must land in bin 3, not 2.
constexpr double kEdgeSlack = 1e-9;

}   // namespace

int Bins::binOf(double score) const
{
    // Adding kEdgeSlack before the floor puts a score that sits on an edge into the bin starting
    // there. For low 0 and width 0.1, a score of 0.3 gives 2.9999999999999996, which is bin 3 only
    // with the slack. A score at high() gives count, and the clamp folds it into the last bin.
    const int k = static_cast<int>(std::floor((score - low) / width + kEdgeSlack));
    return std::clamp(k, 0, count - 1);
}

Bins binsFor(const QList<double>& scores)
{
    // No scores gives the default bins: ten bins of width 1 from 0.
    if (scores.isEmpty())
        return Bins {};
    const auto [lo, hi] = std::minmax_element(scores.begin(), scores.end());
    const double span = *hi - *lo;
    // The narrowest round width that could do, then wider ones until all fit.
    int exponent = span > 0 ? static_cast<int>(std::floor(std::log10(span / kMaxBins))) : 0;
    for (;; ++exponent) {
        for (double mantissa : {1.0, 2.0, 2.5, 5.0}) {
            Bins b;
            b.width = mantissa * std::pow(10.0, exponent);
            // low is the multiple of the width at or just below the smallest score.
            b.low = std::floor(*lo / b.width + kEdgeSlack) * b.width;
            // The +1 is there because bins are half-open. A highest score lying exactly on an edge
            // needs a bin of its own: 0 .. 50 in width 5 needs 11 bins, so width 10 is chosen.
            b.count = static_cast<int>(std::floor((*hi - b.low) / b.width + kEdgeSlack)) + 1;
            if (b.count <= kMaxBins)
                return b;
        }
    }
}

QVector<int> histogram(const QList<double>& scores, const Bins& bins)
{
    QVector<int> counts(bins.count, 0);
    // Scores outside low .. high() land in the first or last bin through binOf's clamp.
    for (double v : scores)
        ++counts[bins.binOf(v)];
    return counts;
}

Counts countsOf(const QList<double>& scores, const Thresholds& typed)
{
    int winners = 0, prizeWinners = 0;
    for (double v : scores) {
        // ThresholdPass::outcomeOf decides the outcome, so the counts agree with what the
        // threshold pass would assign.
        const ThresholdPass::Outcome o = ThresholdPass::outcomeOf(v, typed);
        winners += o == ThresholdPass::Outcome::Winner;
        prizeWinners += o == ThresholdPass::Outcome::PrizeWinner;
    }
    Counts c;
    // A count stays empty (shown as "—") while a threshold it depends on is NaN. Winners need only
    // the winner threshold; prize-winners need both ends of the range.
    if (!std::isnan(typed.winner))
        c.winners = winners;
    if (!std::isnan(typed.prizeWinnerMin) && !std::isnan(typed.prizeWinnerMax))
        c.prizeWinners = prizeWinners;
    return c;
}

QMap<int, QList<double>> scoresByClass(const Dataset& rating, const QList<int>& shownClasses)
{
    QMap<int, QList<double>> out;
    // operator[] inserts an empty list, so each shown class gets a chart even when no row has that
    // class.
    for (int cls : shownClasses)
        out[cls];
    if (!rating.isOpen())
        return out;
    const int classCol = rating.fieldIndex(QStringLiteral("classPart"));
    const int resultCol = rating.fieldIndex(QStringLiteral("result"));
    for (int r = 0; r < rating.recordCount(); ++r) {
        const QVariant cls = rating.value(r, classCol);
        // A class found in the rows gets an entry even when it is not among shownClasses. A null
        // class goes under 0, and since QMap sorts by key, its chart comes first.
        out[cls.isNull() ? 0 : cls.toInt()] << rating.value(r, resultCol).toDouble();
    }
    return out;
}

QString title(int cls, int pupils, const Counts& counts)
{
    auto shown = [](const std::optional<int>& n) { return n ? QString::number(*n) : QStringLiteral("—"); };
    const QString name = cls == 0 ? QStringLiteral("Класс участия не указан") : QStringLiteral("%1 класс").arg(cls);
    return QStringLiteral("%1: участников %2<br>победителей %3, призеров %4")
        .arg(name)
        .arg(pupils)
        .arg(shown(counts.winners), shown(counts.prizeWinners));
}

}   // namespace ScoreChart

namespace {

using ScoreChart::Bins;

// One threshold line of a chart. value is a member pointer into Thresholds, so redraw reads each
// line's threshold as m_typed.*value.
struct LineKind {
    const char* name;
    const char* caption;
    double Thresholds::*value;
    QColor color;
    Qt::PenStyle style;
};

// The order matters: setThresholds takes the prize-winner colour from kLines[0] and the winner
// colour from kLines[2].
const LineKind kLines[] = {
    {"LinePrizeWinnerMin", "Призер: от", &Thresholds::prizeWinnerMin, QColor(230, 126, 34), Qt::DashLine},
    {"LinePrizeWinnerMax", "Призер: до", &Thresholds::prizeWinnerMax, QColor(230, 126, 34), Qt::DashLine},
    {"LineWinner", "Победитель: от", &Thresholds::winner, QColor(192, 57, 43), Qt::SolidLine},
};

// Finds a chart item by objectName. Returns nullptr if no item has that name, or if qobject_cast
// finds the item is not a T.
template <class T, class List>
T* named(const List& items, const char* name)
{
    for (auto* item : items)
        if (item->objectName() == QLatin1String(name))
            return qobject_cast<T*>(item);
    return nullptr;
}

// "%.0f" for whole widths, else as many decimals as the width has.
QString edgeFormat(double width)
{
    int decimals = 0;
    // Picks the fewest decimals, up to 6, that make the width whole within 1e-9. For example, 2.5
    // gives "%.1f", 5 gives "%.0f" and 0.25 gives "%.2f".
    while (decimals < 6
        && std::fabs(width * std::pow(10.0, decimals) - std::round(width * std::pow(10.0, decimals))) > 1e-9)
        ++decimals;
    return QStringLiteral("%.%1f").arg(decimals);
}

QChartView* makeView(QWidget* owner, int cls, const QList<double>& scores, const Bins& bins)
{
    auto* chart = new QChart;
    chart->setLocalizeNumbers(true);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);

    const QVector<int> counts = ScoreChart::histogram(scores, bins);
    const QString edges = edgeFormat(bins.width);
    auto* set = new QBarSet(QStringLiteral("Баллы"));
    set->setObjectName(QStringLiteral("ScoreCounts"));
    set->setColor(QColor(70, 110, 180));
    QStringList binNames;
    for (int k = 0; k < bins.count; ++k) {
        *set << counts[k];
        // Category names such as "0–5". They live on the hidden axis and are never displayed.
        binNames << QStringLiteral("%1–%2").arg(
            Scores::text(bins.low + k * bins.width), Scores::text(bins.low + (k + 1) * bins.width));
    }
    auto* bars = new QBarSeries;
    bars->setObjectName(QStringLiteral("ScoreBars"));
    bars->setBarWidth(0.92);
    bars->append(set);
    chart->addSeries(bars);

    // The bars stand on a hidden axis of bins, -0.5 .. count - 0.5; the score
    // axis under them spans the same width, so a line at a score sits where
    // that score falls among the bars.
    auto* binAxis = new QBarCategoryAxis;
    binAxis->setObjectName(QStringLiteral("AxisBins"));
    binAxis->append(binNames);
    chart->addAxis(binAxis, Qt::AlignBottom);
    bars->attachAxis(binAxis);
    binAxis->setVisible(false);
    auto* scoreAxis = new QValueAxis;
    scoreAxis->setObjectName(QStringLiteral("AxisScore"));
    scoreAxis->setRange(bins.low, bins.high());
    // count + 1 ticks put one tick on every bin edge, from low to high().
    scoreAxis->setTickCount(bins.count + 1);
    scoreAxis->setLabelFormat(edges);
    chart->addAxis(scoreAxis, Qt::AlignBottom);

    // The count axis is at least 1 high, so an empty class still gets a usable axis.
    const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    const int step = (most + 3) / 4;
    // step is most / 4 rounded up, and top is the first multiple of step at or above most. For
    // most 10: step 3, top 12, ticks 0, 3, 6, 9, 12. For most 1: step 1, top 1.
    const int top = step * ((most + step - 1) / step);
    auto* countAxis = new QValueAxis;
    countAxis->setObjectName(QStringLiteral("AxisCount"));
    countAxis->setLabelFormat(QStringLiteral("%.0f"));
    countAxis->setRange(0, top);
    countAxis->setTickCount(top / step + 1);
    chart->addAxis(countAxis, Qt::AlignLeft);
    bars->attachAxis(countAxis);

    // The lines are created empty. redraw gives them their points and finds them again by
    // kind.name.
    for (const LineKind& kind : kLines) {
        auto* line = new QLineSeries;
        line->setObjectName(QLatin1String(kind.name));
        QPen pen(kind.color, 2, kind.style);
        line->setPen(pen);
        chart->addSeries(line);
        line->attachAxis(scoreAxis);
        line->attachAxis(countAxis);
    }
    // One legend above all the charts says what the lines are.
    chart->legend()->hide();
    QFont small = scoreAxis->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    scoreAxis->setLabelsFont(small);
    countAxis->setLabelsFont(small);

    auto* view = new QChartView(chart, owner);
    view->setObjectName(QStringLiteral("ScoreChart%1").arg(cls));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(200);
    return view;
}

}   // namespace

ScoreChartPanel::ScoreChartPanel(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ScoreChart"));
    setAccessibleName(QStringLiteral("Распределение баллов по классам участия"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_legend = new QLabel(inner);
    m_legend->setObjectName(QStringLiteral("LabelChartLegend"));
    m_legend->setTextFormat(Qt::RichText);
    m_column->addWidget(m_legend);
    m_column->addStretch(1);
    setWidget(inner);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Until setThresholds is called, every threshold is NaN, so redraw draws no line and both
    // counts show "—".
    m_typed = Thresholds {nan, nan, nan};
}

void ScoreChartPanel::setRating(const Dataset& rating, const QList<int>& shownClasses)
{
    // Deletes the old chart views. Their charts and series go with them.
    qDeleteAll(m_views);
    m_views.clear();
    m_scores = ScoreChart::scoresByClass(rating, shownClasses);
    QList<double> all;
    for (const QList<double>& s : std::as_const(m_scores))
        all += s;
    // The bins come from the scores of all classes together, so every chart uses the same score
    // axis.
    m_bins = ScoreChart::binsFor(all);
    // Index 0 of the column is the legend. The stretch stays last, below the inserted charts.
    int at = 1;   // below the legend
    for (auto it = m_scores.cbegin(); it != m_scores.cend(); ++it, ++at) {
        QChartView* view = makeView(widget(), it.key(), it.value(), m_bins);
        m_column->insertWidget(at, view);
        m_views.insert(it.key(), view);
        // Draws the thresholds last typed onto the new chart.
        redraw(it.key());
    }
}

void ScoreChartPanel::setThresholds(const Thresholds& typed)
{
    m_typed = typed;
    auto value = [](double v) { return std::isnan(v) ? QStringLiteral("—") : Scores::text(v); };
    m_legend->setText(QStringLiteral("<span style=\"color:%1\">╍╍ Призер: от %2 до %3</span>&nbsp;&nbsp;&nbsp;"
                                     "<span style=\"color:%4\">━━ Победитель: от %5</span>")
                          .arg(kLines[0].color.name(), value(typed.prizeWinnerMin), value(typed.prizeWinnerMax),
                              kLines[2].color.name(), value(typed.winner)));
    // Every chart is redrawn, since each one's lines and counts depend on the thresholds.
    for (int cls : m_views.keys())
        redraw(cls);
}

void ScoreChartPanel::redraw(int cls)
{
    // cls must be a key of m_views, because view is used without a check.
    QChartView* view = m_views.value(cls);
    const QList<double> scores = m_scores.value(cls);
    QChart* chart = view->chart();
    const auto* countAxis = named<QValueAxis>(chart->axes(Qt::Vertical), "AxisCount");
    for (const LineKind& kind : kLines) {
        auto* line = named<QLineSeries>(chart->series(), kind.name);
        const double at = m_typed.*kind.value;
        // A line is drawn only for a number inside low .. high(). A threshold outside the bins has
        // no place on the shared score axis.
        const bool drawn = !std::isnan(at) && at >= m_bins.low && at <= m_bins.high();
        if (drawn)
            line->replace({QPointF(at, 0), QPointF(at, countAxis->max())});
        else
            line->clear();
        line->setName(std::isnan(at) ? QString::fromUtf8(kind.caption)
                                     : QStringLiteral("%1 %2").arg(QString::fromUtf8(kind.caption), Scores::text(at)));
        line->setVisible(drawn);
    }
    const QString text = ScoreChart::title(cls, scores.size(), ScoreChart::countsOf(scores, m_typed));
    chart->setTitle(text);
    // The picture's content for a screen reader.
    view->setAccessibleName(QString(text).replace(QStringLiteral("<br>"), QStringLiteral(", ")));
}
