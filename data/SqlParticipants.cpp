// The named queries of one subsystem; see data/SqlCatalog.h for the rules
// every text follows.
#include "data/SqlCatalogParts.h"

// Maps query names to SQL texts, given as string fragments, for tkz_users rows with roleID 4 and
// the tables keyed on their id: tkz_users4add, tkz_userseducation and tkz_userseducation_reg,
// mentors and applications. Values bind to named placeholders, and surname searches upper-case
// both sides inside %...%, so any part of a surname matches in any case. Many texts without a
// period parameter take the period whose row has active=1; GETvictoryOld subtracts :period1 and
// :period2 from that id, so id 10 with 1 and 2 reads periods 9 and 8. Each count query repeats its
// paired list's FROM and WHERE, so it equals that list's length.
const SqlCatalogParts::Part SqlCatalogParts::participants = {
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
        "SELECT S.`userID`, S.`classStudy`,S.`educationlListID`, 2 as levelolimpID, ((SELECT `id` FROM `tkz_periods` WHERE `active`=1)) as periodID, S.`areaID`, :koordID, S.`actionareaID`, S.`hotel`, S.`dateIn`, S.`dateOut`,  S.`maintainerID`, 3 as statusparticipantID, 0 as result, NOW(),S.`classPart`",
        "FROM `tkz_application` S",
        // Refuses, in the same statement, a pupil already on this year's municipal list.
        "WHERE S.`id`=:id and S.`levelolimpID`=2 and NOT EXISTS (SELECT 1 FROM `tkz_application` D WHERE D.`userID`=S.`userID` and D.`educationlListID`=S.`educationlListID` and D.`levelolimpID`=2 and D.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1))"}},
    {"GETListPartRegion", {
        "SELECT DISTINCT A.`id`, A.`surname`, A.`name` as nameP, A.`patronymic`, B.`classStudy`, case when B.`ovz` = 1",
        "            then 'Да'",
        "            else 'Нет'        end as ovz,  A.`dateCreate`, A.`dateLastEnter`, A.`isActive`, C.`name`  as nameOO, case when A.`isActive` = 1",
        "            then 'Да'",
        "            else 'Нет'        end as ActiveCRT",
        "FROM `tkz_users` A,`tkz_users4add` B,`tkz_schools` C",
        "WHERE C.`id`=A.`schoolID` and A.`dateCreate`>=:DateReg and A.`areaID`=:areaID and A.`roleID`=4 and A.`id`=B.`usersID`",
        "order by B.`classStudy`"}},
};
