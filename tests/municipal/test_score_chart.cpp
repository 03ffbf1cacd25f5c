// The chart of scores beside the rating: one histogram per class of
// participation, checked against the rating read with the test's own SQL,
// and the threshold lines and counts following what is typed while nothing
// is stored.
#include <gtest/gtest.h>

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QHeaderView>
#include <QLineSeries>
#include <QMap>
#include <QSqlQuery>
#include <QValueAxis>

#include "DialogRecorder.h"
#include "RatingSupport.h"
#include "SignedInArea.h"
#include "municipal/ScoreChart.h"

using namespace rating;

namespace {

// A municipality's classes 9-11 with a spread of scores as a jury hands them
// over.  Pupil 1109 of class 9 competes in class 10; 1199 is an inactive
// account and never listed.
QList<Pupil> spreadPupils()
{
    // Surnames, names and patronymics of boys (0) and girls (1), combined so
    // that every pupil has a name of his own.
    const char* surnames[2][10] = {
        {"Андреев", "Белов", "Волков", "Голубев", "Денисов", "Ершов", "Зуев", "Карпов", "Лебедев", "Морозов"},
        {"Алексеева", "Борисова", "Васильева", "Григорьева", "Дмитриева", "Егорова", "Жукова", "Захарова", "Ильина",
            "Козлова"}};
    const char* names[2][10] = {
        {"Артём", "Максим", "Кирилл", "Даниил", "Илья", "Матвей", "Никита", "Лев", "Тимофей", "Егор"},
        {"Анна", "Мария", "София", "Алиса", "Ева", "Полина", "Варвара", "Ксения", "Вера", "Дарья"}};
    const char* patronymics[2][10] = {{"Игоревич", "Олегович", "Андреевич", "Сергеевич", "Павлович", "Романович",
                                          "Алексеевич", "Дмитриевич", "Ильич", "Викторович"},
        {"Петровна", "Ивановна", "Олеговна", "Андреевна", "Сергеевна", "Игоревна", "Павловна", "Романовна", "Денисовна",
            "Ильинична"}};
    const QMap<int, QList<double>> scores = {
        {9, {3, 7.5, 11, 14, 15.5, 18, 18, 21, 22.5, 26, 29, 33.5, 36, 41}},
        {10, {0, 5, 9.5, 12, 16, 19.5, 23, 24, 27.5, 30, 30, 31, 38.5, 44, 47}},
        {11, {6, 13, 17.5, 20, 25, 28, 32, 35, 39, 42.5, 49}},
    };
    QList<Pupil> out;
    int n = 0;
    for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
        for (double s : it.value()) {
            const int g = n % 2, m = n / 2;
            out.append({1101 + n, surnames[g][m % 10], names[g][(m % 10 + 3 * (m / 10) + 1) % 10],
                patronymics[g][(m + 5) % 10], it.key(), s, 3});
            ++n;
        }
    }
    Pupil inactive {1199, "Неактивный", "Пётр", "Петрович", 11, 48, 3};
    inactive.active = 0;
    out.append(inactive);
    return out;
}

const QString kStored = QStringLiteral(
    "INSERT INTO tkz_winnermo (areaID, eduID, classStudy, prizeWinnerMin, prizeWinnerMax, Winner) VALUES "
    "(1, 1, 9, 20, 30, 35), (1, 1, 10, 20, 30, 35), (1, 1, 11, 20, 30, 35);\n"
    "UPDATE tkz_application SET classPart=10 WHERE id=1109");

// The listed entries as the test reads them: class of participation (0 when
// none) and score.
QString listedWhere()
{
    return QStringLiteral("FROM tkz_application A JOIN tkz_users B ON B.id=A.userID AND B.roleID=4 AND B.isActive=1 "
                          "WHERE A.areaID=1 AND A.educationlListID=1 AND A.levelolimpID=2 AND A.periodID=2 "
                          "AND A.classStudy IN (9,10,11)");
}

// Class -> count per bin of the chart's bins, by the test's own SQL.
QMap<int, QVector<int>> binsBySql(const TestDb& db, double low, double width, int count)
{
    QMap<int, QVector<int>> out;
    QSqlQuery q(db.db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT COALESCE(A.classPart, 0), FLOOR((A.result - %1) / %2), COUNT(*) %3 "
                                      "GROUP BY 1, 2")
                           .arg(low)
                           .arg(width)
                           .arg(listedWhere())));
    while (q.next()) {
        QVector<int>& bins = out[q.value(0).toInt()];
        bins.resize(count);
        bins[q.value(1).toInt()] = q.value(2).toInt();
    }
    return out;
}

// "9 класс: участников …" with the counts of the test's own SQL.
QString titleBySql(const TestDb& db, int cls, double min, double max, double winner)
{
    QSqlQuery q(db.db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(A.result >= %1), 0), "
                                      "COALESCE(SUM(A.result >= %2 AND A.result <= %3), 0) %4 AND A.classPart=%5")
                           .arg(winner)
                           .arg(min)
                           .arg(max)
                           .arg(listedWhere())
                           .arg(cls)));
    EXPECT_TRUE(q.next());
    return QStringLiteral("%1 класс: участников %2<br>победителей %3, призеров %4")
        .arg(cls)
        .arg(q.value(0).toInt())
        .arg(q.value(1).toInt())
        .arg(q.value(2).toInt());
}

// Everything typing could have touched.
QString stored(const TestDb& db)
{
    return db.scalar("SELECT GROUP_CONCAT(id, ':', statusparticipantID, ':', result, ':', COALESCE(classPart, '-') "
                     "ORDER BY id) FROM tkz_application")
               .toString()
        + "|"
        + db.scalar("SELECT GROUP_CONCAT(classStudy, ':', prizeWinnerMin, ':', prizeWinnerMax, ':', Winner "
                    "ORDER BY id) FROM tkz_winnermo")
              .toString();
}

template <class T>
T* part(QChartView* view, const char* name)
{
    for (QAbstractSeries* s : view->chart()->series())
        if (s->objectName() == QLatin1String(name))
            return qobject_cast<T*>(s);
    for (QAbstractAxis* a : view->chart()->axes())
        if (a->objectName() == QLatin1String(name))
            return qobject_cast<T*>(a);
    return nullptr;
}

QVector<int> barCounts(QChartView* view)
{
    QVector<int> out;
    const QBarSet* set = part<QBarSeries>(view, "ScoreBars")->barSets().value(0);
    EXPECT_EQ(set->objectName(), "ScoreCounts");
    for (int k = 0; k < set->count(); ++k)
        out << static_cast<int>(set->at(k));
    return out;
}

// Where a line stands: its score, NaN when it has no points; a drawn line is
// vertical from 0 to the top of the count axis.
double lineAt(QChartView* view, const char* name)
{
    const auto* line = part<QLineSeries>(view, name);
    const QList<QPointF> pts = line->points();
    if (pts.isEmpty()) {
        EXPECT_FALSE(line->isVisible()) << name;
        return std::numeric_limits<double>::quiet_NaN();
    }
    EXPECT_TRUE(line->isVisible()) << name;
    EXPECT_EQ(pts.size(), 2) << name;
    EXPECT_EQ(pts[0].x(), pts[1].x()) << name;
    EXPECT_EQ(pts[0].y(), 0) << name;
    EXPECT_EQ(pts[1].y(), part<QValueAxis>(view, "AxisCount")->max()) << name;
    return pts[0].x();
}

void typeThresholds(TFormCreateRatingFinal* w, const QString& min, const QString& max, const QString& winner)
{
    w->PanelWinner->EditWinnerMin->setText(min);
    w->PanelWinner->EditWinnerMax->setText(max);
    w->PanelWinner->EditWinner->setText(winner);
}

}   // namespace

TEST(ScoreChart, OneHistogramPerClassOfParticipationWithTheStoredThresholds)
{
    SignedInArea db(fixture(spreadPupils(), kStored));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    ASSERT_EQ(w->ChartScores->objectName(), "ScoreChart");
    ASSERT_EQ(w->ChartScores->classes(), (QList<int> {9, 10, 11}));

    // The common bins hold every listed score, in a readable number of bins.
    QChartView* view9 = w->ChartScores->chartOf(9);
    const auto* axis = part<QValueAxis>(view9, "AxisScore");
    const int bins = barCounts(view9).size();
    ASSERT_GT(bins, 0);
    EXPECT_LE(bins, ScoreChart::kMaxBins);
    const double low = axis->min(), width = (axis->max() - axis->min()) / bins;
    EXPECT_LE(low, db.scalar("SELECT MIN(A.result) " + listedWhere()).toDouble());
    EXPECT_GT(axis->max(), db.scalar("SELECT MAX(A.result) " + listedWhere()).toDouble());
    EXPECT_EQ(part<QValueAxis>(view9, "AxisScore")->tickCount(), bins + 1);

    const QMap<int, QVector<int>> expected = binsBySql(db, low, width, bins);
    ASSERT_EQ(expected.keys(), (QList<int> {9, 10, 11}));
    for (int cls : {9, 10, 11}) {
        QChartView* view = w->ChartScores->chartOf(cls);
        ASSERT_NE(view, nullptr) << cls;
        EXPECT_EQ(view->objectName(), QStringLiteral("ScoreChart%1").arg(cls));
        // Same bins in every chart, so the classes compare.
        EXPECT_EQ(part<QValueAxis>(view, "AxisScore")->min(), low) << cls;
        EXPECT_EQ(part<QValueAxis>(view, "AxisScore")->max(), axis->max()) << cls;
        EXPECT_EQ(barCounts(view), expected[cls]) << cls;
        // The stored thresholds, loaded into the edits, are the lines.
        EXPECT_EQ(lineAt(view, "LinePrizeWinnerMin"), 20) << cls;
        EXPECT_EQ(lineAt(view, "LinePrizeWinnerMax"), 30) << cls;
        EXPECT_EQ(lineAt(view, "LineWinner"), 35) << cls;
        EXPECT_EQ(view->chart()->title(), titleBySql(db, cls, 20, 30, 35));
    }
    EXPECT_EQ(part<QLineSeries>(view9, "LineWinner")->name(), "Победитель: от 35");
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();

    // The grid keeps the width its columns need; a wider window gives the rest to the chart.
    w->resize(1360, 940);
    QApplication::processEvents();
    EXPECT_GE(w->DBGrid1->viewport()->width(), w->DBGrid1->horizontalHeader()->length());
    EXPECT_GE(w->ChartScores->width(), 1360 - 2 * w->DBGrid1->width());
    if (const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath("rating-chart.png"));
}

TEST(ScoreChart, TypedThresholdsMoveTheLinesAndCountsAndStoreNothing)
{
    SignedInArea db(fixture(spreadPupils(), kStored));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    const QString before = stored(db);

    struct Step {
        const char *min, *max, *winner;
        double minAt, maxAt, winnerAt;
    };
    // 30 and 18 are scores several pupils share: a bound is met by equal scores.
    for (const Step& s : {Step {"10", "25,5", "40", 10, 25.5, 40}, Step {"18", "29,5", "30", 18, 29.5, 30},
             Step {"15", "22,5", "26", 15, 22.5, 26}}) {
        typeThresholds(w, s.min, s.max, s.winner);
        const QString legend = w->ChartScores->findChild<QLabel*>("LabelChartLegend")->text();
        EXPECT_TRUE(legend.contains(QStringLiteral("Призер: от %1 до %2").arg(s.min, s.max))) << legend.toStdString();
        EXPECT_TRUE(legend.contains(QStringLiteral("Победитель: от %1").arg(s.winner))) << legend.toStdString();
        for (int cls : {9, 10, 11}) {
            QChartView* view = w->ChartScores->chartOf(cls);
            EXPECT_EQ(lineAt(view, "LinePrizeWinnerMin"), s.minAt) << s.min << " " << cls;
            EXPECT_EQ(lineAt(view, "LinePrizeWinnerMax"), s.maxAt) << s.max << " " << cls;
            EXPECT_EQ(lineAt(view, "LineWinner"), s.winnerAt) << s.winner << " " << cls;
            EXPECT_EQ(view->chart()->title(), titleBySql(db, cls, s.minAt, s.maxAt, s.winnerAt));
        }
    }
    // Typing the maximum alone suggests the winner threshold, and the line follows it.
    w->PanelWinner->EditWinnerMax->setText("27");
    EXPECT_EQ(lineAt(w->ChartScores->chartOf(10), "LineWinner"), 27.01);
    EXPECT_EQ(w->ChartScores->chartOf(10)->chart()->title(), titleBySql(db, 10, 15, 27, 27.01));

    EXPECT_EQ(stored(db), before);
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();

    // A score corrected in the grid is in the picture at once.
    const QVector<int> bars = barCounts(w->ChartScores->chartOf(11));
    const ScoreChart::Bins b = w->ChartScores->bins();
    const int row = rowOf(w, db.scalar("SELECT id FROM tkz_application WHERE result=49").toInt());
    ASSERT_GE(row, 0);
    ASSERT_TRUE(window.grid().typeIntoCell(row, "result", "0"));
    QVector<int> moved = bars;
    --moved[b.binOf(49)];
    ++moved[b.binOf(0)];
    EXPECT_EQ(barCounts(w->ChartScores->chartOf(11)), moved);
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
}

// What the chart shows for thresholds that are not (all) numbers and for
// classes without scores: no line, an empty count ("—"), and no crash.
TEST(ScoreChart, EmptyOrBadThresholdsAndClassesWithoutScores)
{
    // Class 9: 5, 12,5 and 20; nobody in class 10; pupil 503 of class 11 has
    // no class of participation.
    SignedInArea db(
        fixture({{501, "Орлов", "Олег", "Олегович", 9, 5, 3}, {502, "Панина", "Ольга", "Ивановна", 9, 12.5, 3},
                    {503, "Рыбин", "Роман", "Романович", 9, 20, 3}, {504, "Титова", "Таисия", "Петровна", 11, 8, 3}},
            "UPDATE tkz_application SET classPart=NULL WHERE id=504"));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    ASSERT_EQ(w->ChartScores->classes(), (QList<int> {0, 9, 10, 11}));
    EXPECT_EQ(barCounts(w->ChartScores->chartOf(10)), QVector<int>(barCounts(w->ChartScores->chartOf(9)).size(), 0));
    EXPECT_EQ(barCounts(w->ChartScores->chartOf(0)).count(1), 1);
    const QString before = stored(db);

    const double none = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *min, *max, *winner;
        double minAt, maxAt, winnerAt;
        const char *title9, *title10, *title0;
    };
    const Case cases[] = {
        // Nothing stored for the olympiad: empty edits.
        {"", "", "", none, none, none, "9 класс: участников 3<br>победителей —, призеров —",
            "10 класс: участников 0<br>победителей —, призеров —",
            "Класс участия не указан: участников 1<br>победителей —, призеров —"},
        {"5", "12,5", "15", 5, 12.5, 15, "9 класс: участников 3<br>победителей 1, призеров 2",
            "10 класс: участников 0<br>победителей 0, призеров 0",
            "Класс участия не указан: участников 1<br>победителей 0, призеров 1"},
        {"abc", "12,5", "15", none, 12.5, 15, "9 класс: участников 3<br>победителей 1, призеров —",
            "10 класс: участников 0<br>победителей 0, призеров —",
            "Класс участия не указан: участников 1<br>победителей 0, призеров —"},
        {"5", "12.5", "15", 5, none, 15, "9 класс: участников 3<br>победителей 1, призеров —",
            "10 класс: участников 0<br>победителей 0, призеров —",
            "Класс участия не указан: участников 1<br>победителей 0, призеров —"},
        {"5", "12,5", " ", 5, 12.5, none, "9 класс: участников 3<br>победителей —, призеров 2",
            "10 класс: участников 0<br>победителей —, призеров 0",
            "Класс участия не указан: участников 1<br>победителей —, призеров 1"},
        {"-", "inf", "nan", none, none, none, "9 класс: участников 3<br>победителей —, призеров —",
            "10 класс: участников 0<br>победителей —, призеров —",
            "Класс участия не указан: участников 1<br>победителей —, призеров —"},
        // Beyond the scores' bins: no line, and the count says nobody.
        {"4", "4,5", "500", 4, 4.5, none, "9 класс: участников 3<br>победителей 0, призеров 0",
            "10 класс: участников 0<br>победителей 0, призеров 0",
            "Класс участия не указан: участников 1<br>победителей 0, призеров 0"},
    };
    for (const Case& c : cases) {
        const std::string at = std::string(c.min) + "|" + c.max + "|" + c.winner;
        typeThresholds(w, c.min, c.max, c.winner);
        for (int cls : {0, 9, 10, 11}) {
            QChartView* view = w->ChartScores->chartOf(cls);
            for (const auto& [name, want] : {std::pair {"LinePrizeWinnerMin", c.minAt},
                     std::pair {"LinePrizeWinnerMax", c.maxAt}, std::pair {"LineWinner", c.winnerAt}}) {
                const double got = lineAt(view, name);
                if (std::isnan(want))
                    EXPECT_TRUE(std::isnan(got)) << at << " " << cls << " " << name << " " << got;
                else
                    EXPECT_EQ(got, want) << at << " " << cls << " " << name;
            }
        }
        EXPECT_EQ(w->ChartScores->chartOf(9)->chart()->title(), c.title9) << at;
        EXPECT_EQ(w->ChartScores->chartOf(10)->chart()->title(), c.title10) << at;
        EXPECT_EQ(w->ChartScores->chartOf(0)->chart()->title(), c.title0) << at;
        EXPECT_EQ(w->ChartScores->chartOf(11)->chart()->title(), QString(c.title10).replace("10 класс", "11 класс"))
            << at;
    }

    // No listed score at all: every ticked class still has its (empty) chart.
    setClasses(w, {5});
    ASSERT_EQ(w->ChartScores->classes(), (QList<int> {5}));
    EXPECT_EQ(barCounts(w->ChartScores->chartOf(5)), QVector<int>(10, 0));
    EXPECT_EQ(w->ChartScores->chartOf(5)->chart()->title(), "5 класс: участников 0<br>победителей 0, призеров 0");
    EXPECT_EQ(stored(db), before);
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
}
