#pragma once

#include <QString>
#include <QStringList>

// The SQL of the data module's named queries (Qauthorization, GETmethod,
// GETlistExpertM, ...), kept in one place under the names the windows use.
//
// Each text is held as lines.  Joined with a line break (or a blank) they give
// the statement; a sortable query keeps its ORDER BY clause alone on the last
// line, which is the line a title click replaces.  Parameters are named
// (":areaID"); windows bind them by name, without regard to letter case.
//
// Statements that a window assembles from its own filters are NOT in the
// catalogue; the window builds them in its scratch query (emptySQL).  Only
// integers (ids, class numbers, the signed-in user and area) may be written
// into such a text; every typed value (thresholds, dates, texts) must be a
// bound parameter.  They are, for reference:
//
//  - menu permissions: SELECT `MenuItem`,`permission` FROM `tkz_permissionuser`
//    where `roleID`=3
//  - published version: SELECT `Version` FROM `tkz_updatearm` where`roleID`=3
//  - the municipal rating (GETcreateRaitngFinal): select list, FROM with or
//    without `tkz_users4add` C (only when a gender or health filter is set),
//    area, "A.`classStudy` in (classes)", olympiad, current period, optional
//    " and C.`gender`=g" / " and C.`ovz`=h", and " order by  A.`result` DESC"
//    on a line of its own.  The catalogue entry is the unfiltered form.
//  - applying thresholds: UPDATE `tkz_application` SET `statusparticipantID`=3
//    (then =6 for `result`>= the winner threshold, then =12 for results within
//    the prize-winner bounds) for the area, olympiad, level 2, current period
//    and "`classStudy`in (classes)".  The thresholds must be bound
//    (:Winner, :prizeWinnerMin, :prizeWinnerMax), never pasted as quoted text.
//  - adding all candidates to the municipal (level 2, status 3) or regional
//    (level 3, status 4) list: INSERT INTO `tkz_application` (columns of
//    GETappCreateFedIns / GETappCreateRegIns) SELECT ... `dateReg` ... FROM
//    `tkz_application` WHERE `id`in (ids), guarded by NOT EXISTS an entry of
//    the same pupil, olympiad, new level and period; removing all:
//    DELETE FROM `tkz_application` WHERE `id`in (ids).
//  - application export: the short form over `tkz_users` A, `tkz_application`
//    O, `tkz_areas` F, `tkz_maintainer` J and the full form over
//    `tkz_application` A, `tkz_users` B, `tkz_users4add` C, `tkz_schools` D,
//    `tkz_statusparticipant` E, `tkz_areas` J, `tkz_educationallist` I,
//    `tkz_usersmentor` F, `tkz_usersmentortype` K, `tkz_maintainer` L,
//    `tkz_areas` M, each with its "SELECT count(*) as RecordCount" variant.
//  - registration: the new account's id (read it with LAST_INSERT_ID() or
//    the driver's last insert id on the same connection, not as
//    select max(`id`) as maxid from `tkz_users`, which may name an account
//    the web site registered meanwhile);
//    INSERT INTO `tkz_users3add`(`placeWork`, `postWork`, `user_id`) VALUES
//    ('Не определено','Не определена',id); INSERT INTO
//    `tkz_userseducation`(`usersID`, `educationListID`) VALUES (u,s),...
//  - additional data: SELECT count(*) as kol FROM `tkz_users4add` WHERE
//    `usersID`=id
//  - olympiad and event choices: INSERT INTO `tkz_userseducation`(`usersID`,
//    `educationListID`, `periodsID`,`classPart`) VALUES (u,e,(current period),k),...;
//    INSERT INTO `tkz_usersmentor`(`usersID`, `educationListID`, `periodsID`)
//    VALUES ...; DELETE FROM `tkz_userseducation_reg` WHERE `periodsID`=
//    (current period) and `usersID`=u; INSERT INTO `tkz_userseducation_reg`(...)
//  - participants report: SELECT over `tkz_application` A,
//    `tkz_educationallist` B, `tkz_users` C, `tkz_areas` D, `tkz_users4add` E,
//    `tkz_statusparticipant` F, `tkz_schools` G, `tkz_usersmentor` I with the
//    ticked olympiads, classes and schools as id lists.
//  - success dynamics: the years on record (SELECT `id`,`name` FROM
//    `tkz_periods` WHERE `id`>=(SELECT min(`periodID`) ...)), the ticked
//    olympiads (`id` in (ids)) and the winners of statuses 5, 6, 7, 10, 11, 12
//    with their "SELECT DISTINCT count(A.`userID`) as recordCount" variant.
//  - registered since a date: SELECT count(*) as kol FROM `tkz_users` WHERE
//    `dateCreate`>=:DateReg and `areaID`=area and `roleID`=4 (the date bound
//    as a date, not pasted in the user's short date format).
//  - school activity toggle: UPDATE `tkz_schools` SET `isActive` = CASE ... END
//    WHERE `id`=id.
//  - pupil counts per class k: SELECT IFNULL(sum(`classk`),0) as class,
//    IFNULL(sum(`ovzk`),0) as ovz FROM `tkz_studentsize`,`tkz_schools`
//    WHERE `schoolID`=`tkz_schools`.`id` and `area_id`=area.
namespace SqlCatalog {

// The lines of the named query's SQL text.  Throws std::invalid_argument for
// a name the catalogue does not hold.
QStringList lines(const QString& name);

// The names of the query's parameters, without the colon, in the order of
// their first occurrence in the text.  Throws like lines().
QStringList params(const QString& name);

// Whether the catalogue holds a query of that name (names are exact).
bool contains(const QString& name);

// Every query name, in catalogue order.
QStringList names();

// The parameter names of any SQL text: ":name" outside quoted literals and
// backquoted identifiers, each name once, in order of first occurrence.
QStringList parameterNames(const QString& sql);

// The one reading of ":name" parameters that the catalogue and every Dataset
// share: the text with each parameter replaced by "?" and the name of each
// "?" in order (a name used twice is listed twice).
struct ParsedSql {
    QString positional;
    QStringList occurrences;
    QList<int> marks;   // where each "?" stands in positional
};
ParsedSql parseParameters(const QString& sql);

}   // namespace SqlCatalog
