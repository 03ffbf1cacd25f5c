// Statements that windows assemble at run time are not in the catalogue, but
// they name the same tables and columns.  Built by the windows' own builders
// (ids and classes written as numbers, typed values bound), each must run
// against the schema.
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include "TestDb.h"
#include "forms/PairList.h"
#include "municipal/RatingQueries.h"
#include "participants/PrizeWinner01Queries.h"
#include "participants/SetEduUserQueries.h"
#include "participants/Statistic7MQueries.h"
#include "regional/AppExportForms.h"

namespace {

// One statement to run: what labels it in a failure message, and binds pairs each named
// placeholder in sql with the value bound to it before it runs.
struct Statement {
    const char* what;
    QString sql;
    QList<QPair<QString, QVariant>> binds;
};

// Fixes area 1, olympiad 1 and classes 9 to 11, and varies only gender and ovz; the rating test
// expects -1 in either field to leave that field unfiltered.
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

// Filter for the participants report that matches the fixture's olympiad, school, area and period
// 1.
Statistic7MSql::Filter reportFilter()
{
    Statistic7MSql::Filter f;
    f.olympiads = {1};
    f.schools = {1};
    f.classes = {9, 10};
    f.level = 2;
    f.period = 1;
    f.area = 1;
    return f;
}

// Some builders return a list of lines; they are joined into one text, which is prepared or
// executed as a single statement.
QString joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

// The rows every statement reads: pupil 1 (class 9, gender 1, ovz 0) with one mentor, and two
// applications, one at level 2 with status 6 and score 40 and one at level 3 with status 4.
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
    // Built once, on the first call. The order matters: the threshold test takes entries 1 to 3 by
    // position (the reset, the winners and the prize-winners), so a new entry must not be put
    // before them.
    static const QList<Statement> list = {
        {"rating with gender and health filters", joined(RatingQueries::rating(ratingFilter(1, 0))), {}},
        {"statuses reset", joined(RatingQueries::resetStatuses(1, 1, {9, 10, 11})), {}},
        {"winners", joined(RatingQueries::markWinners(1, 1, {9, 10, 11})), {{":Winner", 20.01}}},
        {"prize-winners", joined(RatingQueries::markPrizeWinners(1, 1, {9, 10, 11})),
            {{":prizeWinnerMin", 10.0}, {":prizeWinnerMax", 20.0}}},
        {"mentors of the rating", joined(RatingQueries::mentorsOfListed(ratingFilter(-1, -1))), {}},
        {"add all to the regional list", PairSql::addAll(2, 3, 4, 7, {1}), {}},
        {"add all to the municipal list", PairSql::addAll(1, 2, 3, 7, {1, 2}), {}},
        {"remove all", PairSql::removeAll({1, 2}), {}},
        {"application export, short form", AppExport::shortSql(1, 1), {}},
        {"application export, short form, all olympiads", AppExport::shortSql(1, 0), {}},
        {"application export, short form counted", AppExport::shortCountSql(1, 1), {}},
        {"application export, full form", AppExport::fullSql(1, 1), {}},
        {"application export, full form counted", AppExport::fullCountsSql(1, 1), {}},
        {"olympiad choices kept", ChoiceSql::deleteEduNotIn(1, {1}), {}},
        {"mentor rows kept", ChoiceSql::deleteMentorsNotIn(1, {1}), {}},
        {"class of the choices", ChoiceSql::setClassPart(1, 9), {}},
        {"olympiad choices", ChoiceSql::insertEdu(1, {2}, 9), {}},
        {"olympiad choices of a class never recorded", ChoiceSql::insertEdu(1, {2}, 0), {}},
        {"mentor rows of the choices", ChoiceSql::insertMentors(1, {2}), {}},
        {"olympiads with a mentor", ChoiceSql::mentorOlympiads(1), {}},
        {"pupil locked", ChoiceSql::lockPupil(1), {}},
        {"event choices cleared", ChoiceSql::deleteEvents(1), {}},
        {"event choices", ChoiceSql::insertEvents(1, {2}, 9), {}},
        {"participants report", joined(Statistic7MSql::reportSql(reportFilter())), {}},
        {"years on record", PrizeWinner01Sql::yearsSql(), {}},
        {"ticked olympiads", PrizeWinner01Sql::olympiadsSql({1}), {}},
        {"winners and prize-winners", joined(PrizeWinner01Sql::pupilsSql({1}, 1)), {}},
        {"their history", PrizeWinner01Sql::historySql({1}, 1), {}},
    };
    return list;
}

}   // namespace

TEST(RuntimeSql, StatementsTheWindowsAssembleRunAgainstTheSchema)
{
    // Each test gets its own database loaded with the fixture, so no test sees another's changes.
    TestDb t(QString::fromUtf8(kFixture));
    QSqlDatabase db = t.db();
    for (const Statement& s : statements()) {
        // Each statement runs in its own transaction, rolled back below. Otherwise the deletes and
        // updates would change the rows the later statements read; "remove all", for example,
        // would empty the lists the exports then query.
        ASSERT_TRUE(db.transaction());
        QSqlQuery q(db);
        // When prepare fails, the && below skips exec, and the failure is still reported with the
        // statement's label.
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
    // The fixture's applications are removed so that only the six rows below decide the expected
    // statuses.
    t.exec("DELETE FROM tkz_application");
    t.exec(
        "INSERT INTO tkz_application (userID, classStudy, educationlListID, levelolimpID, periodID, areaID, statusparticipantID, result) VALUES "
        "(1, 9, 1, 2, 1, 1, 14, 25), (1, 9, 1, 2, 1, 1, 3, 20.01), (1, 9, 1, 2, 1, 1, 3, 20), "
        "(1, 9, 1, 2, 1, 1, 8, 10), (1, 9, 1, 2, 1, 1, 9, 9.5), (1, 8, 1, 2, 1, 1, 14, 50)");
    // Runs entries 1, 2 and 3 in order, with no transaction, so that each sees the one before. The
    // reset first sets every ticked class to status 3; winners (at least 20.01) become 6, and
    // prize-winners (10 to 20) become 12.
    for (const Statement& s : statements().mid(1, 3)) {
        QSqlQuery q(t.db());
        ASSERT_TRUE(q.prepare(s.sql));
        for (const auto& b : s.binds)
            q.bindValue(b.first, b.second);
        ASSERT_TRUE(q.exec()) << s.what << ": " << q.lastError().text().toStdString();
    }
    QSqlQuery q(t.db());
    // Sorted by score, so the result can be compared with the list below position by position.
    ASSERT_TRUE(q.exec("SELECT result, statusparticipantID FROM tkz_application ORDER BY result DESC"));
    QList<QPair<double, int>> got;
    while (q.next())
        got << qMakePair(q.value(0).toDouble(), q.value(1).toInt());
    // Class 8 is not among the ticked classes and keeps its status.
    const QList<QPair<double, int>> want {{50, 14}, {25, 6}, {20.01, 6}, {20, 12}, {10, 12}, {9.5, 3}};
    // Traced: 25 and 20.01 both reach 20.01 and become 6. 20 and 10 lie within the inclusive 10 to
    // 20 range and become 12. 9.5 keeps the reset's 3. Only the class 8 row keeps its status of
    // 14.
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
    // The pupil is gender 1 and ovz 0, so only a filter that asks for gender 0 or ovz 1 drops that
    // pupil. Because the pupil has one mentor, the rating and the mentors query both expect the
    // same count.
    const Case cases[] = {{-1, -1, 1}, {1, -1, 1}, {0, -1, 0}, {-1, 0, 1}, {1, 1, 0}};
    for (const Case& c : cases) {
        for (const QStringList& sql : {RatingQueries::rating(ratingFilter(c.gender, c.ovz)),
                 RatingQueries::mentorsOfListed(ratingFilter(c.gender, c.ovz))}) {
            QSqlQuery q(t.db());
            ASSERT_TRUE(q.exec(joined(sql))) << q.lastError().text().toStdString();
            int rows = 0;
            while (q.next())
                ++rows;
            // The first 40 characters of the failing query tell the rating query apart from the
            // mentors query.
            EXPECT_EQ(rows, c.rows) << c.gender << "/" << c.ovz << ": " << sql.first().left(40).toStdString();
        }
    }
}

TEST(RuntimeSql, OneStatementStoresABatchOfScoresTheLaterRowWinning)
{
    TestDb t(QString::fromUtf8(kFixture));
    QSqlQuery q(t.db());
    // The argument is the number of rows the single statement stores; here the three workbook rows
    // below.
    ASSERT_TRUE(q.prepare(RatingQueries::storeScores(3)));
    // Rows of the workbook: pupil 1 scores 7, pupil 2 scores 8, pupil 1 again 9.
    const QVariantList values = RatingQueries::storeScoresValues({{1, 7.0}, {2, 8.0}, {1, 9.0}});
    // Each stored row takes three bound values, so three rows take nine, bound by position 0 to 8.
    ASSERT_EQ(values.size(), 9);
    for (int k = 0; k < values.size(); ++k)
        q.bindValue(k, values.at(k));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    // Application 1 appears twice in the batch; the later score of 9 replaces the earlier 7.
    EXPECT_DOUBLE_EQ(t.scalar("SELECT result FROM tkz_application WHERE id=1").toDouble(), 9);
    EXPECT_DOUBLE_EQ(t.scalar("SELECT result FROM tkz_application WHERE id=2").toDouble(), 8);
}
