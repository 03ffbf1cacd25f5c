#pragma once
// Winner and prize-winner thresholds of one olympiad in the municipality: the
// pass that stores them and rewrites the statuses of the chosen classes, and
// the count of what typed thresholds would make of a listed rating.
#include <QList>
#include <QString>
#include <functional>

class Dataset;

struct Thresholds {
    double prizeWinnerMin = 0;
    double prizeWinnerMax = 0;
    double winner = 0;
};

namespace ThresholdPass {

// Progress of the pass: step 1..4 and the stage text shown beside it.
using Progress = std::function<void(int step, const QString& stage)>;

// Stores the thresholds for every class row of the olympiad in the area, then
// resets the statuses of the given classes to participant and marks winners
// and prize-winners by score.  All of it in one transaction: a failure leaves
// the database as it was and throws.
void apply(const Thresholds& t, int areaID, int olympiadID, const QList<int>& classes, const Progress& progress = {});

// What the pass makes of one score: the prize-winner statement runs last, so
// a score in both ranges ends a prize-winner.  A threshold that is NaN (not
// typed yet) is met by no score.
enum class Outcome { Participant, PrizeWinner, Winner };
Outcome outcomeOf(double result, const Thresholds& t);

struct Preview {
    int winners = 0, prizeWinners = 0, participants = 0;
};
// What the pass would make of the listed rows (the prize-winner statement runs last).
Preview preview(const Dataset& rating, const Thresholds& t);

}   // namespace ThresholdPass
