-- The least a region grants the account every workstation shares: the
-- statements of the program (its query catalogue, the statements its windows
-- assemble, the edits its grids post) need these privileges on these tables,
-- and nothing else.  No CREATE, ALTER, DROP, INDEX, LOCK TABLES, FILE, no
-- right on another database and none to grant further.  Tables the program
-- only reads get SELECT alone; accounts and their works are removed only
-- through the procedure tkz_deleteUser, never by a DELETE of the program's own.
--
-- Placeholders, replaced before the script runs (as the server's
-- administrator):
--   @ACCOUNT@   the account (or accounts), e.g. 'arm'@'%' or
--               'arm'@'localhost', 'arm'@'127.0.0.1'
--   @DATABASE@  the database, without quotes, e.g. olymp
-- for example:
--   sed -e "s/@ACCOUNT@/'arm'@'%'/g" -e 's/@DATABASE@/olymp/g' db/grants.sql | mariadb
-- The account must exist and be the program's alone: the script first takes
-- away everything it held, then grants the list below, so it may run again
-- after a change of the list.
--
-- The two procedures delete an account with everything attached to it and
-- change an account's role on the program's behalf.  With EXECUTE alone the
-- account may run them only when they run with their definer's rights: the
-- definer (the administrator who created them) must keep its own rights on
-- the tables they change.

ALTER PROCEDURE `@DATABASE@`.`tkz_deleteUser` SQL SECURITY DEFINER;
ALTER PROCEDURE `@DATABASE@`.`changeRole` SQL SECURITY DEFINER;

REVOKE ALL PRIVILEGES, GRANT OPTION FROM @ACCOUNT@;

-- Read only.
GRANT SELECT ON `@DATABASE@`.`tkz_advertisement1` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_areas` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_educationallist_reg` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_levelolimp` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_methodology` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_periods` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_permission` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_permissionuser` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_roles` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_schoolstatus` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_statusparticipant` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_studentsize` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_subjects` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_summingup` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_updatearm` TO @ACCOUNT@;
GRANT SELECT ON `@DATABASE@`.`tkz_usersmentortype` TO @ACCOUNT@;

-- Read and changed in place: passing scores of the olympiads, the regional
-- events' entries (class of a pupil corrected), the thresholds of the rating.
GRANT SELECT, UPDATE ON `@DATABASE@`.`tkz_educationallist` TO @ACCOUNT@;
GRANT SELECT, UPDATE ON `@DATABASE@`.`tkz_application_reg` TO @ACCOUNT@;
GRANT SELECT, UPDATE ON `@DATABASE@`.`tkz_winnermo` TO @ACCOUNT@;

-- Registered and edited: accounts, their additional data, schools.
GRANT SELECT, INSERT, UPDATE ON `@DATABASE@`.`tkz_users` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE ON `@DATABASE@`.`tkz_users4add` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE ON `@DATABASE@`.`tkz_schools` TO @ACCOUNT@;

-- Uploaded works of the regional stage: recorded; a graded one also removed.
GRANT SELECT, INSERT ON `@DATABASE@`.`tkz_untestedwork` TO @ACCOUNT@;
GRANT SELECT, INSERT, DELETE ON `@DATABASE@`.`tkz_testedwork` TO @ACCOUNT@;

-- Written, changed and removed: stage entries, accompanying persons, places
-- of work (and the login's claim row of a registration), olympiad and event
-- choices, mentors.
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DATABASE@`.`tkz_application` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DATABASE@`.`tkz_maintainer` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DATABASE@`.`tkz_users3add` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DATABASE@`.`tkz_userseducation` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DATABASE@`.`tkz_userseducation_reg` TO @ACCOUNT@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DATABASE@`.`tkz_usersmentor` TO @ACCOUNT@;

GRANT EXECUTE ON PROCEDURE `@DATABASE@`.`tkz_deleteUser` TO @ACCOUNT@;
GRANT EXECUTE ON PROCEDURE `@DATABASE@`.`changeRole` TO @ACCOUNT@;
