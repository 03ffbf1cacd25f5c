// Statements that windows assemble at run time are not in the catalogue, but
// they name the same tables and columns.  Built here the way the windows build
// them (ids and classes written as numbers, typed values bound), each must run
// against the schema.
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include "TestDb.h"
#include "forms/PairList.h"
#include "municipal/RatingQueries.h"

namespace {

struct Statement {
    const char* what;
    QString sql;
    QList<QPair<QString, QVariant>> binds;
};

// The rating's statements come from the window's own builders, not copies.
RatingQueries::Filter ratingFilter(int gender, int ovz)
{
    RatingQueries::Filter f;
    f.areaID = 1;
    f.olympiadID = 1;
    f.classes = {9, 10, 11};
    f.gender = gender;
    f.ovz = ovz;
    return f;
}

QString joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

const char* kFixture =
    "INSERT INTO tkz_areas (id, name) VALUES (1, 'Вельтинск');\n"
    "INSERT INTO tkz_schools (id, area_id, name, fullname) VALUES (1, 1, 'Школа №1', 'Средняя школа №1');\n"
    "INSERT INTO tkz_periods (id, name, active) VALUES (1, '2025-2026', 1);\n"
    "INSERT INTO tkz_educationallist (id, nameEdu, PrefixEncrypt) VALUES (1, 'Математика', 'МАТ');\n"
    "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, email, areaID, schoolID, dateCreate) "
    "VALUES (1, 4, 'AA==', 'AA==', 'AA==', 'p@velmora.local', 1, 1, '2025-09-01');\n"
    "INSERT INTO tkz_users4add (usersID, classStudy, gender, ovz) VALUES (1, 9, 1, 0);\n"
    "INSERT INTO tkz_usersmentor (usersID, educationListID, periodsID, surname) VALUES (1, 1, 1, 'Петров');\n"
    "INSERT INTO tkz_maintainer (id, areaID, surname) VALUES (1, 1, 'Сидоров');\n"
    "INSERT INTO tkz_application (id, userID, classStudy, classPart, educationlListID, levelolimpID, "
    "periodID, areaID, actionareaID, maintainerID, statusparticipantID, result, dateReg) VALUES "
    "(1, 1, 9, 9, 1, 2, 1, 1, 1, 1, 6, 40, NOW()), (2, 1, 9, 9, 1, 3, 1, 1, 1, 1, 4, 0, NOW())";

const QList<Statement>& statements()
{
    static const QList<Statement> list = {
        {"menu permissions", "SELECT `MenuItem`,`permission` FROM `tkz_permissionuser` where `roleID`=3", {}},
        {"published version", "SELECT `Version` FROM `tkz_updatearm` where`roleID`=3", {}},
        {"rating with gender and health filters", joined(RatingQueries::rating(ratingFilter(1, 0))), {}},
        {"statuses reset", joined(RatingQueries::resetStatuses(1, 1, {9, 10, 11})), {}},
        {"winners", joined(RatingQueries::markWinners(1, 1, {9, 10, 11})), {{":Winner", 20.01}}},
        {"prize-winners", joined(RatingQueries::markPrizeWinners(1, 1, {9, 10, 11})),
            {{":prizeWinnerMin", 10.0}, {":prizeWinnerMax", 20.0}}},
        // The pair lists' statements come from their own builders too.
        {"add all to the regional list", PairSql::addAll(2, 3, 4, 7, {1}), {}},
        {"add all to the municipal list", PairSql::addAll(1, 2, 3, 7, {1, 2}), {}},
        {"remove all", PairSql::removeAll({1, 2}), {}},
        {"application export, short form",
            "SELECT (SELECT `nameEdu` FROM `tkz_educationallist` WHERE id=O.`educationlListID`) as nameEdu, A.`surname`,A.`name`,A.`patronymic`, F.name as actionarea,\n"
            "CASE\nWHEN O.`hotel` = 1 THEN \"Да\"\nWHEN O.`hotel` = 0   THEN \"Нет\"\nELSE \"Не опр.\"\nEND AS hotelU\n"
            ",O.`dateIn`,O.`dateOut`,A.`phone`,\n"
            "CASE\nWHEN J.`hotel` = 1 THEN \"Да\"\nWHEN J.`hotel` = 0   THEN \"Нет\"\nELSE \"Не опр.\"\nEND AS hotelM,\n"
            "J.`surname` as surnameM, J.`name` as nameM, J.`patronymic` as patronymicM, J.`dateIn` as  dateInM, J.`dateOut` as dateOutM,\n"
            "J.`phone` as phoneM, J.`post`, J.`educationalOrg`, J.`eMail` as eMailM\n"
            "FROM `tkz_users` A ,`tkz_application` O, `tkz_areas` F,`tkz_maintainer` J\n"
            "WHERE\nO.`userID`=A.`id`\nand O.`areaID`=1\nand `levelolimpID`=3\nand O.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)\n"
            "and O.`educationlListID`=1\nand J.`id`=O.`maintainerID`\nand F.id=O.`actionareaID`",
            {}},
        {"application export, full form",
            "SELECT DISTINCT B.`surname`as param1, B.`name` as param2, B.`patronymic` as param3,\n"
            "CASE\nWHEN C.`gender` = 1 THEN \"М\"\nWHEN C.`gender` = 0   THEN \"Ж\"\nELSE \"Не опр.\"\nEND as param4,\n"
            "C.`birthday` as param5, C.`citizenship` as param6,\n"
            "CASE\nWHEN C.`ovz` = 1 THEN \"Имеются\"\nWHEN C.`ovz` = 0   THEN \"Не имеются\"\nELSE \"Не опр.\"\nEND as param7,\n"
            "D.`fullname` as param8,A.`classStudy` as param9, E.`nameStatus` as param10, A.`result` as param11,\n"
            "case when D.`adress` IS NULL or D.`adress` = \"\"\nthen \"Не определен\"\nelse D.`adress`\nend as param12,\n"
            "D.`name` as param13, J.`name` as param14,A.`classStudy` as param15,A.`classPart` as param151, I.`nameEdu` as param16,\n"
            "CASE\nWHEN A.`hotel` = 1 THEN \"Да\"\nWHEN A.`hotel` = 0   THEN \"Нет\"\nELSE \"Не опр.\"\nEND as param17,\n"
            "A.dateIn as param18, A.dateOut as param19,  B.`phone` as param20,\n"
            "K.`namementor` as param21,F.`surname` as param22,F.`name` as param23,F.`patronymic` as param24,F.`placeOfwork` as param25,F.`postWork` as param26, J.`name` as param27,\n"
            "L.`surname` as param28,L.`name` as param29,L.`patronymic` as param30,\n"
            "CASE\nWHEN L.`hotel` = 1 THEN \"Да\"\nWHEN L.`hotel` = 0   THEN \"Нет\"\nELSE \"Не опр.\"\nEND  as param31,\n"
            "L.`post` as param32,L.`educationalOrg` as param33,L.`eMail` as param34,L.`phone` as param35,L.`dateIn` as param36,L.`dateOut` as param37\n"
            "FROM `tkz_application` A, `tkz_users` B ,`tkz_users4add` C, `tkz_schools` D,`tkz_statusparticipant` E, `tkz_areas` J, `tkz_educationallist` I\n"
            ",`tkz_usersmentor` F,`tkz_usersmentortype` K,`tkz_maintainer` L, `tkz_areas` M\n"
            "WHERE\nA.`levelolimpID`=3\nand A.`areaID`=1\nand A.`userID`=B.`id`\nand A.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)\n"
            "and B.`roleID`=4\nand C.`usersID`=B.`id`\nand B.`schoolID`=D.`id`\nand E.`id`=A.`statusparticipantID`\nand J.`id`=A.`actionareaID`\n"
            "and A.`educationlListID`=I.`id`\nand F.`UsersID`=A.`userID`\nand F.`educationListID`=A.`educationlListID`\nand F.`usersmentortypeID`=K.`id`\n"
            "and F.`periodsID`=A.`periodID`\nand L.`id`=A.`maintainerID`\nand M.`id`=B.`areaID`\n and A.`educationlListID`=1\n"
            "order by param16,param1,param2,param3",
            {}},
        {"registration: new id", "select max(`id`) as maxid from `tkz_users`", {}},
        {"registration: staff data",
            "INSERT INTO `tkz_users3add`(`placeWork`, `postWork`, `user_id`) VALUES ('Не определено','Не определена',1)",
            {}},
        {"registration: subjects",
            "INSERT INTO `tkz_userseducation`(`usersID`, `educationListID`) VALUES \n(1,3),(1,5)", {}},
        {"participant row present", "SELECT count(*) as kol FROM `tkz_users4add` WHERE `usersID`=1", {}},
        {"olympiad choices",
            "INSERT INTO `tkz_userseducation`(`usersID`, `educationListID`, `periodsID`,`classPart`) VALUES "
            "(1,1,(SELECT `id` FROM `tkz_periods` WHERE `active`=1),9)",
            {}},
        {"mentor rows of the choices",
            "INSERT INTO `tkz_usersmentor`(`usersID`, `educationListID`, `periodsID`) VALUES (1,1,(SELECT `id` FROM `tkz_periods` WHERE `active`=1))",
            {}},
        {"event choices cleared",
            "DELETE FROM `tkz_userseducation_reg` WHERE `periodsID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1) and `usersID`=1",
            {}},
        {"event choices",
            "INSERT INTO `tkz_userseducation_reg`(`usersID`, `educationListID`, `periodsID`,`classPart`) VALUES (1,2,(SELECT `id` FROM `tkz_periods` WHERE `active`=1),9)",
            {}},
        {"participants report",
            "SELECT B.`nameEdu`,C.`surname`,C.`name`,C.`patronymic`,A.`classStudy`,A.`classPart`,D.`name` as areaName,A.`result`,\n"
            "case when E.`gender` = 0\nthen \"Ж\" else \"М\"\nend as gender,\ncase when E.`ovz` = 0\nthen \"Не имеются\" else \"Имеются\"\nend as ovz\n"
            ",F.`nameStatus`,E.`birthday`,E.`citizenship`,G.`fullname`,E.`snils`, G.`adress`, C.`email`,C.`phone` ,C.`id`,B.`id` as idEdu\n"
            ",concat(I.surname,\" \",I.name,\" \",I.patronymic) fioMentor, I.email as mailMentor, I.phone as phoneMentor\n"
            "FROM `tkz_application` A,`tkz_educationallist` B,`tkz_users` C, `tkz_areas` D, `tkz_users4add` E, `tkz_statusparticipant` F,`tkz_schools` G, `tkz_usersmentor` I\n"
            "WHERE A.`educationlListID`=B.`id`\nand A.`educationlListID` in (1)\nand A.`userID`=C.`id`\nand A.`levelolimpID`=2\nand A.`periodID`=1\n"
            "and A.`areaID`=D.`id`\nand A.`areaID` = 1\nand A.`classStudy` in (9,10)\nand A.`userID`=E.`usersID`\nand F.`id`=A.`statusparticipantID`\n"
            "and C.`schoolID`=G.`id`\nand C.`schoolID` in (1)\nand I.educationListID=B.`id`\nand I.UsersID=A.`userID`\nand I.periodsID=A.`periodID`\n"
            "order by B.`nameEdu`, A.`result`,A.`classStudy`,C.`surname`,C.`name`,C.`patronymic` DESC",
            {}},
        {"years on record",
            "SELECT `id`,`name` FROM `tkz_periods` WHERE `id`>=(SELECT min(`periodID`) FROM `tkz_application`) and `id`<=(SELECT max(`periodID`) FROM `tkz_application`)",
            {}},
        {"ticked olympiads", "SELECT `nameEdu`,`id` FROM `tkz_educationallist` WHERE `id` in (1)", {}},
        {"winners and prize-winners",
            "SELECT DISTINCT A.`userID`,B.`surname`,B.`name`,B.`patronymic`,C.`name` as areaName, D.`fullname`\n"
            "FROM `tkz_application` A , `tkz_users` B, `tkz_areas` C,`tkz_schools` D\nWHERE A.`educationlListID` in (1)\n"
            "and A.`statusparticipantID` in (5,6,7,10,11,12)\nand A.`areaID`=1\n"
            "and A.`userID`=B.`id` and A.`areaID`=C.`id` and D.`id`=B.`schoolID`\n"
            "Order by A.`statusparticipantID`,B.`surname`,B.`name`,B.`patronymic`",
            {}},
        {"registered since a date",
            "SELECT count(*) as kol FROM `tkz_users`\nWHERE  `dateCreate`>=:DateReg\nand `areaID`=1 and `roleID`=4",
            {{":DateReg", QDate(2025, 1, 1)}}},
        {"school activity toggle",
            "UPDATE `tkz_schools`\nSET    `isActive` = CASE\nWHEN `isActive` = 0  THEN 1\nWHEN `isActive` = 1  THEN 0\nELSE `isActive` = 1\nEND\nWHERE  `id`=1",
            {}},
        {"pupil counts of a class",
            "SELECT IFNULL(sum(`class7`),0) as class, IFNULL(sum(`ovz7`),0) as ovz FROM `tkz_studentsize`,`tkz_schools`\n"
            "WHERE `schoolID`=`tkz_schools`.`id` and `area_id`=1",
            {}},
    };
    return list;
}

}   // namespace

TEST(RuntimeSql, StatementsTheWindowsAssembleRunAgainstTheSchema)
{
    TestDb t(QString::fromUtf8(kFixture));
    QSqlDatabase db = t.db();
    for (const Statement& s : statements()) {
        ASSERT_TRUE(db.transaction());
        QSqlQuery q(db);
        bool ok = q.prepare(s.sql);
        for (const auto& b : s.binds)
            q.bindValue(b.first, b.second);
        ok = ok && q.exec();
        EXPECT_TRUE(ok) << s.what << ": " << q.lastError().text().toStdString();
        db.rollback();
    }
}

TEST(RuntimeSql, ThresholdPassMarksWinnersAndPrizeWinners)
{
    // Winners and prize-winners by score, both bounds inclusive, with the
    // thresholds bound as numbers.
    TestDb t(QString::fromUtf8(kFixture));
    t.exec("DELETE FROM tkz_application");
    t.exec(
        "INSERT INTO tkz_application (userID, classStudy, educationlListID, levelolimpID, periodID, areaID, statusparticipantID, result) VALUES "
        "(1, 9, 1, 2, 1, 1, 14, 25), (1, 9, 1, 2, 1, 1, 3, 20.01), (1, 9, 1, 2, 1, 1, 3, 20), "
        "(1, 9, 1, 2, 1, 1, 8, 10), (1, 9, 1, 2, 1, 1, 9, 9.5), (1, 8, 1, 2, 1, 1, 14, 50)");
    for (const Statement& s : statements().mid(3, 3)) {
        QSqlQuery q(t.db());
        ASSERT_TRUE(q.prepare(s.sql));
        for (const auto& b : s.binds)
            q.bindValue(b.first, b.second);
        ASSERT_TRUE(q.exec()) << s.what << ": " << q.lastError().text().toStdString();
    }
    QSqlQuery q(t.db());
    ASSERT_TRUE(q.exec("SELECT result, statusparticipantID FROM tkz_application ORDER BY result DESC"));
    QList<QPair<double, int>> got;
    while (q.next())
        got << qMakePair(q.value(0).toDouble(), q.value(1).toInt());
    // Class 8 is not among the ticked classes and keeps its status.
    const QList<QPair<double, int>> want {{50, 14}, {25, 6}, {20.01, 6}, {20, 12}, {10, 12}, {9.5, 3}};
    EXPECT_EQ(got, want);
}

TEST(RuntimeSql, RatingOfEveryFilterAndItsMentorsReadTheListedPupils)
{
    TestDb t(QString::fromUtf8(kFixture));
    // Pupil 1: class 9, a boy without limited health abilities, score 40, one mentor.
    struct Case {
        int gender, ovz;
        int rows;
    };
    const Case cases[] = {{-1, -1, 1}, {1, -1, 1}, {0, -1, 0}, {-1, 0, 1}, {1, 1, 0}};
    for (const Case& c : cases) {
        for (const QStringList& sql : {RatingQueries::rating(ratingFilter(c.gender, c.ovz)),
                 RatingQueries::mentorsOfListed(ratingFilter(c.gender, c.ovz))}) {
            QSqlQuery q(t.db());
            ASSERT_TRUE(q.exec(joined(sql))) << q.lastError().text().toStdString();
            int rows = 0;
            while (q.next())
                ++rows;
            EXPECT_EQ(rows, c.rows) << c.gender << "/" << c.ovz << ": " << sql.first().left(40).toStdString();
        }
    }
}

TEST(RuntimeSql, OneStatementStoresABatchOfScoresTheLaterRowWinning)
{
    TestDb t(QString::fromUtf8(kFixture));
    QSqlQuery q(t.db());
    ASSERT_TRUE(q.prepare(RatingQueries::storeScores(3)));
    // Rows of the workbook: pupil 1 scores 7, pupil 2 scores 8, pupil 1 again 9.
    const QVariantList values = RatingQueries::storeScoresValues({{1, 7.0}, {2, 8.0}, {1, 9.0}});
    ASSERT_EQ(values.size(), 9);
    for (int k = 0; k < values.size(); ++k)
        q.bindValue(k, values.at(k));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    EXPECT_DOUBLE_EQ(t.scalar("SELECT result FROM tkz_application WHERE id=1").toDouble(), 9);
    EXPECT_DOUBLE_EQ(t.scalar("SELECT result FROM tkz_application WHERE id=2").toDouble(), 8);
}
