#include "data/SqlCatalog.h"

#include <QHash>

#include <stdexcept>
#include <vector>

namespace {

struct Query {
    const char* name;
    std::vector<const char*> lines;
};

// The texts are kept exactly as the shared database's other clients know
// them, blanks and tabs included: several lists depend on their exact
// ordering clauses, and a title click replaces the last line.
const std::vector<Query>& table()
{
    static const std::vector<Query> queries = {

    // ------------------------------------------------------------------------
    // Sign-in, the own account, materials and the published version
    {"Qauthorization", {
        "SELECT count(`id`) as countUser, `id`,`password`, `surname`, `name`, `patronymic`, `areaID`",
        "FROM `tkz_users`",
        "WHERE `email` = :login and `roleID`=3 and `isActive`>0",
        "group by `id`,`password`,`surname`,`name`,`patronymic`,`areaID`"}},
    {"LastEnter", {
        "UPDATE `tkz_users` SET `dateLastEnter`=:LastEnter",
        "WHERE `id`=:UserID"}},
    {"isViewAnn", {
        "SELECT `isActive`",
        "FROM `tkz_advertisement1`",
        "WHERE `roleID`=3"}},
    {"GETadv", {
        "SELECT `BodyAdv`, `ColorCanvas`",
        "FROM `tkz_advertisement1`",
        "WHERE `roleID`=3"}},
    {"GeneralData", {
        "SELECT `surname`,`name`,`patronymic`,`phone`,`email`",
        "FROM `tkz_users`",
        "WHERE `id`=:userID"}},
    {"GeneralDataUPD", {
        "UPDATE `tkz_users` SET `surname`=:surname,`name`=:name,`patronymic`=:patronymic,`phone`=:phone",
        "WHERE `id`=:id"}},
    {"addDataGET", {
        "SELECT `placeWork`, `postWork`",
        "FROM `tkz_users3add`",
        "WHERE `user_id`=:userID"}},
    {"addDataUPD", {
        "UPDATE `tkz_users3add` SET `placeWork`=:placeWork,`postWork`=:postWork",
        "WHERE `user_id`=:userID"}},
    {"newPassword", {
        "UPDATE `tkz_users` SET `password`=:NEWpassword",
        "WHERE `id`=:id"}},
    {"ForgotPassword", {
        "SELECT count(id) as em, `password`,`id`",
        "FROM `tkz_users` ",
        "WHERE `email` =:LOGINS"}},
    {"GETmethod", {
        "SELECT C.`name`,B.`nameEdu`,A.`comment`,A.`bodyFile` ",
        "FROM `tkz_methodology` A , `tkz_educationallist` B, `tkz_periods` C",
        "WHERE A.`educationlListID`=B.`id` and A.`periodID`=C.`id`",
        "ORDER BY C.`name`,B.`nameEdu`"}},
    {"GETnameArea", {
        "SELECT `name`",
        "FROM `tkz_areas`",
        "WHERE `id`=:areaID"}},

    // ------------------------------------------------------------------------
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

    // ------------------------------------------------------------------------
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
        "SELECT `userID`, `classStudy`,`educationlListID`, 2 as levelolimpID, `periodID`, `areaID`, :koordID, `actionareaID`, `hotel`, `dateIn`, `dateOut`,  `maintainerID`, 3 as statusparticipantID, 0 as result, NOW(),`classPart`",
        "FROM `tkz_application`",
        "WHERE `id`=:id and `levelolimpID`=1"}},
    {"UPDappCreateFedPass", {
        "UPDATE `tkz_educationallist` SET `passingScore`=:passingScore ",
        "WHERE `id`=:id"}},
    {"INSappCreateFedPass", {
        "INSERT INTO `tkz_application` (`userID`,`classStudy`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, `actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, `statusparticipantID`, `result`,`dateReg`,`classPart`)",
        "SELECT A.`userID`, A.`classStudy`,A.`educationlListID`, 2 as levelolimpID, A.`periodID`, A.`areaID`, :koordID, A.`actionareaID`, A.`hotel`, A.`dateIn`, A.`dateOut`, A.`maintainerID`, 3 as statusparticipantID, 0 as result, NOW(),A.`classPart`",
        "FROM `tkz_application` A, `tkz_users4add` E",
        "WHERE A.levelolimpID=1 and A.`userID`=E.`usersID` and (E.`gender`=:gender1 OR E.`gender`=:gender2) and A.`result`>=(SELECT `passingScore` FROM `tkz_educationallist` WHERE `id`=:eduID2) and A.`educationlListID`=:eduID1 and A.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and A.`areaID`=:areaID"}},
    {"INSappCreateFedPass1", {
        "INSERT INTO `tkz_application` (`userID`,`classStudy`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, `actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, `statusparticipantID`, `result`,`dateReg`,`classPart`)",
        "SELECT A.`userID`, A.`classStudy`,A.`educationlListID`, 2 as levelolimpID, A.`periodID`, A.`areaID`, :koordID, A.`actionareaID`, A.`hotel`, A.`dateIn`, A.`dateOut`, A.`maintainerID`, 3 as statusparticipantID, 0 as result, NOW(),`classPart`",
        "FROM `tkz_application` A, `tkz_users4add` J",
        "WHERE A.levelolimpID=1 and A.`userID`=J.`usersID` and (J.`gender`=:gender1 OR J.`gender`=:gender2) and A.`result`>=(SELECT `prizeWinnerMin` FROM `tkz_winnermo` E WHERE E.`areaID`=:areaID and E.`eduID`=:eduID2 and E.`classStudy`=A.`classPart`) and A.`educationlListID`=:eduID1 and A.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and A.`areaID`=:areaID1"}},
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

    // ------------------------------------------------------------------------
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
        "SELECT `userID`, `classStudy`,`educationlListID`, 3 as levelolimpID, `periodID`, `areaID`, :koordID, `actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, 4 as statusparticipantID, 0 as result, NOW(),`classPart`",
        "FROM `tkz_application`",
        "WHERE `id`=:id and `levelolimpID`=2"}},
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
        "WHERE `id`=:id"}},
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

    // ------------------------------------------------------------------------
    // Participants' works
    {"GETnameFileWork", {
        "select concat((SELECT `PrefixEncrypt` FROM `tkz_educationallist` WHERE `id`=:EduID),'_',:EduID1,'_',(SELECT `id` FROM `tkz_periods` WHERE `active`=1),'_', :UserID, '.pdf') as namefile"}},
    {"GETnameFileCheckWork", {
        "select concat((SELECT `PrefixEncrypt` FROM `tkz_educationallist` WHERE `id`=:EduID), '_', :EduID1,'_', (SELECT `id` FROM `tkz_periods` WHERE `active`=1),'_', :UserID, '.pdf') as namefile"}},
    {"EDUUploadWork", {
        "SELECT `id`,`nameEdu`",
        "FROM `tkz_educationallist`",
        "WHERE `isActive`=1  and `ElementarySchool`=0",
        "order by `nameEdu`"}},
    {"GETuploadWorkA", {
        "SELECT A.`userID` , B.`surname`, B.`name` as nameP, B.`patronymic`, (SELECT count(`id`) FROM `tkz_untestedwork` WHERE `user_id`=B.`id` and `period_id`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and `educationallistID`=:educationlListID1) as counterFile, C.`name`, A.`areaID`",
        "FROM `tkz_application` A , `tkz_users` B ,`tkz_areas` C",
        "WHERE A.`userID`=B.`id` and A.`levelolimpID`=3 and A.`educationlListID`=:educationlListID and A.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and A.`areaID`=:areaID and C.`id`=A.`areaID`",
        "order by B.`surname`, B.`name`, B.`patronymic`"}},
    {"CheckPermissionWork", {
        "SELECT `permission`",
        "FROM `tkz_educationallist`",
        "WHERE `id`=:eduID"}},
    {"INSuntestedWork", {
        "INSERT INTO `tkz_untestedwork`(`areas_id`, `user_id`, `period_id`, `educationallistID`, `extFile`, `bodyFile`)",
        "VALUES (:areaID,:userID,(SELECT `id` FROM `tkz_periods` WHERE `active`=1),:eduID,'pdf',:newNameFile)"}},
    {"EDUworkLoadOriginal", {
        "SELECT `id`,`nameEdu`",
        "FROM `tkz_educationallist`",
        "WHERE `isActive`=1  and `ElementarySchool`=0",
        "order by `nameEdu`"}},
    {"GETloadWork", {
        "select C.`name`, A.`surname`, A.`name` as nameP, A.`patronymic`, B.`bodyFile`,A.`id`",
        "from  `tkz_users` A, `tkz_untestedwork` B,`tkz_areas` C",
        "WHERE B.`period_id`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and B.`educationallistID`=:eduID and C.`id`=B.`areas_id` and C.`id`=:areaID and A.id=B.`user_id`",
        "order by A.`surname`, A.`name`, A.`patronymic`"}},
    {"GETuploadCheckWorkA", {
        "SELECT A.`id`, C.`name`,A.`user_id`, B.`surname`, B.`name` as nameP, `patronymic`, A.`bodyFile`",
        "FROM `tkz_testedwork` A,`tkz_users` B, `tkz_areas` C",
        "WHERE A.`areas_id`=:areaID and A.`educationList_id`=:educationlListID and A.`period_id`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and A.`user_id`=B.`id` and A.`areas_id`=C.`id`",
        "order by B.`surname`, B.`name`, `patronymic`"}},
    {"GETareaID", {
        "SELECT `areas_id`",
        "FROM `tkz_untestedwork`",
        "WHERE `user_id`=:userID and `period_id`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and `educationallistID`=:eduID"}},
    {"INScheckWork", {
        "INSERT INTO `tkz_testedwork`(`areas_id`, `user_id`, `period_id`, `educationList_id`, `extFile`, `bodyFile`) ",
        "VALUES (:areaID,:userID,  (SELECT `id` FROM `tkz_periods` WHERE `active`=1),  :eduID,'pdf',:newNameFile)"}},
    {"deleteCheckWorkRun", {
        "DELETE",
        "FROM `tkz_testedwork`",
        "WHERE `id`=:id"}},
    {"GETwoc", {
        "SELECT A.`bodyFile`, B.surname, B.name as nameP, B.patronymic,  C.`name` as NameArea",
        "FROM `tkz_untestedwork` A, `tkz_users` B, `tkz_areas` C",
        "WHERE A.`educationallistID`=:eduID and C.`id`=:areaID and A.`period_id`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and B.`id`=A.user_id and B.`areaID`=C.`id`"}},
    {"GETwcc", {
        "SELECT `bodyFile`, A.`user_id` ,  B.`name`",
        "FROM `tkz_testedwork` A, `tkz_areas` B ",
        "WHERE `period_id`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and `educationList_id`=:eduID and A.`areas_id`=B.`id` and B.`id`=:areaID"}},

    // ------------------------------------------------------------------------
    // Experts and school coordinators; deleting users, changing roles
    {"ExistsMail", {
        "SELECT count(id) as em",
        "FROM tkz_users",
        "WHERE email=:login"}},
    {"GETlevelExpert", {
        "SELECT `id`,`name`",
        "FROM `tkz_roles`",
        "WHERE `id` in (10,11)"}},
    {"viewSubjects", {
        "SELECT `id`,`name`",
        "FROM `tkz_subjects`",
        "order by `name`"}},
    {"INScoord", {
        "INSERT INTO `tkz_users`(`roleID`, `surname`, `name`, `patronymic`, `phone`, `email`, `password`, `areaID`, `schoolID`, `dateCreate`, `dateLastEnter`, `isActive`)",
        "VALUES (:roleID, :surname, :name, :patronymic, :phone, :email, :passwordC, :areaID, :schoolID, :dateCreate, :dateLastEnter, :isActive)"}},
    {"GETlistExpertM", {
        "SELECT A.`id`, D.`name` as subject,B.`name` as nameSchool, A.`surname`, A.`name` as nameP, A.`patronymic`, A.`phone`, A.`email`, A.`isActive`, case when A.`isActive`=1 then 'Да'",
        "            else 'Нет'        end as isActiveCRT ",
        "FROM `tkz_users` A, `tkz_schools` B, `tkz_userseducation` C, `tkz_subjects` D ",
        "WHERE A.`roleID`=10  and D.`id`=C.`educationListID`  and C.`usersID`=A.`id`  and A.`areaID`=:areaID  and A.`schoolID`=B.`id` ",
        "order by A.`surname`, A.`name`, A.`patronymic`"}},
    {"GETlistExpertS", {
        "SELECT A.`id`, D.`name` as subject,B.`name` as nameSchool, A.`surname`, A.`name`, A.`patronymic`, A.`phone`, A.`email`, A.`isActive`, case when A.`isActive`=1 then 'Да'",
        "            else 'Нет'        end as isActiveCRT ",
        "FROM `tkz_users` A, `tkz_schools` B, `tkz_userseducation` C, `tkz_subjects` D ",
        "WHERE A.`roleID`=11  and D.`id`=C.`educationListID`  and C.`usersID`=A.`id`  and A.`areaID`=:areaID  and A.`schoolID`=B.`id` ",
        "order by A.`surname`, A.`name`, A.`patronymic`"}},
    {"GETlistSchool", {
        "SELECT A.`surname`,A.`name`,A.`patronymic`,A.`phone`,A.`email`,A.`dateCreate`,A.`dateLastEnter`,A.`isActive`,A.`id`, B.`name` as nameSchool, case when A.`isActive`=1 then 'Да'",
        "            else 'Нет'        end as isActiveCRT",
        "FROM `tkz_users` A, `tkz_schools` B",
        "WHERE A.`schoolID`=B.`id` and A.`roleID`=7 and A.`areaID`=:areaID",
        "order by A.`surname`,A.`name`,A.`patronymic`"}},
    {"changeActiveUser", {
        "UPDATE `tkz_users` SET",
        "   `isActive` = CASE",
        "         WHEN `isActive` = 0  THEN 1",
        "         WHEN `isActive` = 1  THEN 0",
        "         ELSE `isActive` = 1         END",
        "WHERE  `id`=:id"}},
    {"SETpasswordMK", {
        "UPDATE `tkz_users` SET `password`=:newPassword ",
        "WHERE `id`=:id"}},
    {"GETDeleteUser", {
        "SELECT A.`id`,A.`surname`,A.`name` as nameP,A.`patronymic`, B.`name` as nameA ,A.`phone`,A.`email`, C.`name` as nameRole, C.`id` as RoleID",
        "FROM `tkz_users` A, `tkz_areas` B, `tkz_roles` C",
        "WHERE A.`roleID`= C.`id` and B.`id`=:areaID and B.`id`=A.`areaID` and UPPER(A.`surname`) LIKE UPPER(:searchSTR)",
        "order by A.`surname`"}},
    {"GETcountDeleteUser", {
        "SELECT count(*) as countRec",
        "FROM `tkz_users` A, `tkz_areas` B, `tkz_roles` C",
        "WHERE A.`roleID`= C.`id` and B.`id`=:areaID  and B.`id`=A.`areaID`  and UPPER(A.`surname`) LIKE UPPER(:searchSTR)"}},
    {"DeleteUser", {
        "CALL tkz_deleteUser(:roleID,:idRecord)"}},
    {"GETchangeRole", {
        "SELECT A.`id`,A.`surname`,A.`name` as nameP,A.`patronymic`,B.`name` as nameA ,A.`phone`,A.`email`, A.`roleID`,C.`name` as roleCRT",
        "FROM `tkz_users` A, `tkz_areas` B, `tkz_roles` C",
        "WHERE A.`roleID` != 54279 and B.`id`=:areaID and A.`roleID`=C.`id` and B.`id`=A.`areaID` and UPPER(A.`surname`) LIKE UPPER(:searchSTR)",
        "order by A.`surname`"}},
    {"GETcountChangeRole", {
        "SELECT count(*) as countRec",
        "FROM `tkz_users` A, `tkz_areas` B, `tkz_roles` C",
        "WHERE A.`roleID` != 54279 and B.`id`=:areaID and A.`roleID`=C.`id` and B.`id`=A.`areaID` and UPPER(A.`surname`) LIKE UPPER(:searchSTR)"}},
    {"GETrole", {
        "SELECT `id`,`name`",
        "FROM `tkz_roles` ",
        "WHERE `isActive`=1 AND id not in (2,5,6,8,9,54279) and id<>:SETroleID",
        "order by `name`"}},
    {"SETchangeRole", {
        "CALL changeRole(:roleID,:idRec)"}},

    // ------------------------------------------------------------------------
    // Participants
    {"INSuser4", {
        "INSERT INTO `tkz_users`(`roleID`, `surname`, `name`, `patronymic`, `phone`, `email`, `password`, `areaID`, `schoolID`, `dateCreate`, `dateLastEnter`, `isActive`)",
        "VALUES (4,:surname,:name,:patronymic,:phone,:email,:passwordHash, :areaID,:schoolID,NOW(),NOW(),1)"}},
    // Runs right after INSuser4 on the same connection.  The participant row
    // goes to the account that INSuser4 made, not to the newest account of the
    // table, which may be one the web site registered in between.
    {"INSuser4add", {
        "INSERT INTO `tkz_users4add`(`classStudy`, `birthday`, `usersID`)",
        "VALUES (:classStudy,:birthday,LAST_INSERT_ID())"}},
    {"searchUser4", {
        "SELECT A.`id`,A.`surname`,A.`name` as nameP,A.`patronymic`,D.`classStudy`",
        "FROM `tkz_users` A, tkz_users4add D",
        "WHERE A.`roleID`=4 and A.`isActive`=1 and A.`areaID`=:areaID and A.`id`=D.`usersID` and UPPER(A.`surname`) LIKE concat('%',UPPER(:searchString),'%')",
        "order by A.`surname`"}},
    {"GeneralDataApp", {
        "SELECT `id`, `citizenship`, `gender`, `classStudy`, `birthday`, `snils`, `INN`, `ovz`",
        "FROM `tkz_users4add` ",
        "WHERE `usersID`=:usersID"}},
    {"UPDGeneralDataApp", {
        "UPDATE `tkz_users4add` SET `citizenship`=:citizenship,`gender`=:gender,`classStudy`=:classStudy, `birthday`=:birthday,`snils`=:snils,`INN`=:INN, `ovz`=:ovz",
        "WHERE `id`=:id"}},
    {"QinsertUser4add", {
        "INSERT INTO tkz_users4add (birthday, usersID )",
        "VALUES (NOW(),:IDuser)"}},
    {"GETperiod", {
        "SELECT `id`,`name`,`active`",
        "FROM `tkz_periods`"}},
    {"eduID", {
        "SELECT `id`,`nameEdu` ",
        "FROM `tkz_educationallist`",
        "WHERE `ElementarySchool`=0 and `isActive`=1 and (`nameEdu` NOT LIKE '%II%')  and (`nameEdu` NOT LIKE '%2%')",
        "order by `nameEdu`"}},
    {"ParticipantNoApp", {
        "SELECT B.`classStudy`, A.`surname`, A.`name` as nameP, A.`patronymic`, C.`name` as nameSchool",
        "FROM `tkz_users` A,`tkz_users4add` B ,`tkz_schools` C",
        "WHERE A.`roleID`=4 and A.`areaID`=:areaID and A.`id` NOT in (select `usersID` from `tkz_userseducation` where `periodsID`=:periodID) and A.`isActive`=1 and B.`usersID`=A.`id` and A.`schoolID`= C.`id`",
        "order by A.`schoolID`,B.`classStudy`,A.`surname`, A.`name`, A.`patronymic`"}},
    {"countParticipantNoApp", {
        "SELECT count(*) as kol",
        "FROM `tkz_users` A,`tkz_users4add` B ,`tkz_schools` C",
        "WHERE A.`roleID`=4  and A.`areaID`=:areaID and A.`id` NOT in (select `usersID` from `tkz_userseducation` where `periodsID`=:periodID) and A.`isActive`=1 and B.`usersID`=A.`id` and A.`schoolID`= C.`id`"}},
    {"ParticipantApp", {
        "SELECT tkz_users4add.classStudy, tkz_users.surname, tkz_users.name as nameP, tkz_users.patronymic, tkz_schools.name AS nameSchool, tkz_educationallist.nameEdu",
        "FROM",
        "           tkz_users",
        "INNER JOIN",
        "                         tkz_users4add ON tkz_users.id = tkz_users4add.usersID",
        "INNER JOIN",
        "                         tkz_schools ON tkz_users.schoolID = tkz_schools.id",
        "INNER JOIN",
        "                         tkz_userseducation ON tkz_users.id = tkz_userseducation.usersID",
        "INNER JOIN",
        "                         tkz_educationallist ON tkz_userseducation.educationListID = tkz_educationallist.id",
        "WHERE tkz_users.isActive=1 and  tkz_users.roleID=4 and tkz_users.areaID=:areaID and tkz_userseducation.periodsID=:periodID",
        "order by tkz_users.schoolID,tkz_users4add.classStudy,tkz_users.surname, tkz_users.name, tkz_users.patronymic"}},
    {"countParticipantApp", {
        "SELECT count(*) as kol",
        "FROM",
        "           tkz_users",
        "INNER JOIN",
        "                         tkz_users4add ON tkz_users.id = tkz_users4add.usersID",
        "INNER JOIN",
        "                         tkz_schools ON tkz_users.schoolID = tkz_schools.id",
        "INNER JOIN",
        "                         tkz_userseducation ON tkz_users.id = tkz_userseducation.usersID",
        "INNER JOIN",
        "                         tkz_educationallist ON tkz_userseducation.educationListID = tkz_educationallist.id",
        "WHERE tkz_users.isActive=1 and  tkz_users.roleID=4 and tkz_users.areaID=:areaID and tkz_userseducation.periodsID=:periodID"}},
    {"ParticipantSchool", {
        "SELECT A.`classStudy`,B.`surname`, B.`name` as nameP, B.`patronymic`, C.`nameStatus`, D.`name` as nameSchool, A.`result`",
        "FROM `tkz_application` A, `tkz_users` B, `tkz_statusparticipant` C, `tkz_schools` D",
        "WHERE A.`levelolimpID`=1 and D.`id`=B.`schoolID` and C.`id`=A.`statusparticipantID` and B.`id`=A.`userID` and  A.`periodID`=:periodID and A.`areaID`=:areaID and `educationlListID`=:eduID",
        "order by B.`schoolID`,A.`classStudy`,C.`id`, B.`surname`, nameP, B.`patronymic`"}},
    {"countParticipantSchool", {
        "SELECT count(*) as kol",
        "FROM `tkz_application` A, `tkz_users` B, `tkz_statusparticipant` C, `tkz_schools` D",
        "WHERE A.`levelolimpID`=1 and D.`id`=B.`schoolID` and C.`id`=A.`statusparticipantID` and B.`id`=A.`userID` and  A.`periodID`=:periodID and A.`areaID`=:areaID and `educationlListID`=:eduID"}},
    {"searchUser4SetEduu", {
        "SELECT A.`id`,A.`surname`,A.`name` as nameP,A.`patronymic`, D.`classStudy`",
        "FROM `tkz_users` A,  `tkz_users4add` D",
        "WHERE A.`id`=D.`usersID` and A.roleID=4 and A.isActive=1 and A.`areaID`=:areaID and UPPER(A.`surname`) LIKE concat('%',UPPER(:searchString),'%')",
        "order by A.`surname`"}},
    {"EDUsetUser", {
        "SELECT `id`,`nameEdu`",
        "FROM `tkz_educationallist`",
        "WHERE `ElementarySchool`=0 and `isActive`=1 and (`nameEdu` NOT LIKE '%II%') and (`nameEdu` NOT LIKE '%2%')"}},
    {"GETeduUser", {
        "SELECT `educationListID` ",
        "FROM `tkz_userseducation` ",
        "WHERE `usersID`=:userID  and `periodsID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)"}},
    {"DELeduUser", {
        "DELETE",
        "FROM `tkz_userseducation` ",
        "WHERE `usersID`=:userID  and `periodsID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)"}},
    {"DELmentor", {
        "DELETE",
        "FROM `tkz_usersmentor` ",
        "WHERE `usersID`=:userID  and `periodsID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)"}},
    {"viewSubjectsReg", {
        "SELECT A.`id`,concat(B.`name`,' у/г. ',A.`nameEdu`) as nameEdu",
        "FROM `tkz_educationallist_reg` A,`tkz_periods` B",
        "WHERE A.`isActive`=1 and A.`idPeriod`=B.`id`",
        "order by A.`idPeriod`,A.`nameEdu`"}},
    {"GETeduUserReg", {
        "SELECT `educationListID`",
        "FROM `tkz_userseducation_reg`",
        "WHERE `periodsID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and `usersID`=:userID"}},
    {"searchUser4mentors", {
        "SELECT A.`id`,A.`surname`,A.`name` as nameP,A.`patronymic`, D.classStudy",
        "FROM `tkz_users` A,  tkz_users4add D",
        "WHERE A.roleID=4 and A.isActive=1 and A.`areaID`=:areaID and A.`id`=D.usersID and UPPER(A.`surname`) LIKE concat('%',UPPER(:searchString),'%')",
        "order by A.`surname`"}},
    {"GETmentors", {
        "SELECT A.`id`,B.nameEdu,C.namementor  , A.`surname`, A.`name`, A.`patronymic`, A.`placeOfwork`, A.`postWork`,A.`usersmentortypeID`,`phone`,`email`",
        "FROM `tkz_usersmentor` A, `tkz_educationallist` B, `tkz_usersmentortype` C",
        "WHERE C.`id`=A.`usersmentortypeID` and A.`educationListID`=B.`id` and A.`UsersID`=:UsersID and A.`periodsID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)",
        "order by B.nameEdu"}},
    {"mentorType", {
        "SELECT `id`,`namementor`",
        "FROM `tkz_usersmentortype`"}},
    {"UPDmentor", {
        "UPDATE `tkz_usersmentor` SET `usersmentortypeID`=:usersmentortypeID,`surname`=:surname,`name`=:name,`patronymic`=:patronymic, `placeOfwork`=:placeOfwork,`postWork`=:postWork,`phone`=:phone,`email`=:email",
        "WHERE `id`=:id"}},
    {"schoolMO", {
        "SELECT `fullname`",
        "FROM `tkz_schools`",
        "WHERE `area_id`=:areaID",
        "order by `fullname`"}},
    {"searchGenData", {
        "SELECT A.`id`,B.`name`,A.`surname`,A.`name` as nameP,A.`patronymic`,A.`email`,A.`phone`,A.`schoolID`,D.`classStudy`",
        "FROM `tkz_users` A, `tkz_schools` B, tkz_users4add D",
        "WHERE A.`roleID`=4 and A.`isActive`=1 and A.`id`=D.`usersID` and A.`areaID`=:areaID and B.`id`=A.`schoolID` and UPPER(A.`surname`) LIKE concat('%',UPPER(:searchString),'%')",
        "order by B.`name`,A.`surname` "}},
    {"GeneralDataPartUPD", {
        "UPDATE `tkz_users` SET `surname`=:surname,`name`=:name,`patronymic`=:patronymic,`phone`=:phone, `schoolID`=:schoolID",
        "WHERE `id`=:id"}},
    {"UPDclassStudy", {
        "UPDATE `tkz_users4add` SET `classStudy`=:classStudy",
        "WHERE `usersID`=:usersID"}},
    {"UPDclassAppPart", {
        "UPDATE `tkz_application`  SET `classStudy`=:classStudy,`classPart`=:classPart ",
        "WHERE `userID`=:userID and `periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)"}},
    {"UPDclassAppPartReg", {
        "UPDATE `tkz_application_reg`  SET `classStudy`=:classStudy,`classPart`=:classPart ",
        "WHERE `userID`=:userID and `periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)"}},
    {"UPDclassSubjPartReg", {
        "UPDATE `tkz_userseducation_reg`  SET `classPart`=:classPart ",
        "WHERE `usersID`=:userID and `periodsID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)"}},
    {"UPDclassSubjPart", {
        "UPDATE `tkz_userseducation`  SET `classPart`=:classPart ",
        "WHERE `usersID`=:userID and `periodsID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)"}},
    {"GETlevel", {
        "SELECT `id`,`nameLevel`",
        "FROM `tkz_levelolimp`"}},
    {"EDUdiplom", {
        "SELECT `id`,`nameEdu`, `ElementarySchool`",
        "FROM `tkz_educationallist`",
        "WHERE  `isActive`=1 and (`nameEdu` NOT LIKE '%II%')  and (`nameEdu` NOT LIKE '%2%')",
        "order by `nameEdu`"}},
    {"GETdynamic", {
        "SELECT `statusparticipantID`",
        "FROM `tkz_application`",
        "WHERE `educationlListID`=:eduID and `userID`=:userID and `levelolimpID`=:levelID and `periodID`=:periodID"}},
    {"GETvictoryOld", {
        "SELECT B.`id`, A.`surname`, A.`name` as NameP, A.`patronymic`, B.`classPart` as classStudy, B.`result`, C.`name`,B.`userID`",
        "FROM `tkz_users` A, `tkz_application` B, `tkz_schools` C ",
        "where A.`id`=B.`userID` and A.`areaID`=:areaID1 and A.`roleID`=4 and A.`schoolID`=C.`id` and B.statusparticipantID=6 and B.educationlListID=:eduID1 and B.`levelolimpID`=2 and B.`periodID`in ((SELECT `id` FROM `tkz_periods` WHERE `active`=1)-:period1, (SELECT `id` FROM `tkz_periods` WHERE `active`=1)-:period2) and B.`userID` NOT IN (SELECT D.`userID`",
        "                       FROM  `tkz_application` D",
        "                       where  D.educationlListID=:eduID2",
        "                       and D.`areaID`=:areaID2",
        "                       and D.`levelolimpID`=2",
        "                       and D.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1))",
        "order by A.`surname`, A.`name`, A.`patronymic`"}},
    {"GETappCreateFedInsVictory", {
        "INSERT INTO `tkz_application` (`userID`,`classStudy`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, `actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, `statusparticipantID`, `result`,`dateReg`, `classPart`)",
        "SELECT `userID`, `classStudy`,`educationlListID`, 2 as levelolimpID, ((SELECT `id` FROM `tkz_periods` WHERE `active`=1)) as periodID, `areaID`, :koordID, `actionareaID`, `hotel`, `dateIn`, `dateOut`,  `maintainerID`, 3 as statusparticipantID, 0 as result, NOW(),`classPart`",
        "FROM `tkz_application`",
        "WHERE `id`=:id and `levelolimpID`=2"}},
    {"GETListPartRegion", {
        "SELECT DISTINCT A.`id`, A.`surname`, A.`name` as nameP, A.`patronymic`, B.`classStudy`, case when B.`ovz` = 1",
        "            then 'Да'",
        "            else 'Нет'        end as ovz,  A.`dateCreate`, A.`dateLastEnter`, A.`isActive`, C.`name`  as nameOO, case when A.`isActive` = 1",
        "            then 'Да'",
        "            else 'Нет'        end as ActiveCRT",
        "FROM `tkz_users` A,`tkz_users4add` B,`tkz_schools` C",
        "WHERE C.`id`=A.`schoolID` and A.`dateCreate`>=:DateReg and A.`areaID`=:areaID and A.`roleID`=4 and A.`id`=B.`usersID`",
        "order by B.`classStudy`"}},

    // ------------------------------------------------------------------------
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
        "WHERE B.`area_id`=:areaID1 and B.`isActive`=1 and B.`id` NOT IN (SELECT A.`schoolID` FROM `tkz_users` A WHERE A.`areaID`=:areaID2 and A.`roleID`=7 and A.`isActive`=1)",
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
        "WHERE (B.`area_id`=:areaID1 and B.`isActive`=1) and (B.`id` NOT IN (SELECT `schoolID` FROM `tkz_studentsize`) OR",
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
        "WHERE (B.`area_id`=:areaID and B.`isActive`=1) and B.`id`NOT IN (SELECT `schoolID` FROM `tkz_userseducation` A,`tkz_users` B WHERE A.`periodsID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and B.`id`=A.`usersID` and `roleID`=4)",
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
        "WHERE B.`area_id`=:areaID and B.`isActive`=1 and (B.`id` NOT IN (SELECT DISTINCT B.`schoolID` FROM `tkz_application` A,`tkz_users` B WHERE B.`id`=A.`userID` and A.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)))",
        "order by nameSchool"}},
    };
    return queries;
}

struct Index {
    QStringList names;
    QHash<QString, QStringList> lines;
};

const Index& index()
{
    static const Index idx = [] {
        Index i;
        for (const Query& q : table()) {
            const QString name = QString::fromLatin1(q.name);
            QStringList text;
            for (const char* line : q.lines)
                text << QString::fromUtf8(line);
            i.names << name;
            i.lines.insert(name, text);
        }
        return i;
    }();
    return idx;
}

const QStringList& find(const QString& name)
{
    const auto& all = index().lines;
    auto it = all.constFind(name);
    if (it == all.constEnd())
        throw std::invalid_argument("Unknown query: " + name.toStdString());
    return it.value();
}

}  // namespace

namespace SqlCatalog {

QStringList lines(const QString& name)
{
    return find(name);
}

QStringList params(const QString& name)
{
    return parameterNames(find(name).join(QLatin1Char('\n')));
}

bool contains(const QString& name)
{
    return index().lines.contains(name);
}

QStringList names()
{
    return index().names;
}

QStringList parameterNames(const QString& sql)
{
    QStringList result;
    QChar quote;  // the delimiter of the literal or identifier we are in
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`'))
                ++i;  // an escaped character never ends the literal
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char(':') || i + 1 >= n)
            continue;
        // "::" is not a parameter, nor is a colon right after a name character.
        if (i > 0 && (sql.at(i - 1) == QLatin1Char(':') || sql.at(i - 1).isLetterOrNumber()
                      || sql.at(i - 1) == QLatin1Char('_')))
            continue;
        int j = i + 1;
        const QChar first = sql.at(j);
        if (!(first.isLetter() || first == QLatin1Char('_')))
            continue;
        while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
            ++j;
        const QString name = sql.mid(i + 1, j - i - 1);
        if (!result.contains(name))
            result << name;
        i = j - 1;
    }
    return result;
}

}  // namespace SqlCatalog
