// The named queries of one subsystem; see data/SqlCatalog.h for the rules
// every text follows.
#include "data/SqlCatalogParts.h"

// Maps query names to SQL texts for an area's tkz_schools rows and for the pupil counts reported
// per school in tkz_studentsize. The admin list replaces a NULL address, phone or email with a
// label, while the four gap lists also treat an empty string as missing. changeActiveSchool flips
// isActive between 0 and 1. In sumStudentSize, IFNULL turns the NULL sums of an area with no
// report rows into 0. SizeUsersClass instead counts active roleID 4 users per classStudy.
// GETschoolNotUser lists a school that has no tkz_studentsize row, or one whose class1 to class11
// add up to 0.
const SqlCatalogParts::Part SqlCatalogParts::schools = {
    // Schools and pupil counts
    {"GETlistSchoolAdmin", {
        "SELECT A.`id`,A.`name`,A.`fullname`, CASE WHEN A.`adress` IS NULL",
        "       THEN 'Не определен'",
        "       ELSE A.`adress` END AS adress, CASE WHEN A.`phone` IS NULL",
        "       THEN 'Не определен'",
        "       ELSE A.`phone` END AS phone, CASE WHEN A.`email` IS NULL",
        "       THEN 'Не определен'",
        "       ELSE A.`email` END AS email, A.`isActive`, case when A.`isActive`=1 then 'Да'",
        "            else 'Нет'        end as isActiveCRT, A.`schoolstatusID`, B.`titleStatus`",
        "FROM `tkz_schools` A, `tkz_schoolstatus` B",
        "WHERE `area_id`=:areaID and A.`schoolstatusID` =B.`id`",
        "order by `name`,`fullname`"}},
    {"INSlistSchoolAdmin", {
        "INSERT INTO `tkz_schools`(`area_id`, `name`, `fullname`, `adress`, `phone`, `email`, `schoolstatusID`, `isActive`)",
        "VALUES (:area_id,:name,:fullname,:adress,:phone,:email,:schoolstatusID,:isActive)"}},
    {"UPDlistSchoolAdmin", {
        "UPDATE `tkz_schools` SET `name`=:name, `fullname`=:fullname, `adress`=:adress, `phone`=:phone, `email`=:email, `schoolstatusID`=:schoolstatusID, `isActive`=:isActive",
        "WHERE `id`=:id"}},
    // The edit dialog shows what is stored, not the list's "Не определен".
    {"GETschoolAdminEdit", {
        "SELECT `name`, `fullname`, `adress`, `phone`, `email`, `schoolstatusID`, `isActive`",
        "FROM `tkz_schools`",
        "WHERE `id`=:id"}},
    {"changeActiveSchool", {
        "UPDATE `tkz_schools`",
        "SET    `isActive` = CASE",
        "WHEN `isActive` = 0  THEN 1",
        "WHEN `isActive` = 1  THEN 0",
        "ELSE `isActive` = 1",
        "END",
        "WHERE  `id`=:id"}},
    // The eleven per-class sums of the area's reported pupil counts, read at once.
    {"sumStudentSize", {
        "SELECT IFNULL(sum(`class1`),0) as class1, IFNULL(sum(`ovz1`),0) as ovz1, IFNULL(sum(`class2`),0) as class2, IFNULL(sum(`ovz2`),0) as ovz2,",
        " IFNULL(sum(`class3`),0) as class3, IFNULL(sum(`ovz3`),0) as ovz3, IFNULL(sum(`class4`),0) as class4, IFNULL(sum(`ovz4`),0) as ovz4,",
        " IFNULL(sum(`class5`),0) as class5, IFNULL(sum(`ovz5`),0) as ovz5, IFNULL(sum(`class6`),0) as class6, IFNULL(sum(`ovz6`),0) as ovz6,",
        " IFNULL(sum(`class7`),0) as class7, IFNULL(sum(`ovz7`),0) as ovz7, IFNULL(sum(`class8`),0) as class8, IFNULL(sum(`ovz8`),0) as ovz8,",
        " IFNULL(sum(`class9`),0) as class9, IFNULL(sum(`ovz9`),0) as ovz9, IFNULL(sum(`class10`),0) as class10, IFNULL(sum(`ovz10`),0) as ovz10,",
        " IFNULL(sum(`class11`),0) as class11, IFNULL(sum(`ovz11`),0) as ovz11",
        "FROM `tkz_studentsize`,`tkz_schools`",
        "WHERE `schoolID`=`tkz_schools`.`id` and `area_id`=:areaID"}},
    {"sizeDetail", {
        "SELECT A.`name`, `class1`, `class2`, `class3`, `class4`, `class5`, `class6`, `class7`, `class8`, `class9`, `class10`, `class11`, `ovz1`, `ovz2`, `ovz3`, `ovz4`, `ovz5`, `ovz6`, `ovz7`, `ovz8`, `ovz9`, `ovz10`, `ovz11`",
        "FROM `tkz_schools` A,`tkz_studentsize` B",
        "WHERE A.`area_id`=:areaID and A.`isActive`=1 and A.`id`=B.`schoolID`",
        "order by A.`name`"}},
    {"SizeUsersClass", {
        "SELECT B.`classStudy`,count(A.`id`) as kol ",
        "FROM `tkz_users` A,`tkz_users4add` B ",
        "WHERE B.`usersID`=A.`id`  and A.`roleID`=4 and A.`isActive`=1 and A.`areaID`=:areaID",
        "group by B.`classStudy`",
        "ORDER BY B.`classStudy`"}},
    // The four lists of schools lacking something leave NULL school ids out of
    // their NOT IN sets: one NULL there would make NOT IN match no school.
    {"GETschoolNotBoss", {
        "SELECT case when B.`name` IS NULL or B.`name` = ''",
        "            then 'Не определено'",
        "            else B.`name`        end as nameSchool, case when B.`adress` IS NULL or B.`adress` = ''",
        "            then 'Не определен'",
        "            else B.`adress`        end as adress, case when B.`phone` IS NULL or B.`phone` = ''",
        "            then 'Не определен'",
        "            else B.`phone`        end as phone, case when B.`email`  IS NULL or B.`email`  = ''",
        "            then 'Не определен'",
        "            else B.`email`        end as email ",
        "FROM `tkz_schools` B",
        "WHERE B.`area_id`=:areaID1 and B.`isActive`=1 and B.`id` NOT IN (SELECT A.`schoolID` FROM `tkz_users` A WHERE A.`areaID`=:areaID2 and A.`roleID`=7 and A.`isActive`=1 and A.`schoolID` IS NOT NULL)",
        "order by nameSchool"}},
    // Its select list differs from the other three by one blank before "end".
    {"GETschoolNotUser", {
        "SELECT DISTINCT case when B.`name` IS NULL or B.`name` = ''",
        "            then 'Не определено'",
        "            else B.`name`        end as nameSchool, case when B.`adress` IS NULL or B.`adress` = ''",
        "            then 'Не определен'",
        "            else B.`adress`        end as adress, case when B.`phone` IS NULL or B.`phone` = ''",
        "            then 'Не определен'",
        "            else B.`phone`        end as phone, case when B.`email`  IS NULL or B.`email`  = ''",
        "            then 'Не определен'",
        "            else B.`email`         end as email ",
        "FROM `tkz_schools` B",
        "WHERE (B.`area_id`=:areaID1 and B.`isActive`=1) and (B.`id` NOT IN (SELECT `schoolID` FROM `tkz_studentsize` WHERE `schoolID` IS NOT NULL) OR",
        "   B.`id` IN (SELECT `schoolID` FROM `tkz_studentsize` where (`class1`+`class2`+`class3`+`class4`+`class5`+`class6`+`class7`+`class8`+`class9`+`class10`+`class11`)=0))",
        "order by nameSchool"}},
    {"GETschoolNotSubject", {
        "SELECT DISTINCT case when B.`name` IS NULL or B.`name` = ''",
        "            then 'Не определено'",
        "            else B.`name`        end as nameSchool, case when B.`adress` IS NULL or B.`adress` = ''",
        "            then 'Не определен'",
        "            else B.`adress`        end as adress, case when B.`phone` IS NULL or B.`phone` = ''",
        "            then 'Не определен'",
        "            else B.`phone`        end as phone, case when B.`email`  IS NULL or B.`email`  = ''",
        "            then 'Не определен'",
        "            else B.`email`        end as email ",
        "FROM `tkz_schools` B",
        "WHERE (B.`area_id`=:areaID and B.`isActive`=1) and B.`id`NOT IN (SELECT `schoolID` FROM `tkz_userseducation` A,`tkz_users` B WHERE A.`periodsID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and B.`id`=A.`usersID` and `roleID`=4 and B.`schoolID` IS NOT NULL)",
        "order by nameSchool"}},
    {"GETschoolNotPart", {
        "SELECT DISTINCT case when B.`name` IS NULL or B.`name` = ''",
        "            then 'Не определено'",
        "            else B.`name`        end as nameSchool, case when B.`adress` IS NULL or B.`adress` = ''",
        "            then 'Не определен'",
        "            else B.`adress`        end as adress, case when B.`phone` IS NULL or B.`phone` = ''",
        "            then 'Не определен'",
        "            else B.`phone`        end as phone, case when B.`email`  IS NULL or B.`email`  = ''",
        "            then 'Не определен'",
        "            else B.`email`        end as email ",
        "FROM `tkz_schools` B",
        "WHERE B.`area_id`=:areaID and B.`isActive`=1 and (B.`id` NOT IN (SELECT DISTINCT B.`schoolID` FROM `tkz_application` A,`tkz_users` B WHERE B.`id`=A.`userID` and A.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and B.`schoolID` IS NOT NULL))",
        "order by nameSchool"}},
};
