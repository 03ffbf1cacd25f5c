// The named queries of one subsystem; see data/SqlCatalog.h for the rules
// every text follows.
#include "data/SqlCatalogParts.h"

// Lists the account subsystem's named statements: sign-in, the own profile and its extra work
// data, password changes, notices, methodology files and the area name. Each entry's lines join
// into the statement, and SqlCatalog finds it by its exact name. Its :name parameters are bound by
// name. For example, SqlCatalog::params("GeneralDataUPD") gives surname, name, patronymic, phone
// and id, in their order of first occurrence. GETmethod is sortable: its ORDER BY stands alone on
// the last line so a title click can replace it. isViewAnn and GETadv read the same table for role
// 3.
const SqlCatalogParts::Part SqlCatalogParts::account = {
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
};
