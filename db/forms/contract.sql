-- The shared database as the workstation may assume it: db/schema.sql less
-- every unique key that is not a table's primary key.  The demo's schema adds
-- them for its own data; a region's database need not have them, so the
-- tests run the program's writes on this form.  Load after db/schema.sql.
-- The plain indexes stay (they only speed the reads up).

ALTER TABLE `tkz_studentsize` DROP INDEX `uq_studentsize_school`, ADD KEY `idx_studentsize_school` (`schoolID`);
ALTER TABLE `tkz_users4add` DROP INDEX `uq_users4add_user`, ADD KEY `idx_users4add_user` (`usersID`);
ALTER TABLE `tkz_permission` DROP INDEX `uq_permission_edu`, ADD KEY `idx_permission_edu` (`educationlListID`);
ALTER TABLE `tkz_winnermo` DROP INDEX `uq_winnermo`, ADD KEY `idx_winnermo_area` (`areaID`, `eduID`, `classStudy`);
