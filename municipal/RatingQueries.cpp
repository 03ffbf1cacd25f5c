/*
 * Builds the SQL text of the rating window from its filters. fromWhere is the common core shared
 * by the rating select and the mentor select, and the three threshold statements share where().
 * storeScores and storeScoresValues form a pair: the values must come from the same rows that gave
 * the count. Each statement is returned as a list of pieces in the order they are to be run
 * together.
 */
#include "municipal/RatingQueries.h"

namespace RatingQueries {

namespace {

// The active period is written as a subquery, so every statement picks it up when it runs rather
// than when the text is built.
const QString kCurrentPeriod = QStringLiteral("(SELECT `id` FROM `tkz_periods` WHERE `active`=1)");

QString number(int n)
{
    return QString::number(n);
}

}   // namespace

QString classList(const QList<int>& classes)
{
    QStringList out;
    for (int k : classes)
        out << number(k);
    return out.join(QLatin1Char(','));
}

QString fromWhere(const Filter& f)
{
    QString s;
    // Pupils without additional data drop out only while a filter needs it.
    if (f.gender >= 0 || f.ovz >= 0)
        s = QStringLiteral(
            " FROM   `tkz_application` A,`tkz_users` B, `tkz_users4add` C, `tkz_statusparticipant` D, `tkz_schools` E  WHERE C.`usersID`=A.`userID` and ");
    else
        s = QStringLiteral(
            " FROM  `tkz_application` A,`tkz_users` B, `tkz_statusparticipant` D, `tkz_schools` E  WHERE ");
    // The common conditions: the area, the ticked classes, level 2, the olympiad, the current
    // period, and active accounts of role 4.
    s += QStringLiteral("E.`id`=B.`schoolID` and D.`id`=A.`statusparticipantID` and  A.`areaID`=") + number(f.areaID)
        + QStringLiteral(" and A.`classStudy` in (") + classList(f.classes)
        + QStringLiteral(
            ") and A.`levelolimpID`=2 and B.`roleID`=4 and B.`isActive`=1 and A.`userID`=B.`id` and A.`educationlListID`=")
        + number(f.olympiadID) + QStringLiteral(" and ") + QStringLiteral(" A.`periodID`=") + kCurrentPeriod;
    if (f.gender >= 0)
        s += QStringLiteral(" and C.`gender`=") + number(f.gender);
    if (f.ovz >= 0)
        s += QStringLiteral(" and C.`ovz`=") + number(f.ovz);
    s += QStringLiteral(" and D.`id`=A.`statusparticipantID`");
    return s;
}

QStringList rating(const Filter& f)
{
    return {
        QStringLiteral(
            "SELECT A.`id`, B.`surname`, B.`name` as nameP, B.`patronymic`, A.classStudy, A.`result`,A.`statusparticipantID`,D.`nameStatus`, A.`userID`, E.`fullname`,A.`classPart` ")
            + fromWhere(f),
        QStringLiteral(" order by  A.`result` DESC"),
    };
}

static QString where(int areaID, const QList<int>& classes)
{
    // The text starts with "and", so it must follow a condition that is already there.
    return QStringLiteral("and `areaID`=") + number(areaID) + QStringLiteral(" and `classStudy`in (")
        + classList(classes) + QStringLiteral(")");
}

QStringList resetStatuses(int areaID, int olympiadID, const QList<int>& classes)
{
    return {
        QStringLiteral("UPDATE `tkz_application` SET `statusparticipantID`=3 WHERE `periodID`=") + kCurrentPeriod,
        where(areaID, classes),
        QStringLiteral("and `educationlListID`=") + number(olympiadID) + QStringLiteral(" and `levelolimpID`=2"),
    };
}

QStringList markWinners(int areaID, int olympiadID, const QList<int>& classes)
{
    return {
        QStringLiteral("UPDATE `tkz_application` SET `statusparticipantID`=6 WHERE"),
        QStringLiteral("`result`>=:Winner"),
        QStringLiteral("and `periodID`=") + kCurrentPeriod,
        QStringLiteral("and `educationlListID`=") + number(olympiadID) + QStringLiteral(" and `levelolimpID`=2"),
        where(areaID, classes),
    };
}

QStringList markPrizeWinners(int areaID, int olympiadID, const QList<int>& classes)
{
    // Both prize-winner bounds are inclusive; run after the winner statement, it sets 12 on a
    // result that lies in both ranges.
    return {
        QStringLiteral("UPDATE `tkz_application` SET `statusparticipantID`=12 WHERE"),
        QStringLiteral("`result`>=:prizeWinnerMin"),
        QStringLiteral("and `result`<=:prizeWinnerMax"),
        QStringLiteral("and `periodID`=") + kCurrentPeriod,
        QStringLiteral("and `educationlListID`=") + number(olympiadID) + QStringLiteral(" and `levelolimpID`=2"),
        where(areaID, classes),
    };
}

QStringList mentorsOfListed(const Filter& f)
{
    return {
        QStringLiteral(
            "SELECT M.`usersID`, T.`namementor`, M.`surname`, M.`name`, M.`patronymic`, M.`placeOfwork`, M.`postWork`"),
        QStringLiteral("FROM `tkz_usersmentor` M, `tkz_usersmentortype` T, (SELECT DISTINCT A.`userID` ") + fromWhere(f)
            + QStringLiteral(") R"),
        QStringLiteral("WHERE M.`usersID`=R.`userID` and M.`usersmentortypeID`=T.`id` and M.`educationListID`=")
            + number(f.olympiadID) + QStringLiteral(" and M.`periodsID`=") + kCurrentPeriod,
        QStringLiteral("ORDER BY M.`usersID`, M.`id`"),
    };
}

QString storeScores(int count)
{
    // For a count of 2 the text is "CASE `id` WHEN ? THEN ? WHEN ? THEN ? END WHERE `id` IN
    // (?,?)", which holds three placeholders per row.
    QString sql = QStringLiteral("UPDATE `tkz_application` SET `result`=CASE `id`");
    for (int i = 0; i < count; ++i)
        sql += QStringLiteral(" WHEN ? THEN ?");
    sql += QStringLiteral(" END WHERE `id` IN (?");
    for (int i = 1; i < count; ++i)
        sql += QStringLiteral(",?");
    sql += QLatin1Char(')');
    return sql;
}

QVariantList storeScoresValues(const QList<QPair<QVariant, double>>& rows)
{
    QVariantList values;
    values.reserve(rows.size() * 3);
    // CASE takes the first WHEN that matches, so the pairs are bound from the last row up: rows
    // (7, 10) and (7, 12) bind 7, 12, 7, 10, then 7, 7, and id 7 gets 12.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        values << rows.at(i).first << rows.at(i).second;
    // The ids come in the workbook's order; an id listed twice in IN changes nothing.
    for (const auto& r : rows)
        values << r.first;
    return values;
}

}   // namespace RatingQueries
