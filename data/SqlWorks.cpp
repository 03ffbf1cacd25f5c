// The named queries of one subsystem; see data/SqlCatalog.h for the rules
// every text follows.
#include "data/SqlCatalogParts.h"

// Pairs each query name with the lines of one SQL statement on uploaded works (tkz_untestedwork)
// and graded works (tkz_testedwork). Most of these statements are limited by a subquery to the
// period whose active flag is 1. A work's file name joins the list's PrefixEncrypt, :EduID1, the
// active period's id and :UserID with underscores and adds .pdf, so prefix P, list 5, period 3 and
// user 42 give P_5_3_42.pdf. The upload list counts each applicant's uploaded files for the chosen
// list. countCheckWorkFile leaves out the record being removed by its id, so a count of zero means
// no other graded record names that file.
const SqlCatalogParts::Part SqlCatalogParts::works = {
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
    // Safeguards of the graded works: a number must name a pupil, and a
    // server file is deleted only when no other record names it.
    {"checkParticipantID", {
        "SELECT count(`id`) as cnt",
        "FROM `tkz_users`",
        "WHERE `id`=:userID and `roleID`=4"}},
    {"countCheckWorkFile", {
        "SELECT count(`id`) as cnt",
        "FROM `tkz_testedwork`",
        "WHERE `bodyFile`=:bodyFile and `id`<>:id"}},
    {"GETwoc", {
        "SELECT A.`bodyFile`, B.surname, B.name as nameP, B.patronymic,  C.`name` as NameArea",
        "FROM `tkz_untestedwork` A, `tkz_users` B, `tkz_areas` C",
        "WHERE A.`educationallistID`=:eduID and C.`id`=:areaID and A.`period_id`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and B.`id`=A.user_id and B.`areaID`=C.`id`"}},
    {"GETwcc", {
        "SELECT `bodyFile`, A.`user_id` ,  B.`name`",
        "FROM `tkz_testedwork` A, `tkz_areas` B ",
        "WHERE `period_id`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and `educationList_id`=:eduID and A.`areas_id`=B.`id` and B.`id`=:areaID"}},
};
