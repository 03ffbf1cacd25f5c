#include "participants/Statistic7MQueries.h"

#include "participants/CheckLists.h"

namespace Statistic7MSql {

QStringList reportSql(const Filter& f)
{
    // The mentor is joined from outside: an entry without a mentor row stays
    // in the report with empty mentor cells, and of several rows the first
    // one is shown, so no entry is listed twice.  A gender or health flag
    // that is neither 0 nor 1 is unknown and shown empty.
    return {
        QStringLiteral(
            "SELECT B.`nameEdu`,C.`surname`,C.`name`,C.`patronymic`,A.`classStudy`,A.`classPart`,D.`name` as areaName,A.`result`,"),
        QStringLiteral("case when E.`gender` = 0"),
        QStringLiteral("then \"Ж\" when E.`gender` = 1 then \"М\" else \"\""),
        QStringLiteral("end as gender,"),
        QStringLiteral("case when E.`ovz` = 0"),
        QStringLiteral("then \"Не имеются\" when E.`ovz` = 1 then \"Имеются\" else \"\""),
        QStringLiteral("end as ovz"),
        QStringLiteral(
            ",F.`nameStatus`,E.`birthday`,E.`citizenship`,G.`fullname`,E.`snils`, G.`adress`, C.`email`,C.`phone` ,C.`id`,B.`id` as idEdu"),
        QStringLiteral(
            ",concat(I.surname,\" \",I.name,\" \",I.patronymic) fioMentor, I.email as mailMentor, I.phone as phoneMentor"),
        QStringLiteral(
            "FROM (`tkz_application` A,`tkz_educationallist` B,`tkz_users` C, `tkz_areas` D, `tkz_users4add` E, `tkz_statusparticipant` F,`tkz_schools` G)"),
        QStringLiteral(
            "LEFT JOIN `tkz_usersmentor` I ON I.`id`=(SELECT min(M.`id`) FROM `tkz_usersmentor` M"
            " WHERE M.educationListID=A.`educationlListID` and M.UsersID=A.`userID` and M.periodsID=A.`periodID`)"),
        QStringLiteral("WHERE A.`educationlListID`=B.`id`"),
        QStringLiteral("and A.`educationlListID` in (%1)").arg(joinKeys(f.olympiads)),
        QStringLiteral("and A.`userID`=C.`id`"),
        QStringLiteral("and A.`levelolimpID`=%1").arg(f.level),
        QStringLiteral("and A.`periodID`=%1").arg(f.period),
        QStringLiteral("and A.`areaID`=D.`id`"),
        QStringLiteral("and A.`areaID` = %1").arg(f.area),
        QStringLiteral("and A.`classStudy` in (%1)").arg(joinKeys(f.classes)),
        QStringLiteral("and A.`userID`=E.`usersID`"),
        QStringLiteral("and F.`id`=A.`statusparticipantID`"),
        QStringLiteral("and C.`schoolID`=G.`id`"),
        QStringLiteral("and C.`schoolID` in (%1)").arg(joinKeys(f.schools)),
        QStringLiteral("order by B.`nameEdu`, A.`result`,A.`classStudy`,C.`surname`,C.`name`,C.`patronymic` DESC"),
    };
}

}   // namespace Statistic7MSql
