-- The contract form with every reference between its tables enforced as a
-- foreign key, as a region's database may enforce them.  Load after
-- db/schema.sql and db/forms/contract.sql.  References that are not always
-- to one table (tkz_userseducation.educationListID names an olympiad for a
-- pupil and a subject for an expert) stay unchecked.

ALTER TABLE `tkz_users`
  ADD CONSTRAINT `fk_users_role` FOREIGN KEY (`roleID`) REFERENCES `tkz_roles` (`id`),
  ADD CONSTRAINT `fk_users_area` FOREIGN KEY (`areaID`) REFERENCES `tkz_areas` (`id`),
  ADD CONSTRAINT `fk_users_school` FOREIGN KEY (`schoolID`) REFERENCES `tkz_schools` (`id`);

ALTER TABLE `tkz_users3add`
  ADD CONSTRAINT `fk_users3add_user` FOREIGN KEY (`user_id`) REFERENCES `tkz_users` (`id`);

ALTER TABLE `tkz_users4add`
  ADD CONSTRAINT `fk_users4add_user` FOREIGN KEY (`usersID`) REFERENCES `tkz_users` (`id`);

ALTER TABLE `tkz_schools`
  ADD CONSTRAINT `fk_schools_area` FOREIGN KEY (`area_id`) REFERENCES `tkz_areas` (`id`),
  ADD CONSTRAINT `fk_schools_status` FOREIGN KEY (`schoolstatusID`) REFERENCES `tkz_schoolstatus` (`id`);

ALTER TABLE `tkz_studentsize`
  ADD CONSTRAINT `fk_studentsize_school` FOREIGN KEY (`schoolID`) REFERENCES `tkz_schools` (`id`);

ALTER TABLE `tkz_application`
  ADD CONSTRAINT `fk_app_user` FOREIGN KEY (`userID`) REFERENCES `tkz_users` (`id`),
  ADD CONSTRAINT `fk_app_edu` FOREIGN KEY (`educationlListID`) REFERENCES `tkz_educationallist` (`id`),
  ADD CONSTRAINT `fk_app_level` FOREIGN KEY (`levelolimpID`) REFERENCES `tkz_levelolimp` (`id`),
  ADD CONSTRAINT `fk_app_period` FOREIGN KEY (`periodID`) REFERENCES `tkz_periods` (`id`),
  ADD CONSTRAINT `fk_app_area` FOREIGN KEY (`areaID`) REFERENCES `tkz_areas` (`id`),
  ADD CONSTRAINT `fk_app_koord` FOREIGN KEY (`koordID`) REFERENCES `tkz_users` (`id`),
  ADD CONSTRAINT `fk_app_actionarea` FOREIGN KEY (`actionareaID`) REFERENCES `tkz_areas` (`id`),
  ADD CONSTRAINT `fk_app_maintainer` FOREIGN KEY (`maintainerID`) REFERENCES `tkz_maintainer` (`id`),
  ADD CONSTRAINT `fk_app_status` FOREIGN KEY (`statusparticipantID`) REFERENCES `tkz_statusparticipant` (`id`);

ALTER TABLE `tkz_userseducation`
  ADD CONSTRAINT `fk_ue_user` FOREIGN KEY (`usersID`) REFERENCES `tkz_users` (`id`),
  ADD CONSTRAINT `fk_ue_period` FOREIGN KEY (`periodsID`) REFERENCES `tkz_periods` (`id`);

ALTER TABLE `tkz_educationallist_reg`
  ADD CONSTRAINT `fk_edureg_period` FOREIGN KEY (`idPeriod`) REFERENCES `tkz_periods` (`id`);

ALTER TABLE `tkz_userseducation_reg`
  ADD CONSTRAINT `fk_uereg_edu` FOREIGN KEY (`educationListID`) REFERENCES `tkz_educationallist_reg` (`id`);

ALTER TABLE `tkz_permission`
  ADD CONSTRAINT `fk_permission_edu` FOREIGN KEY (`educationlListID`) REFERENCES `tkz_educationallist` (`id`);

ALTER TABLE `tkz_winnermo`
  ADD CONSTRAINT `fk_winnermo_edu` FOREIGN KEY (`eduID`) REFERENCES `tkz_educationallist` (`id`);

ALTER TABLE `tkz_summingup`
  ADD CONSTRAINT `fk_summingup_edu` FOREIGN KEY (`EduID`) REFERENCES `tkz_educationallist` (`id`);

ALTER TABLE `tkz_usersmentor`
  ADD CONSTRAINT `fk_mentor_user` FOREIGN KEY (`usersID`) REFERENCES `tkz_users` (`id`),
  ADD CONSTRAINT `fk_mentor_edu` FOREIGN KEY (`educationListID`) REFERENCES `tkz_educationallist` (`id`),
  ADD CONSTRAINT `fk_mentor_type` FOREIGN KEY (`usersmentortypeID`) REFERENCES `tkz_usersmentortype` (`id`);
