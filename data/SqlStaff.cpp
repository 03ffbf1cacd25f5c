// The named queries of one subsystem; see data/SqlCatalog.h for the rules
// every text follows.
#include "data/SqlCatalogParts.h"

// Pairs each query name with the lines of one SQL statement, whose :name placeholders the caller
// binds, for staff accounts within one area. The lists of users with roles 10 and 11, and with
// role 7, join users to their schools, and the first two also to subjects. They show isActive as
// the text column isActiveCRT. The delete and role-change searches match surnames
// case-insensitively with LIKE against :searchSTR, and each has a count twin whose WHERE clause
// must stay identical so the count equals the listed rows. Deleting a user and changing a role run
// as stored procedures given a role and a record id.
const SqlCatalogParts::Part SqlCatalogParts::staff = {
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
};
