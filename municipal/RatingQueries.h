#pragma once
// The statements of the rating window that depend on its filters, as plain
// functions: the window runs them and the tests run the very same texts.
// Only integers (area, olympiad, class numbers, filter codes) are written into
// the text; scores and thresholds are bound parameters.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace RatingQueries {

// What the rating lists: the area, the olympiad, the ticked classes of study
// and the stored gender and health codes (-1: no filter).
struct Filter {
    int areaID = 0;
    int olympiadID = 0;
    QList<int> classes;
    int gender = -1;
    int ovz = -1;
};

// "9,10,11": the classes in the order given, for an IN list.
QString classList(const QList<int>& classes);

// FROM and WHERE of the rating (without the ORDER BY).
QString fromWhere(const Filter& f);
// GETcreateRaitngFinal: the select list and fromWhere() on the first line,
// " order by  A.`result` DESC" alone on the last line (a title click replaces it).
QStringList rating(const Filter& f);

// The threshold pass (run in this order).  The winner statement binds
// :Winner, the prize-winner statement :prizeWinnerMin and :prizeWinnerMax.
QStringList resetStatuses(int areaID, int olympiadID, const QList<int>& classes);
QStringList markWinners(int areaID, int olympiadID, const QList<int>& classes);
QStringList markPrizeWinners(int areaID, int olympiadID, const QList<int>& classes);

// The first mentor of every listed pupil is the first row of that pupil here:
// usersID, namementor, surname, name, patronymic, placeOfwork, postWork of
// the mentors of the pupils the rating lists, by pupil and then mentor id.
QStringList mentorsOfListed(const Filter& f);

// One statement storing `count` scores: "CASE `id` WHEN ? THEN ? ..." followed
// by "WHERE `id` IN (?, ...)".
QString storeScores(int count);
// The values to bind to storeScores(rows.size()), in order, for (id, score)
// rows in the workbook's order: the pairs from the last row up (of two rows of
// one pupil the later counts), then the ids.
QVariantList storeScoresValues(const QList<QPair<QVariant, double>>& rows);

}   // namespace RatingQueries
