-- Velmora: the shared olympiad database (tables tkz_*, two stored procedures).
--
-- The workstation never creates tables; this script builds the database it
-- works against, for the tests and for the demo stack.  Load it into an
-- empty (or disposable) database with the command-line client:
--
--   mariadb --protocol=tcp -h127.0.0.1 -P$PORT -uUSER -pPASSWORD DBNAME < db/schema.sql
--
-- Column names are the shared contract and are kept exactly as the web site
-- and the other workstations spell them, irregular forms included
-- (educationlListID, educationListID, educationallistID, educationList_id,
-- eduID, EduID, area_id, areas_id, adress ...).
--
-- Deliberately no FOREIGN KEY constraints: the web site and the workstations
-- write these tables independently, and the workstation has to cope with
-- dangling references (a school status, mentor type or accompanying person
-- that no longer exists), which constraints would make impossible to
-- reproduce.  Integer flags are INT, not TINYINT, so that every client reads
-- them as numbers (blocking toggles rely on values other than 0 and 1).
--
-- Personal names and phones of tkz_users and tkz_users4add.snils hold Base64
-- of UTF-8 text; Base64 of 64 Cyrillic letters is 172 characters, so those
-- columns are wider than the edits that fill them.

SET NAMES utf8mb4;
-- New tables, and the procedures, take the database default: make it UTF-8.
ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;

DROP PROCEDURE IF EXISTS `tkz_deleteUser`;
DROP PROCEDURE IF EXISTS `changeRole`;

DROP TABLE IF EXISTS `tkz_users`, `tkz_users3add`, `tkz_users4add`, `tkz_areas`,
  `tkz_schools`, `tkz_schoolstatus`, `tkz_studentsize`, `tkz_roles`, `tkz_periods`,
  `tkz_educationallist`, `tkz_levelolimp`, `tkz_statusparticipant`, `tkz_application`,
  `tkz_application_reg`, `tkz_userseducation`, `tkz_educationallist_reg`,
  `tkz_userseducation_reg`, `tkz_subjects`, `tkz_permission`, `tkz_winnermo`,
  `tkz_summingup`, `tkz_usersmentor`, `tkz_usersmentortype`, `tkz_userstypedoc`,
  `tkz_maintainer`, `tkz_untestedwork`, `tkz_testedwork`, `tkz_permissionuser`,
  `tkz_advertisement1`, `tkz_updatearm`, `tkz_methodology`;

-- ---------------------------------------------------------------------------
-- People and places

CREATE TABLE `tkz_roles` (
  `id`       INT NOT NULL AUTO_INCREMENT,
  `name`     VARCHAR(50) NOT NULL DEFAULT '',
  `isActive` INT NOT NULL DEFAULT 1,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tkz_areas` (
  `id`   INT NOT NULL AUTO_INCREMENT,
  `name` VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tkz_schoolstatus` (
  `id`          INT NOT NULL AUTO_INCREMENT,
  `titleStatus` VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tkz_schools` (
  `id`             INT NOT NULL AUTO_INCREMENT,
  `area_id`        INT NULL,
  `name`           VARCHAR(250) NULL,
  `fullname`       VARCHAR(250) NULL,
  `adress`         VARCHAR(250) NULL,
  `phone`          VARCHAR(64) NULL,
  `email`          VARCHAR(128) NULL,
  `schoolstatusID` INT NULL DEFAULT 1,
  `isActive`       INT NOT NULL DEFAULT 1,
  PRIMARY KEY (`id`),
  KEY `idx_schools_area` (`area_id`, `isActive`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per school; a school without a row counts as a school without pupils.
CREATE TABLE `tkz_studentsize` (
  `id`       INT NOT NULL AUTO_INCREMENT,
  `schoolID` INT NOT NULL,
  `class1` INT NOT NULL DEFAULT 0, `class2` INT NOT NULL DEFAULT 0,
  `class3` INT NOT NULL DEFAULT 0, `class4` INT NOT NULL DEFAULT 0,
  `class5` INT NOT NULL DEFAULT 0, `class6` INT NOT NULL DEFAULT 0,
  `class7` INT NOT NULL DEFAULT 0, `class8` INT NOT NULL DEFAULT 0,
  `class9` INT NOT NULL DEFAULT 0, `class10` INT NOT NULL DEFAULT 0,
  `class11` INT NOT NULL DEFAULT 0,
  `ovz1` INT NOT NULL DEFAULT 0, `ovz2` INT NOT NULL DEFAULT 0,
  `ovz3` INT NOT NULL DEFAULT 0, `ovz4` INT NOT NULL DEFAULT 0,
  `ovz5` INT NOT NULL DEFAULT 0, `ovz6` INT NOT NULL DEFAULT 0,
  `ovz7` INT NOT NULL DEFAULT 0, `ovz8` INT NOT NULL DEFAULT 0,
  `ovz9` INT NOT NULL DEFAULT 0, `ovz10` INT NOT NULL DEFAULT 0,
  `ovz11` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  UNIQUE KEY `uq_studentsize_school` (`schoolID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Every account: municipal and school coordinators, experts, pupils.
-- surname, name, patronymic and phone hold Base64 of the UTF-8 text.
CREATE TABLE `tkz_users` (
  `id`            INT NOT NULL AUTO_INCREMENT,
  `roleID`        INT NULL,
  `surname`       VARCHAR(255) NULL,
  `name`          VARCHAR(255) NULL,
  `patronymic`    VARCHAR(255) NULL,
  `phone`         VARCHAR(128) NULL,
  `email`         VARCHAR(255) NULL,
  `password`      VARCHAR(256) NULL,
  `areaID`        INT NULL,
  `schoolID`      INT NULL,
  `dateCreate`    DATE NULL,
  `dateLastEnter` DATE NULL,
  `isActive`      INT NOT NULL DEFAULT 1,
  PRIMARY KEY (`id`),
  KEY `idx_users_area_role` (`areaID`, `roleID`, `isActive`),
  KEY `idx_users_email` (`email`),
  KEY `idx_users_school` (`schoolID`),
  KEY `idx_users_role` (`roleID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Staff accounts' place of work and post, one row per user.
CREATE TABLE `tkz_users3add` (
  `user_id`   INT NOT NULL,
  `placeWork` VARCHAR(255) NULL,
  `postWork`  VARCHAR(255) NULL,
  PRIMARY KEY (`user_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Participants' extra data, one row per pupil; snils holds Base64 of UTF-8.
CREATE TABLE `tkz_users4add` (
  `id`          INT NOT NULL AUTO_INCREMENT,
  `usersID`     INT NULL,
  `classStudy`  INT NULL,
  `birthday`    DATE NULL,
  `citizenship` VARCHAR(64) NULL DEFAULT 'РФ',
  `gender`      INT NULL,
  `snils`       VARCHAR(64) NULL,
  `INN`         VARCHAR(32) NULL,
  `ovz`         INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  UNIQUE KEY `uq_users4add_user` (`usersID`),
  KEY `idx_users4add_class` (`classStudy`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Olympiads, periods and stage entries

CREATE TABLE `tkz_periods` (
  `id`     INT NOT NULL AUTO_INCREMENT,
  `name`   VARCHAR(50) NOT NULL DEFAULT '',
  `active` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `idx_periods_active` (`active`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tkz_educationallist` (
  `id`               INT NOT NULL AUTO_INCREMENT,
  `nameEdu`          VARCHAR(255) NOT NULL DEFAULT '',
  `ElementarySchool` INT NOT NULL DEFAULT 0,
  `isActive`         INT NOT NULL DEFAULT 1,
  `PrefixEncrypt`    VARCHAR(10) NULL,
  `passingScore`     DOUBLE NOT NULL DEFAULT 0,
  `permission`       INT NOT NULL DEFAULT 1,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tkz_levelolimp` (
  `id`        INT NOT NULL AUTO_INCREMENT,
  `nameLevel` VARCHAR(64) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tkz_statusparticipant` (
  `id`         INT NOT NULL AUTO_INCREMENT,
  `nameStatus` VARCHAR(64) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per participant, olympiad, stage (levelolimpID 1, 2, 3) and period.
-- maintainerID defaults to the placeholder accompanying person 146, so that
-- entries made without one still join tkz_maintainer.
CREATE TABLE `tkz_application` (
  `id`                  INT NOT NULL AUTO_INCREMENT,
  `userID`              INT NULL,
  `classStudy`          INT NULL,
  `classPart`           INT NULL,
  `educationlListID`    INT NULL,
  `levelolimpID`        INT NULL,
  `periodID`            INT NULL,
  `areaID`              INT NULL,
  `koordID`             INT NULL,
  `actionareaID`        INT NULL,
  `hotel`               INT NOT NULL DEFAULT 0,
  `dateIn`              DATE NULL,
  `dateOut`             DATE NULL,
  `maintainerID`        INT NULL DEFAULT 146,
  `statusparticipantID` INT NULL,
  `result`              DOUBLE NOT NULL DEFAULT 0,
  `dateReg`             DATETIME NULL,
  PRIMARY KEY (`id`),
  KEY `idx_app_stage` (`educationlListID`, `levelolimpID`, `periodID`, `areaID`),
  KEY `idx_app_user` (`userID`, `educationlListID`, `levelolimpID`, `periodID`),
  KEY `idx_app_area` (`areaID`, `levelolimpID`, `periodID`),
  KEY `idx_app_period` (`periodID`),
  KEY `idx_app_maintainer` (`maintainerID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Entries of the region's own events outside the olympiad.
CREATE TABLE `tkz_application_reg` (
  `id`                  INT NOT NULL AUTO_INCREMENT,
  `userID`              INT NULL,
  `educationListID`     INT NULL,
  `periodID`            INT NULL,
  `areaID`              INT NULL,
  `classStudy`          INT NULL,
  `classPart`           INT NULL,
  `statusparticipantID` INT NULL,
  `result`              DOUBLE NOT NULL DEFAULT 0,
  `dateReg`             DATETIME NULL,
  PRIMARY KEY (`id`),
  KEY `idx_appreg_user` (`userID`, `periodID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Olympiad choices of pupils (educationListID -> tkz_educationallist, with a
-- period) and subjects of experts (educationListID -> tkz_subjects, no period).
CREATE TABLE `tkz_userseducation` (
  `id`              INT NOT NULL AUTO_INCREMENT,
  `usersID`         INT NULL,
  `educationListID` INT NULL,
  `periodsID`       INT NULL,
  `classPart`       INT NULL,
  PRIMARY KEY (`id`),
  KEY `idx_ue_user` (`usersID`, `periodsID`),
  KEY `idx_ue_period` (`periodsID`, `educationListID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tkz_educationallist_reg` (
  `id`       INT NOT NULL AUTO_INCREMENT,
  `nameEdu`  VARCHAR(255) NOT NULL DEFAULT '',
  `isActive` INT NOT NULL DEFAULT 1,
  `idPeriod` INT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tkz_userseducation_reg` (
  `id`              INT NOT NULL AUTO_INCREMENT,
  `usersID`         INT NULL,
  `educationListID` INT NULL,
  `periodsID`       INT NULL,
  `classPart`       INT NULL,
  PRIMARY KEY (`id`),
  KEY `idx_uereg_user` (`usersID`, `periodsID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tkz_subjects` (
  `id`   INT NOT NULL AUTO_INCREMENT,
  `name` VARCHAR(70) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- levelMunicipal 1: the municipal coordinator may edit the olympiad's
-- municipal-stage results and thresholds.
CREATE TABLE `tkz_permission` (
  `id`               INT NOT NULL AUTO_INCREMENT,
  `educationlListID` INT NOT NULL,
  `levelMunicipal`   INT NOT NULL DEFAULT 1,
  PRIMARY KEY (`id`),
  UNIQUE KEY `uq_permission_edu` (`educationlListID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Municipal-stage thresholds: one row per area, olympiad and class.
CREATE TABLE `tkz_winnermo` (
  `id`             INT NOT NULL AUTO_INCREMENT,
  `areaID`         INT NOT NULL,
  `eduID`          INT NOT NULL,
  `classStudy`     INT NOT NULL,
  `prizeWinnerMin` DOUBLE NOT NULL DEFAULT 0,
  `prizeWinnerMax` DOUBLE NOT NULL DEFAULT 0,
  `Winner`         DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  UNIQUE KEY `uq_winnermo` (`areaID`, `eduID`, `classStudy`),
  KEY `idx_winnermo_edu` (`eduID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Regulated groups in which an olympiad's results are summed up.
-- gender: -1 all, 1 boys, 0 girls; ovz: -1 all, 1 with, 0 without.
CREATE TABLE `tkz_summingup` (
  `id`       INT NOT NULL AUTO_INCREMENT,
  `EduID`    INT NOT NULL,
  `isActive` INT NOT NULL DEFAULT 1,
  `class1` INT NOT NULL DEFAULT 0, `class2` INT NOT NULL DEFAULT 0,
  `class3` INT NOT NULL DEFAULT 0, `class4` INT NOT NULL DEFAULT 0,
  `class5` INT NOT NULL DEFAULT 0, `class6` INT NOT NULL DEFAULT 0,
  `class7` INT NOT NULL DEFAULT 0, `class8` INT NOT NULL DEFAULT 0,
  `class9` INT NOT NULL DEFAULT 0, `class10` INT NOT NULL DEFAULT 0,
  `class11` INT NOT NULL DEFAULT 0,
  `gender`   INT NOT NULL DEFAULT -1,
  `ovz`      INT NOT NULL DEFAULT -1,
  PRIMARY KEY (`id`),
  KEY `idx_summingup_edu` (`EduID`, `isActive`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- People around the participant (plain text names)

CREATE TABLE `tkz_usersmentortype` (
  `id`         INT NOT NULL AUTO_INCREMENT,
  `namementor` VARCHAR(128) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Rows are created together with a pupil's olympiad choices, without a type;
-- the default names the first mentor type so that they are listed at once.
CREATE TABLE `tkz_usersmentor` (
  `id`                INT NOT NULL AUTO_INCREMENT,
  `usersID`           INT NULL,
  `educationListID`   INT NULL,
  `periodsID`         INT NULL,
  `usersmentortypeID` INT NULL DEFAULT 1,
  `surname`           VARCHAR(64) NULL,
  `name`              VARCHAR(64) NULL,
  `patronymic`        VARCHAR(64) NULL,
  `placeOfwork`       VARCHAR(255) NULL,
  `postWork`          VARCHAR(128) NULL,
  `phone`             VARCHAR(64) NULL,
  `email`             VARCHAR(128) NULL,
  PRIMARY KEY (`id`),
  KEY `idx_mentor_user` (`usersID`, `periodsID`, `educationListID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tkz_userstypedoc` (
  `id`      INT NOT NULL AUTO_INCREMENT,
  `nameDoc` VARCHAR(128) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Accompanying persons of an area's delegation to the regional stage.
-- A new row is active unless the insert says otherwise.
CREATE TABLE `tkz_maintainer` (
  `id`             INT NOT NULL AUTO_INCREMENT,
  `areaID`         INT NULL,
  `surname`        VARCHAR(64) NULL,
  `name`           VARCHAR(64) NULL,
  `patronymic`     VARCHAR(64) NULL,
  `post`           VARCHAR(255) NULL,
  `educationalOrg` VARCHAR(255) NULL,
  `eMail`          VARCHAR(128) NULL,
  `phone`          VARCHAR(64) NULL,
  `hotel`          INT NOT NULL DEFAULT 0,
  `dateIn`         DATE NULL,
  `dateOut`        DATE NULL,
  `isActive`       INT NOT NULL DEFAULT 1,
  PRIMARY KEY (`id`),
  KEY `idx_maintainer_area` (`areaID`, `isActive`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Participants' scanned works

CREATE TABLE `tkz_untestedwork` (
  `id`                INT NOT NULL AUTO_INCREMENT,
  `areas_id`          INT NULL,
  `user_id`           INT NULL,
  `period_id`         INT NULL,
  `educationallistID` INT NULL,
  `extFile`           VARCHAR(10) NOT NULL DEFAULT 'pdf',
  `bodyFile`          VARCHAR(255) NULL,
  PRIMARY KEY (`id`),
  KEY `idx_untested_edu` (`period_id`, `educationallistID`, `areas_id`),
  KEY `idx_untested_user` (`user_id`, `period_id`, `educationallistID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tkz_testedwork` (
  `id`               INT NOT NULL AUTO_INCREMENT,
  `areas_id`         INT NULL DEFAULT 10,
  `user_id`          INT NULL,
  `period_id`        INT NULL,
  `educationList_id` INT NULL,
  `extFile`          VARCHAR(10) NOT NULL DEFAULT 'pdf',
  `bodyFile`         VARCHAR(255) NULL,
  PRIMARY KEY (`id`),
  KEY `idx_tested_edu` (`period_id`, `educationList_id`, `areas_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Workstation support

-- Menu permissions per role; permission 0 switches the named item off.
CREATE TABLE `tkz_permissionuser` (
  `id`         INT NOT NULL AUTO_INCREMENT,
  `roleID`     INT NOT NULL,
  `MenuItem`   VARCHAR(64) NOT NULL DEFAULT '',
  `permission` INT NULL DEFAULT 1,
  PRIMARY KEY (`id`),
  KEY `idx_permissionuser_role` (`roleID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Announcement shown after sign-in, one per role: RTF in 8-bit characters,
-- background as a Windows colour value 0x00BBGGRR.
CREATE TABLE `tkz_advertisement1` (
  `roleID`      INT NOT NULL,
  `isActive`    INT NOT NULL DEFAULT 0,
  `BodyAdv`     MEDIUMTEXT NULL,
  `ColorCanvas` INT NOT NULL DEFAULT 16777215,
  PRIMARY KEY (`roleID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Published version of each workstation, "v%d.%d.%d build %d".
CREATE TABLE `tkz_updatearm` (
  `roleID`  INT NOT NULL,
  `Version` VARCHAR(64) NOT NULL DEFAULT '',
  PRIMARY KEY (`roleID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tkz_methodology` (
  `id`               INT NOT NULL AUTO_INCREMENT,
  `educationlListID` INT NULL,
  `periodID`         INT NULL,
  `comment`          TEXT NULL,
  `bodyFile`         VARCHAR(255) NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Reference rows the workstation relies on

-- Roles: 3 municipal coordinator, 4 participant, 7 school coordinator,
-- 10 municipal-stage expert, 11 school-stage expert.  The others exist in the
-- shared database and are never offered as a new role.
INSERT INTO `tkz_roles` (`id`, `name`, `isActive`) VALUES
  (1, 'Администратор АИС', 0),
  (2, 'Региональный координатор', 1),
  (3, 'Муниципальный координатор', 1),
  (4, 'Участник', 1),
  (5, 'Родитель (законный представитель)', 1),
  (6, 'Организатор регионального этапа', 1),
  (7, 'Школьный координатор', 1),
  (8, 'Эксперт регионального этапа', 1),
  (9, 'Наблюдатель', 1),
  (10, 'Эксперт муниципального этапа', 1),
  (11, 'Эксперт школьного этапа', 1),
  (54279, 'Служебная учетная запись', 0);

INSERT INTO `tkz_levelolimp` (`id`, `nameLevel`) VALUES
  (1, 'Школьный этап'),
  (2, 'Муниципальный этап'),
  (3, 'Региональный этап');

-- Statuses: 3, 6, 8, 9, 12 and 14 carry the names the workstation shows in
-- its status menu; 5-7 count as wins and 10-12 as prizes in the history.
INSERT INTO `tkz_statusparticipant` (`id`, `nameStatus`) VALUES
  (1, 'Участник школьного этапа'),
  (2, 'Не прибыл на школьный этап'),
  (3, 'Участник муниципального этапа'),
  (4, 'Участник регионального этапа'),
  (5, 'Победитель школьного этапа'),
  (6, 'Победитель муниципального этапа'),
  (7, 'Победитель регионального этапа'),
  (8, 'Победитель прошлых лет'),
  (9, 'Экстренно добавленный'),
  (10, 'Призер школьного этапа'),
  (11, 'Призер регионального этапа'),
  (12, 'Призер муниципального этапа'),
  (13, 'Не прибыл на региональный этап'),
  (14, 'Не прибыл на муниципальный этап'),
  (15, 'Дисквалифицирован');

INSERT INTO `tkz_schoolstatus` (`id`, `titleStatus`) VALUES
  (1, 'Городская'),
  (2, 'Сельская');

INSERT INTO `tkz_usersmentortype` (`id`, `namementor`) VALUES
  (1, 'Учитель образовательной организации'),
  (2, 'Педагог дополнительного образования'),
  (3, 'Преподаватель вуза'),
  (4, 'Родитель (законный представитель)'),
  (5, 'Иное лицо');

INSERT INTO `tkz_userstypedoc` (`id`, `nameDoc`) VALUES
  (1, 'Паспорт гражданина Российской Федерации'),
  (2, 'Свидетельство о рождении'),
  (3, 'Паспорт иностранного гражданина'),
  (4, 'Вид на жительство'),
  (5, 'Иной документ');

-- The placeholder accompanying person that entries point to until a real one
-- is chosen; no area, inactive, left out of every list of persons.
INSERT INTO `tkz_maintainer` (`id`, `areaID`, `surname`, `name`, `patronymic`, `post`,
  `educationalOrg`, `eMail`, `phone`, `hotel`, `dateIn`, `dateOut`, `isActive`) VALUES
  (146, 0, 'Не', 'назначен', '', 'Не определена', 'Не определено', '', '', 0, NULL, NULL, 0);

-- ---------------------------------------------------------------------------
-- Stored procedures.  SQL SECURITY INVOKER: the caller's own rights apply, so
-- the procedures keep working when the account that loaded them is gone.

DELIMITER $$

-- Removes an account of the given role with everything attached to it.
-- Nothing happens when the id does not carry that role.
CREATE PROCEDURE `tkz_deleteUser`(IN inRoleID INT, IN inUserID INT)
  SQL SECURITY INVOKER
BEGIN
  IF EXISTS (SELECT 1 FROM `tkz_users` WHERE `id` = inUserID AND `roleID` = inRoleID) THEN
    DELETE FROM `tkz_users3add` WHERE `user_id` = inUserID;
    DELETE FROM `tkz_users4add` WHERE `usersID` = inUserID;
    DELETE FROM `tkz_userseducation` WHERE `usersID` = inUserID;
    DELETE FROM `tkz_userseducation_reg` WHERE `usersID` = inUserID;
    DELETE FROM `tkz_usersmentor` WHERE `usersID` = inUserID;
    DELETE FROM `tkz_application` WHERE `userID` = inUserID;
    DELETE FROM `tkz_application_reg` WHERE `userID` = inUserID;
    DELETE FROM `tkz_untestedwork` WHERE `user_id` = inUserID;
    DELETE FROM `tkz_testedwork` WHERE `user_id` = inUserID;
    DELETE FROM `tkz_users` WHERE `id` = inUserID;
  END IF;
END$$

-- Gives the account a new role.
CREATE PROCEDURE `changeRole`(IN inRoleID INT, IN inUserID INT)
  SQL SECURITY INVOKER
BEGIN
  UPDATE `tkz_users` SET `roleID` = inRoleID WHERE `id` = inUserID;
END$$

DELIMITER ;
