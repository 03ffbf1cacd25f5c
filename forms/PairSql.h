#pragma once
// The statements the moves of the two-list windows run; only integers are
// written into them.
#include <QList>
#include <QString>

namespace PairSql {
const QString& currentPeriod();
// Copies entries (levels `from` -> `to`, new status, author) of the given ids,
// except pupils who already have an entry of level `to` for the olympiad in
// the current period; keeps each entry's registration date.
QString addAll(int from, int to, int status, int koordID, const QList<int>& ids);
QString removeAll(const QList<int>& ids);
QString idList(const QList<int>& ids);
}   // namespace PairSql
