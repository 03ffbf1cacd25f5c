// The named queries of one subsystem; see data/SqlCatalog.h for the rules
// every text follows.
#include "data/SqlCatalogParts.h"

// Lists the municipal stage's named statements: rating, thresholds, score import, code table,
// passing scores and list control. Tabs and blanks are kept as the text stands. ORDER BY lines
// stay last, so a title click can replace them. The gender tests match one gender when both
// parameters get one value, and two genders when they differ. params("GETcodeTable") gives eduID1,
// eduID2 and areaID. The three INSERT ... SELECT statements copy a level-1 application to level 2
// with status 3 and result 0. NOT EXISTS makes a repeat insert nothing for a pupil already at
// level 2 in the active period.
const SqlCatalogParts::Part SqlCatalogParts::municipal = {
    // Municipal stage: rating, thresholds, score import, code table, passing scores
    {"EDUwoc", {
        "SELECT `id`,`nameEdu`,`PrefixEncrypt`",
        "FROM `tkz_educationallist`",
        "WHERE `isActive`=1  and `ElementarySchool`=0",
        "order by `nameEdu`"}},
    {"GETgroup", {
        "SELECT `id`, concat('Классы: ',",
        "\tCASE",
        "\t    WHEN `class1` = 0 THEN '' ELSE '1, '",
        "\tEND,",
        "\tCASE",
        "\t    WHEN `class2` = 0 THEN '' ELSE '2, '",
        "\tEND,",
        "\tCASE",
        "\t    WHEN `class3` = 0 THEN '' ELSE '3, '",
        "\tEND,",
        "\tCASE",
        "\t    WHEN `class4` = 0 THEN '' ELSE '4, '",
        "\tEND,",
        "\tCASE",
        "\t    WHEN `class5` = 0 THEN '' ELSE '5, '",
        "\tEND,",
        "\tCASE",
        "\t    WHEN `class6` = 0 THEN '' ELSE '6, '",
        "\tEND,",
        "\tCASE",
        "\t    WHEN `class7` = 0 THEN '' ELSE '7, '",
        "\tEND,",
        "\tCASE",
        "\t    WHEN `class8` = 0 THEN '' ELSE '8, '",
        "\tEND,",
        "\tCASE",
        "\t    WHEN `class9` = 0 THEN '' ELSE '9, '",
        "\tEND,",
        "\tCASE",
        "\t    WHEN `class10` = 0 THEN '' ELSE '10, '",
        "\tEND,",
        "\tCASE",
        "\t    WHEN `class11` = 0 THEN '' ELSE '11, '",
        "\tEND,",
        "       'Гендер: ',",
        "\tCASE",
        "\t    WHEN `gender` = -1 THEN 'Все, '",
        "\t    WHEN `gender` = 1 THEN 'М, '",
        "\t    WHEN `gender` = 0   THEN 'Ж, '",
        "\t    ELSE 'Не опр., '",
        "\tEND,",
        "       'ОВЗ: ',",
        "\tCASE",
        "\t    WHEN `ovz` = -1 THEN 'Все'",
        "\t    WHEN `ovz` = 1 THEN 'Есть'",
        "\t    WHEN `ovz` = 0   THEN 'Нет'",
        "\t    ELSE 'Не опр.'",
        "\tEND",
        "       ) as groupList ",
        "\tFROM `tkz_summingup`",
        "WHERE `isActive`=1 and `EduID`=:eduID"}},
    {"GETgroupInit", {
        "SELECT `class1`, `class2`, `class3`, `class4`, `class5`, `class6`, `class7`, `class8`, `class9`, `class10`, `class11`,`gender`,`ovz` ",
        "FROM `tkz_summingup`",
        "WHERE `id`=:id"}},
    {"GETpermissionR", {
        "SELECT `levelMunicipal`",
        "FROM `tkz_permission`",
        "WHERE `educationlListID`=:eduID"}},
    {"UPDstatus", {
        "UPDATE `tkz_application` SET `statusparticipantID`=:statusID",
        "WHERE `id`=:id"}},
    {"UPDstatusResult", {
        "UPDATE `tkz_application` SET `statusparticipantID`=:statusID,`result`=:result",
        "WHERE `id`=:id"}},
    {"GETstatus", {
        "SELECT `id`,`nameStatus`",
        "FROM `tkz_statusparticipant`",
        "WHERE `id` in (3,6,8,9,12,14)",
        "order by `nameStatus`"}},
    // The rating window assembles its own text from the chosen classes and
    // filters; this is the unfiltered form (every class of the olympiad).
    {"GETcreateRaitngFinal", {
        "SELECT A.`id`, B.`surname`, B.`name` as nameP, B.`patronymic`, A.classStudy, A.`result`,A.`statusparticipantID`,D.`nameStatus`, A.`userID`, E.`fullname`,A.`classPart`",
        "FROM `tkz_application` A,`tkz_users` B, `tkz_statusparticipant` D, `tkz_schools` E",
        "WHERE E.`id`=B.`schoolID` and D.`id`=A.`statusparticipantID` and A.`areaID`=:areaID",
        "and A.`levelolimpID`=2 and B.`roleID`=4 and B.`isActive`=1 and A.`userID`=B.`id`",
        "and A.`educationlListID`=:eduID and A.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)",
        "order by A.`result` DESC"}},
    {"EDUratingFinal", {
        "SELECT `prizeWinnerMin`,`prizeWinnerMax`,`Winner`",
        "FROM `tkz_winnermo`",
        "WHERE `areaID`=:areaID and `eduID`=:eduID"}},
    {"UPDWinner", {
        "UPDATE `tkz_winnermo` SET `prizeWinnerMin`=:prizeWinnerMin,`prizeWinnerMax`=:prizeWinnerMax,`Winner`=:Winner",
        "WHERE `areaID`=:areaID and `eduID`=:eduID"}},
    {"importAUTO", {
        "UPDATE `tkz_application` SET `result`=:result",
        "WHERE `id`=:id"}},
    {"GETmentor", {
        "SELECT B.`namementor`, A.`surname`,A.`name`, A.`patronymic`,A.`placeOfwork`,A.`postWork`",
        "FROM `tkz_usersmentor` A , `tkz_usersmentortype` B",
        "WHERE A.`usersmentortypeID`=B.`id`  and `UsersID`=:userID and A.`educationListID`=:eduID and A.`periodsID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)"}},
    {"GETcodeTable", {
        "SELECT concat((SELECT `PrefixEncrypt` FROM `tkz_educationallist` WHERE `id`=:eduID1),'_',B.`userID`) as CODEuser, B.`classStudy`, C.`surname`, C.`name` as nameP, C.`patronymic`",
        "FROM `tkz_application` B ,`tkz_users` C",
        "WHERE B.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and B.`levelolimpID`=2 and B.`educationlListID`=:eduID2 and C.`id`=B.`userID` and C.`areaID`=:areaID",
        "order by C.`surname`, C.`name`, C.`patronymic`"}},
    {"PassingScore", {
        "SELECT B.prizeWinnerMin, B.prizeWinnerMax, B.Winner, B.id as Bid, A.`nameEDU`",
        "FROM `tkz_educationallist` A, `tkz_winnermo` B",
        "WHERE A.`id`=B.`eduID`  and B.`areaID`=:areaID  and A.`ElementarySchool`=0  and A.`isActive`=1  and B.`classStudy`=:classStudy",
        "Order by A.`nameEdu`"}},
    {"UPDpassingScore", {
        "UPDATE `tkz_winnermo` SET `prizeWinnerMin`=:prizeWinnerMin,`prizeWinnerMax`=:prizeWinnerMax,`Winner`=:Winner",
        "WHERE `id`=:id"}},

    // Municipal-stage list control
    {"GETappCreateFed", {
        "SELECT B.`id`, A.`surname`, A.`name` as NameP, A.`patronymic`, B.`classPart` as classStudy, B.`result`, C.`name`,B.`userID`",
        "FROM `tkz_users` A, `tkz_application` B, `tkz_schools` C, `tkz_users4add` E",
        "where A.`id`=B.`userID` and A.`areaID`=:areaID and A.`roleID`=4 and A.`schoolID`=C.`id` and B.educationlListID=:eduID1 and B.`levelolimpID`=1 and B.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and B.`userID` NOT IN (SELECT D.`userID`",
        "                       FROM  `tkz_application` D",
        "                       where  D.educationlListID=:eduID2",
        "                       and D.`areaID`=:areaID1",
        "                       and D.`levelolimpID`=2",
        "                       and D.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)) and E.`usersID`=A.`id` and (E.`gender`=:gender1 OR E.`gender`=:gender2)",
        "order by A.`surname`, A.`name`, A.`patronymic`"}},
    {"GETappCreateFedSet", {
        "SELECT B.`id`, A.`surname`, A.`name` as nameP, A.`patronymic`, C.`name`,B.`classStudy`,B.`classPart`, B.`koordID`, (SELECT D.`Result` FROM `tkz_application` D where D.`userID`=B.`userID` and D.educationlListID=:eduID2 and D.`levelolimpID`=1 and D.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) LIMIT 1) as ResultSchool",
        "FROM `tkz_users` A, `tkz_application` B, `tkz_schools` C,`tkz_users4add` E",
        "where A.`id`=B.`userID` and A.`areaID`=:areaID and A.`roleID`=4 and A.`schoolID`=C.`id` and B.educationlListID=:eduID1 and B.`levelolimpID`=2 and B.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and E.`usersID`=A.`id` and (E.`gender`=:gender1 OR E.`gender`=:gender2)",
        "order by A.`surname`, A.`name`, A.`patronymic`"}},
    {"GETappCreateFedIns", {
        "INSERT INTO `tkz_application` (`userID`,`classStudy`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, `actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, `statusparticipantID`, `result`,`dateReg`, `classPart`)",
        "SELECT S.`userID`, S.`classStudy`,S.`educationlListID`, 2 as levelolimpID, S.`periodID`, S.`areaID`, :koordID, S.`actionareaID`, S.`hotel`, S.`dateIn`, S.`dateOut`,  S.`maintainerID`, 3 as statusparticipantID, 0 as result, NOW(),S.`classPart`",
        "FROM `tkz_application` S",
        // Refuses, in the same statement, a pupil already on the municipal list.
        "WHERE S.`id`=:id and S.`levelolimpID`=1 and NOT EXISTS (SELECT 1 FROM `tkz_application` D WHERE D.`userID`=S.`userID` and D.`educationlListID`=S.`educationlListID` and D.`levelolimpID`=2 and D.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1))"}},
    {"UPDappCreateFedPass", {
        "UPDATE `tkz_educationallist` SET `passingScore`=:passingScore ",
        "WHERE `id`=:id"}},
    {"INSappCreateFedPass", {
        "INSERT INTO `tkz_application` (`userID`,`classStudy`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, `actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, `statusparticipantID`, `result`,`dateReg`,`classPart`)",
        "SELECT A.`userID`, A.`classStudy`,A.`educationlListID`, 2 as levelolimpID, A.`periodID`, A.`areaID`, :koordID, A.`actionareaID`, A.`hotel`, A.`dateIn`, A.`dateOut`, A.`maintainerID`, 3 as statusparticipantID, 0 as result, NOW(),A.`classPart`",
        "FROM `tkz_application` A, `tkz_users4add` E",
        "WHERE A.levelolimpID=1 and A.`userID`=E.`usersID` and (E.`gender`=:gender1 OR E.`gender`=:gender2) and A.`result`>=(SELECT `passingScore` FROM `tkz_educationallist` WHERE `id`=:eduID2) and A.`educationlListID`=:eduID1 and A.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and A.`areaID`=:areaID and NOT EXISTS (SELECT 1 FROM `tkz_application` D WHERE D.`userID`=A.`userID` and D.`educationlListID`=A.`educationlListID` and D.`levelolimpID`=2 and D.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1))"}},
    {"INSappCreateFedPass1", {
        "INSERT INTO `tkz_application` (`userID`,`classStudy`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, `actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, `statusparticipantID`, `result`,`dateReg`,`classPart`)",
        "SELECT A.`userID`, A.`classStudy`,A.`educationlListID`, 2 as levelolimpID, A.`periodID`, A.`areaID`, :koordID, A.`actionareaID`, A.`hotel`, A.`dateIn`, A.`dateOut`, A.`maintainerID`, 3 as statusparticipantID, 0 as result, NOW(),`classPart`",
        "FROM `tkz_application` A, `tkz_users4add` J",
        "WHERE A.levelolimpID=1 and A.`userID`=J.`usersID` and (J.`gender`=:gender1 OR J.`gender`=:gender2) and A.`result`>=(SELECT `prizeWinnerMin` FROM `tkz_winnermo` E WHERE E.`areaID`=:areaID and E.`eduID`=:eduID2 and E.`classStudy`=A.`classPart`) and A.`educationlListID`=:eduID1 and A.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and A.`areaID`=:areaID1 and NOT EXISTS (SELECT 1 FROM `tkz_application` D WHERE D.`userID`=A.`userID` and D.`educationlListID`=A.`educationlListID` and D.`levelolimpID`=2 and D.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1))"}},
    {"GETwinNermo", {
        "SELECT `id`,`classStudy`,`prizeWinnerMin`,`prizeWinnerMax`,`Winner`",
        "FROM `tkz_winnermo` ",
        "WHERE `areaID`=:areaID and `eduID`=:eduID",
        "order by `classStudy`"}},
    {"UPDwinNermo", {
        "UPDATE `tkz_winnermo` set `prizeWinnerMin`=:prizeWinnerMin",
        "WHERE `id`=:id "}},
    {"SetClassPart", {
        "UPDATE `tkz_application` SET `classPart`=:classPart",
        "WHERE `id`=:id"}},
};
