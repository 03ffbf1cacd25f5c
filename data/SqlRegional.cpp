// The named queries of one subsystem; see data/SqlCatalog.h for the rules
// every text follows.
#include "data/SqlCatalogParts.h"

// Maps query names to SQL texts that move applications from levelolimpID 2 to 3 and that manage
// tkz_maintainer rows. GETappCreateReg lists active-period level-2 applications whose pupil has no
// level-3 one in the subject. GETappCreateRegIns copies one such row by id as level 3, with status
// 4 and result 0. GETappCreateRegSet then lists the level-3 rows beside the pupil's level-2
// result. Both :eduID1 and :eduID2 carry the subject, one for the outer query and one for the
// subquery. maintainerDEL removes nothing while any application names the person, the same
// condition that maintainerCOUNT reports, and maintainerActive flips isActive between 0 and 1.
const SqlCatalogParts::Part SqlCatalogParts::regional = {
    // Regional-stage applications, accompanying persons, entry details
    {"GETsubject", {
        "SELECT `id`,`nameEdu` as name, `passingScore`",
        "FROM `tkz_educationallist`",
        "WHERE `ElementarySchool`=0 and `isActive`=1 and (`nameEdu` NOT LIKE '%II%')  and (`nameEdu` NOT LIKE '%2%')",
        "order by name"}},
    {"GETappCreateReg", {
        "SELECT B.`id`, A.`surname`, A.`name`, A.`patronymic`, B.`classStudy`, B.`result`,D.`name` as nameSchool",
        "FROM `tkz_users` A, `tkz_application` B,`tkz_schools` D",
        "where A.`id`=B.`userID` and A.`schoolID`=D.`id` and A.`areaID`=:areaID and A.`roleID`=4 and B.educationlListID=:eduID1 and B.`levelolimpID`=2 and B.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and B.`userID` NOT IN (SELECT C.`userID`",
        "                       FROM  `tkz_application` C",
        "                       where  C.educationlListID=:eduID2",
        "                       and C.`levelolimpID`=3",
        "                       and C.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1))",
        "order by A.`surname`, A.`name`, A.`patronymic`"}},
    {"GETappCreateRegSet", {
        "SELECT B.`id`, A.`surname`, A.`name`, A.`patronymic`, D.`name` as nameSchool, B.`classStudy`,B.`classPart`, B.`koordID`, (SELECT E.`Result` FROM `tkz_application` E where E.`userID`=B.`userID` and E.educationlListID=:eduID2 and E.`levelolimpID`=2 and E.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) LIMIT 1) as ResultSchool",
        "FROM `tkz_users` A, `tkz_application` B, `tkz_schools` D",
        "where A.`id`=B.`userID` and A.`areaID`=:areaID and A.`schoolID`=D.`id` and A.`roleID`=4 and B.educationlListID=:eduID1 and B.`levelolimpID`=3 and B.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)",
        "order by A.`surname`, A.`name`, A.`patronymic`"}},
    {"CheckingUser", {
        "SELECT Count(`userID`) as Kol",
        "FROM `tkz_application`",
        "where `levelolimpID`=:levelolimpID and `periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and `userID`=:userID and `educationlListID`=:educationlListID"}},
    {"GETappCreateRegIns", {
        "INSERT INTO `tkz_application` (`userID`,`classStudy`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, `actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, `statusparticipantID`, `result`,`dateReg`,`classPart`)",
        "SELECT S.`userID`, S.`classStudy`,S.`educationlListID`, 3 as levelolimpID, S.`periodID`, S.`areaID`, :koordID, S.`actionareaID`, S.`hotel`, S.`dateIn`, S.`dateOut`, S.`maintainerID`, 4 as statusparticipantID, 0 as result, NOW(),S.`classPart`",
        "FROM `tkz_application` S",
        // One statement that refuses a pupil already on a regional list: two
        // coordinators moving the same pupil at once never make two entries.
        "WHERE S.`id`=:id and S.`levelolimpID`=2 and NOT EXISTS (SELECT 1 FROM `tkz_application` D WHERE D.`userID`=S.`userID` and D.`educationlListID`=S.`educationlListID` and D.`levelolimpID`=3 and D.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1))"}},
    {"GETappCreateRegRemove", {
        "DELETE",
        "FROM `tkz_application`",
        "WHERE `id`=:id"}},
    {"EDUappCopy1", {
        "SELECT `id`,`nameEdu`",
        "FROM `tkz_educationallist`",
        "WHERE `ElementarySchool`=0",
        "order by `nameEdu`"}},
    {"Maintainer", {
        "SELECT `surname`,`name`,`patronymic`,`post`,`educationalOrg`,`eMail`,`phone`, case when `hotel`=1",
        "            then 'Да'",
        "            else 'Нет'        end as hotel, `dateIn`,`dateOut`,`isActive`,`id`,`hotel` as hotel1, case when `isActive`=1",
        "            then 'Да'",
        "            else 'Нет'        end as isActiveCRT",
        "FROM `tkz_maintainer`",
        "WHERE `id`!=146 and `areaID`=:areaID",
        "order by `surname`,`name`,`patronymic`"}},
    {"maintainerINS", {
        "INSERT INTO `tkz_maintainer` (`areaID`, `surname`, `name`, `patronymic`, `hotel`, `dateIn`, `dateOut`, `phone`, `post`, `educationalOrg`, `eMail`)",
        "VALUES (:areaID,:surname,:name,:patronymic,:hotel,:dateIn,:dateOut,:phone, :post,:educationalOrg,:eMail)"}},
    {"maintainerUPD", {
        "UPDATE `tkz_maintainer` SET `surname`=:surname,`name`=:name,`patronymic`=:patronymic,`hotel`=:hotel, `dateIn`=:dateIn,`dateOut`=:dateOut,`phone`=:phone,`post`=:post, `educationalOrg`=:educationalOrg,`eMail`=:eMail",
        "WHERE `id`=:id"}},
    {"maintainerActive", {
        "UPDATE `tkz_maintainer` SET",
        "   `isActive` = CASE",
        "         WHEN `isActive` = 0  THEN 1",
        "         WHEN `isActive` = 1  THEN 0",
        "         ELSE `isActive` = 1        END",
        "WHERE  `id`=:id "}},
    {"maintainerCOUNT", {
        "SELECT count(*) as kol",
        "FROM `tkz_application`",
        "WHERE `maintainerID`=:maintainerID"}},
    {"maintainerDEL", {
        "DELETE",
        "FROM `tkz_maintainer`",
        "WHERE `id`=:id and NOT EXISTS (SELECT 1 FROM `tkz_application` WHERE `maintainerID`=:id)"}},
    {"GETooMO", {
        "SELECT `id`,`name`",
        "FROM `tkz_schools`",
        "WHERE `isActive`=1 and `area_id`=:areaID ",
        "order by`name`"}},
    {"GETcreateAppEdit", {
        "SELECT A.`id`,E.`name` as nameArea, B.`surname`, B.`name` as nameP, B.`patronymic`, A.`actionareaID`, D.`name` as nameAreaAction, A.`hotel`, case when A.`hotel` = 1",
        "            then 'Да'",
        "            else 'Нет'        end as hotelSCR, IFNULL(A.`dateIn`,DATE(NOW())) as dateIn, IFNULL(A.`dateOut`,DATE(NOW())) as dateOut, B.`phone`, concat(C.`surname`,' ',C.`name`,' ',C.`patronymic`) as fioM, C.`id` as maintainerID",
        "FROM `tkz_application` A , `tkz_users` B,`tkz_maintainer` C, `tkz_areas` D, `tkz_areas` E",
        "WHERE A.`userID`=B.`id` and A.`actionareaID`=D.`id` and A.areaID=E.`id` and A.areaID=:areaID and A.`educationlListID`=:eduID and C.`id`=A.`maintainerID` and A.`levelolimpID`=3 and A.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)",
        "order by B.`surname`, B.`name`, B.`patronymic`"}},
    {"UPDappCreate", {
        "UPDATE `tkz_application` SET `actionareaID`=:actionareaID,`hotel`=:hotel,`dateIn`=:dateIn,`dateOut`=:dateOut, `maintainerID`=:maintainerID",
        "WHERE `id`=:id"}},
    {"GETmaintainer", {
        "SELECT A.`id`, concat(B.`name`,', ',A.`surname`,' ',A.`name`,' ',A.`patronymic`,', ',A.`post`) as fio",
        "FROM `tkz_maintainer` A, `tkz_areas` B",
        "WHERE A.`isActive`=1 and B.`id`=A.`areaID` and A.`areaID`=:areaID",
        "order by fio"}},
    {"AREAdeleteWork", {
        "SELECT `id`,`name`",
        "FROM `tkz_areas`",
        "order by `name`"}},
};
