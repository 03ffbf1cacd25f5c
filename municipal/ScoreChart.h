#pragma once
// The scores of the listed rating as a picture beside it, for judging where
// the thresholds go: one small histogram per class of participation, all over
// the same score bins so that the classes compare at a glance, with the typed
// prize-winner range and winner threshold drawn as vertical lines.  Each
// chart's title says how many pupils of that class the typed thresholds make
// winners and prize-winners, by the very rule the threshold pass applies.
// Everything follows the edits as they are typed; nothing is stored.
//
// A class of participation is the class a pupil competes in, so a pupil of
// class 8 writing the tasks of class 9 counts with class 9; an entry without
// one counts under "Класс участия не указан".  Every ticked class gets its
// chart, an empty one when nobody of the list competes in it.
//
// Names for the tests: the panel "ScoreChart", one QChartView per class
// "ScoreChart<class>" (0: not given) holding the QBarSeries "ScoreBars" with
// its one QBarSet "ScoreCounts", the hidden bin axis "AxisBins", the score
// axis "AxisScore", the count axis "AxisCount" and the QLineSeries
// "LinePrizeWinnerMin", "LinePrizeWinnerMax" and "LineWinner"; one legend
// "LabelChartLegend" above the charts names the lines and their values.  A line whose threshold is not a
// number, or lies outside the bins, has no points and is hidden; a count
// whose threshold is not a number shows as "—".
#include <QList>
#include <QMap>
#include <QScrollArea>
#include <QString>
#include <QVector>
#include <optional>

#include "municipal/ThresholdPass.h"

class Dataset;
class QChartView;
class QLabel;
class QVBoxLayout;

namespace ScoreChart {

// The common bins: [low + k * width, low + (k + 1) * width), k = 0 .. count - 1.
struct Bins {
    double low = 0;
    double width = 1;
    int count = 10;
    double high() const { return low + width * count; }
    // The bin of a score within low .. high(), clamped to the first and last.
    int binOf(double score) const;
};

// At most this many bins, so the axis labels stay readable in a side panel.
constexpr int kMaxBins = 10;

// Bins of a round width (1, 2, 2.5 or 5 times a power of ten) starting at a
// multiple of it, the narrowest that holds every score in kMaxBins; ten bins
// of 1 from 0 when there is no score.
Bins binsFor(const QList<double>& scores);

// How many of the scores fall into each bin.
QVector<int> histogram(const QList<double>& scores, const Bins& bins);

// Winners and prize-winners among the scores; empty while a threshold the
// count depends on is NaN (not typed).
struct Counts {
    std::optional<int> winners, prizeWinners;
};
Counts countsOf(const QList<double>& scores, const Thresholds& typed);

// The listed scores by class of participation (0 where none is given), with
// an empty list for every shown class nobody of the list competes in.
QMap<int, QList<double>> scoresByClass(const Dataset& rating, const QList<int>& shownClasses);

// "9 класс: участников 12<br>победителей 3, призеров —" (two lines of the chart's title).
QString title(int cls, int pupils, const Counts& counts);

}   // namespace ScoreChart

class ScoreChartPanel : public QScrollArea {
    Q_OBJECT
public:
    explicit ScoreChartPanel(QWidget* parent = nullptr);

    // Rebuilds the charts from the listed rows; the classes shown are the
    // ticked classes of study.  The last typed thresholds are drawn again.
    void setRating(const Dataset& rating, const QList<int>& shownClasses);
    // Moves the lines and the counts of every chart; NaN: not typed.
    void setThresholds(const Thresholds& typed);

    QChartView* chartOf(int cls) const { return m_views.value(cls); }
    QList<int> classes() const { return m_views.keys(); }
    const ScoreChart::Bins& bins() const { return m_bins; }

private:
    void redraw(int cls);

    QVBoxLayout* m_column;
    QLabel* m_legend;   // what the lines are, with the typed values
    ScoreChart::Bins m_bins;
    QMap<int, QList<double>> m_scores;
    QMap<int, QChartView*> m_views;
    Thresholds m_typed;
};
