/*
 * Builds the SQL text for the moves between the two lists. One query copies entries from one level
 * to another, another deletes entries by id, and both take their ids as an inline comma-joined
 * list.
 */
#include "forms/PairSql.h"

namespace PairSql {

const QString& currentPeriod()
{
    // Kept as a subquery, so the server looks up the active period each time the statement runs.
    static const QString p = QStringLiteral("(SELECT `id` FROM `tkz_periods` WHERE `active`=1)");
    return p;
}

QString idList(const QList<int>& ids)
{
    QString s;
    s.reserve(ids.size() * 8);
    // Joins with bare commas: {3, 17, 42} gives "3,17,42", and an empty list gives an empty
    // string.
    for (int i = 0; i < ids.size(); ++i) {
        if (i)
            s += QLatin1Char(',');
        s += QString::number(ids.at(i));
    }
    return s;
}

QString addAll(int from, int to, int status, int koordID, const QList<int>& ids)
{
    return QStringLiteral(
        "INSERT INTO `tkz_application`\n"
        "(`userID`,`classStudy`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, "
        "`actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, `statusparticipantID`, `result`,`dateReg`,`classPart`)\n"
        "SELECT S.`userID`, S.`classStudy`, S.`educationlListID`, %1 as levelolimpID, S.`periodID`, S.`areaID`, %2 as koordID, "
        "S.`actionareaID`, S.`hotel`, S.`dateIn`, S.`dateOut`, S.`maintainerID`, %3 as statusparticipantID, 0 as result, "
        "S.`dateReg`, S.`classPart`\n"
        "FROM `tkz_application` S WHERE S.`id`in (%4) and S.`levelolimpID`=%5\n"
        "and NOT EXISTS (SELECT 1 FROM `tkz_application` D WHERE D.`userID`=S.`userID` "
        "and D.`educationlListID`=S.`educationlListID` and D.`levelolimpID`=%1 and D.`periodID`=%6)")
        .arg(to)
        .arg(koordID)
        .arg(status)
        .arg(idList(ids))
        .arg(from)
        .arg(currentPeriod());
}

QString removeAll(const QList<int>& ids)
{
    return QStringLiteral("DELETE FROM `tkz_application` WHERE `id`in (") + idList(ids) + QLatin1Char(')');
}

}   // namespace PairSql
