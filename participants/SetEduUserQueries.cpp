/*
 * Builds the SQL text the choice windows use to save and read. Each function formats integers into
 * a fixed statement. The year is named by the currentPeriod subquery rather than by an id, so
 * every statement targets the year marked active when it runs.
 */
#include "participants/SetEduUserQueries.h"

#include <QStringList>

#include "participants/CheckLists.h"

namespace ChoiceSql {

QString currentPeriod()
{
    // Written as a parenthesised subquery, so it can stand wherever a year id would.
    return QStringLiteral("(SELECT `id` FROM `tkz_periods` WHERE `active`=1)");
}

namespace {

// A pupil whose class was never recorded takes part in no known class.
QString classOf(int k)
{
    // For example, 9 gives "9", while 0 or -1 give NULL.
    return k > 0 ? QString::number(k) : QStringLiteral("NULL");
}

}   // namespace

QString lockPupil(int u)
{
    return QStringLiteral("SELECT `id` FROM `tkz_users` WHERE `id`=%1 FOR UPDATE").arg(u);
}

QString deleteEduNotIn(int u, const QList<int>& keep)
{
    // joinKeys turns keep into the list for NOT IN: with keep = {3, 4}, this pupil's rows of other
    // olympiads in this year are deleted.
    return QStringLiteral("DELETE FROM `tkz_userseducation` WHERE `usersID`=%1 and `periodsID`=%2"
                          " and `educationListID` NOT IN (%3)")
        .arg(u)
        .arg(currentPeriod(), joinKeys(keep));
}

QString deleteMentorsNotIn(int u, const QList<int>& keep)
{
    return QStringLiteral("DELETE FROM `tkz_usersmentor` WHERE `usersID`=%1 and `periodsID`=%2"
                          " and `educationListID` NOT IN (%3)")
        .arg(u)
        .arg(currentPeriod(), joinKeys(keep));
}

QString setClassPart(int u, int k)
{
    return QStringLiteral("UPDATE `tkz_userseducation` SET `classPart`=%1 WHERE `usersID`=%2 and `periodsID`=%3")
        .arg(classOf(k))
        .arg(u)
        .arg(currentPeriod());
}

QString insertEdu(int u, const QList<int>& edu, int k)
{
    QStringList rows;
    for (int e : edu)
        rows << QStringLiteral("(%1,%2,%3,%4)").arg(u).arg(e).arg(currentPeriod(), classOf(k));
    return QStringLiteral(
               "INSERT INTO `tkz_userseducation`(`usersID`, `educationListID`, `periodsID`,`classPart`) VALUES ")
        + rows.join(QLatin1Char(','));
}

QString insertMentors(int u, const QList<int>& edu)
{
    // A row without a type that exists would never be listed among the mentors.
    QStringList rows;
    for (int e : edu)
        rows << QStringLiteral("(%1,%2,%3,(SELECT min(`id`) FROM `tkz_usersmentortype`))")
                    .arg(u)
                    .arg(e)
                    .arg(currentPeriod());
    return QStringLiteral(
               "INSERT INTO `tkz_usersmentor`(`usersID`, `educationListID`, `periodsID`, `usersmentortypeID`) VALUES ")
        + rows.join(QLatin1Char(','));
}

QString mentorOlympiads(int u)
{
    // DISTINCT lists each olympiad once, however many mentor rows it has.
    return QStringLiteral(
        "SELECT DISTINCT `educationListID` FROM `tkz_usersmentor` WHERE `usersID`=%1 and `periodsID`=%2")
        .arg(u)
        .arg(currentPeriod());
}

QString deleteEvents(int u)
{
    return QStringLiteral("DELETE FROM `tkz_userseducation_reg` WHERE `periodsID`=%1 and `usersID`=%2")
        .arg(currentPeriod())
        .arg(u);
}

QString insertEvents(int u, const QList<int>& events, int k)
{
    QStringList rows;
    for (int e : events)
        rows << QStringLiteral("(%1,%2,%3,%4)").arg(u).arg(e).arg(currentPeriod(), classOf(k));
    return QStringLiteral(
               "INSERT INTO `tkz_userseducation_reg`(`usersID`, `educationListID`, `periodsID`,`classPart`) VALUES ")
        + rows.join(QLatin1Char(','));
}

}   // namespace ChoiceSql
