/*
 * Stores the thresholds and rewrites the statuses in one pass. The preview counts what thresholds
 * would make of a rating without touching the database. outcomeOf follows the order of the pass's
 * statements, so the preview and the pass agree.
 */
#include "municipal/ThresholdPass.h"

#include <memory>

#include "data/Dataset.h"
#include "data/Transaction.h"
#include "municipal/RatingQueries.h"

namespace ThresholdPass {

void apply(const Thresholds& t, int areaID, int olympiadID, const QList<int>& classes, const Progress& progress)
{
    // Progress is optional: with an empty callback every report does nothing.
    auto report = [&](int step, const QString& stage) {
        if (progress)
            progress(step, stage);
    };
    // The thresholds and the three status statements stand or fall together:
    // a failure half-way must not leave everybody reset to participant.
    Transaction tx;
    std::unique_ptr<Dataset> updWinner(Dataset::fromCatalog(QStringLiteral("UPDWinner")));
    updWinner->setParam(QStringLiteral("prizeWinnerMin"), t.prizeWinnerMin);
    updWinner->setParam(QStringLiteral("prizeWinnerMax"), t.prizeWinnerMax);
    updWinner->setParam(QStringLiteral("Winner"), t.winner);
    updWinner->setParam(QStringLiteral("areaID"), areaID);
    updWinner->setParam(QStringLiteral("eduID"), olympiadID);
    updWinner->exec();
    report(1, QStringLiteral("Обнуление статусов"));

    // One dataset serves all three status statements; each later one replaces the text and binds
    // only the thresholds it uses.
    Dataset emptySQL;
    emptySQL.setObjectName(QStringLiteral("emptySQL"));
    emptySQL.setSql(RatingQueries::resetStatuses(areaID, olympiadID, classes));
    emptySQL.exec();
    report(2, QStringLiteral("Победители..."));

    emptySQL.setSql(RatingQueries::markWinners(areaID, olympiadID, classes));
    emptySQL.setParam(QStringLiteral("Winner"), t.winner);
    emptySQL.exec();
    report(3, QStringLiteral("Призеры..."));

    // Runs after the winner statement, so a score inside both ranges ends as prize-winner;
    // outcomeOf checks in the same order.
    emptySQL.setSql(RatingQueries::markPrizeWinners(areaID, olympiadID, classes));
    emptySQL.setParam(QStringLiteral("prizeWinnerMin"), t.prizeWinnerMin);
    emptySQL.setParam(QStringLiteral("prizeWinnerMax"), t.prizeWinnerMax);
    emptySQL.exec();
    tx.commit();
    report(4, QStringLiteral("Статусы изменены"));
}

// With prize-winner 10..19 and winner 20, a score of 15 gives PrizeWinner, 25 gives Winner and 5
// gives Participant. With prize-winner 10..30, a score of 25 is a PrizeWinner. A NaN bound makes
// its comparisons false.
Outcome outcomeOf(double result, const Thresholds& t)
{
    if (result >= t.prizeWinnerMin && result <= t.prizeWinnerMax)
        return Outcome::PrizeWinner;
    if (result >= t.winner)
        return Outcome::Winner;
    return Outcome::Participant;
}

Preview preview(const Dataset& rating, const Thresholds& t)
{
    Preview p;
    const int col = rating.fieldIndex(QStringLiteral("result"));
    for (int r = 0; r < rating.recordCount(); ++r) {
        switch (outcomeOf(rating.value(r, col).toDouble(), t)) {
        case Outcome::PrizeWinner: ++p.prizeWinners; break;
        case Outcome::Winner: ++p.winners; break;
        case Outcome::Participant: ++p.participants; break;
        }
    }
    return p;
}

}   // namespace ThresholdPass
