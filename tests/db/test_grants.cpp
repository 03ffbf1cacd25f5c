// The account of db/grants.sql on a server of the test's own (the shared
// test account may not create accounts): every statement of the program
// prepares under it, so the grants are enough; taking any one privilege of
// the script away stops some statement, so none is more than needed; and
// what the script does not grant is refused.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "ScratchServer.h"
#include "TestSupport.h"
#include "data/MariaDbDriver.h"
#include "data/SqlCatalog.h"
#include "forms/PairSql.h"
#include "municipal/RatingQueries.h"
#include "participants/PrizeWinner01Queries.h"
#include "participants/SetEduUserQueries.h"
#include "participants/Statistic7MQueries.h"
#include "regional/AppExportForms.h"

namespace {

// The database created on the scratch server and substituted for @DATABASE@ in the script.
const QString kDatabase = QStringLiteral("grants_of_the_workstation");
// The Qt connection name under which the limited account's link is registered; limited() looks it
// up by this name.
const QString kConnection = QStringLiteral("least_privileged");
// The password given to both created accounts and used to open the connection.
const QString kPassword = QStringLiteral("Least-Privileged-2041");

QString account()
{
    // Substituted for @ACCOUNT@ and used in each REVOKE and GRANT, so both host forms of the
    // account always change together.
    return QStringLiteral("'arm'@'localhost', 'arm'@'127.0.0.1'");
}

// Reads the script and fills its placeholders. An unreadable file throws, which fails whichever
// setup or test asked for the script.
QString grantsScript()
{
    QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/db/grants.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read db/grants.sql");
    return QString::fromUtf8(f.readAll())
        .replace(QStringLiteral("@ACCOUNT@"), account())
        .replace(QStringLiteral("@DATABASE@"), kDatabase);
}

// One privilege the script grants: "SELECT" on "`db`.`tkz_areas`", or
// "EXECUTE" on "PROCEDURE `db`.`changeRole`".
struct Privilege {
    QString what;
    QString object;
};

// Each GRANT line becomes one Privilege per comma-separated item. For example, "GRANT SELECT,
// INSERT ON `d`.`t` TO" gives two entries for `d`.`t`. Only objects written as a backquoted pair,
// optionally after PROCEDURE, are matched.
QList<Privilege> grantedByTheScript()
{
    // MultilineOption makes ^ match at the start of every line of the script, not only at its
    // beginning.
    static const QRegularExpression grant(
        QStringLiteral("^GRANT (.+) ON ((?:PROCEDURE )?`[^`]+`\\.`[^`]+`) TO "), QRegularExpression::MultilineOption);
    QList<Privilege> out;
    auto it = grant.globalMatch(grantsScript());
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        for (const QString& p : m.captured(1).split(QLatin1Char(',')))
            out.append({p.trimmed(), m.captured(2)});
    }
    return out;
}

struct Statement {
    QString what;
    QString sql;
};

// The catalogue, the statements the windows assemble (through their own
// builders, ids written in) and the few the program writes out itself.
QList<Statement> programStatements()
{
    QList<Statement> out;
    for (const QString& name : SqlCatalog::names())
        out.append({name, SqlCatalog::lines(name).join(QLatin1Char('\n'))});
    const auto add = [&](const char* what, const QString& sql) { out.append({QString::fromLatin1(what), sql}); };
    const auto lines = [](const QStringList& l) { return l.join(QLatin1Char('\n')); };
    // Small fixed ids are enough here: preparing a statement checks privileges on tables, not
    // whether matching rows exist.
    RatingQueries::Filter rating;
    rating.areaID = 1;
    rating.olympiadID = 1;
    rating.classes = {9, 10};
    rating.gender = 1;
    rating.ovz = 0;
    add("rating", lines(RatingQueries::rating(rating)));
    add("rating: statuses reset", lines(RatingQueries::resetStatuses(1, 1, {9})));
    add("rating: winners", lines(RatingQueries::markWinners(1, 1, {9})));
    add("rating: prize-winners", lines(RatingQueries::markPrizeWinners(1, 1, {9})));
    add("rating: mentors", lines(RatingQueries::mentorsOfListed(rating)));
    add("rating: scores stored", RatingQueries::storeScores(2));
    // Statements the program writes itself, with positional placeholders, are prepared exactly as
    // written.
    add("rating: a score edited in the grid", "UPDATE `tkz_application` SET `result`=?,`classPart`=? WHERE `id`=?");
    add("passing scores edited in the grid",
        "UPDATE `tkz_winnermo` SET `prizeWinnerMin`=?,`prizeWinnerMax`=?,`Winner`=? WHERE `id`=?");
    add("pair lists: add", PairSql::addAll(2, 3, 4, 7, {1}));
    add("pair lists: remove", PairSql::removeAll({1}));
    add("choices: lock", ChoiceSql::lockPupil(1));
    add("choices: olympiads dropped", ChoiceSql::deleteEduNotIn(1, {1}));
    add("choices: mentors dropped", ChoiceSql::deleteMentorsNotIn(1, {1}));
    add("choices: class", ChoiceSql::setClassPart(1, 9));
    add("choices: olympiads", ChoiceSql::insertEdu(1, {1}, 9));
    add("choices: mentor rows", ChoiceSql::insertMentors(1, {1}));
    add("choices: mentored olympiads", ChoiceSql::mentorOlympiads(1));
    add("choices: events dropped", ChoiceSql::deleteEvents(1));
    add("choices: events", ChoiceSql::insertEvents(1, {1}, 9));
    add("dynamics: years", PrizeWinner01Sql::yearsSql());
    add("dynamics: olympiads", PrizeWinner01Sql::olympiadsSql({1}));
    add("dynamics: pupils", lines(PrizeWinner01Sql::pupilsSql({1}, 1)));
    add("dynamics: history", PrizeWinner01Sql::historySql({1}, 1));
    Statistic7MSql::Filter report;
    report.olympiads = {1};
    report.schools = {1};
    report.classes = {9};
    report.level = 2;
    report.period = 1;
    report.area = 1;
    add("participants report", lines(Statistic7MSql::reportSql(report)));
    add("application export, short", AppExport::shortSql(1, 1));
    add("application export, short count", AppExport::shortCountSql(1, 1));
    add("application export, full", AppExport::fullSql(1, 1));
    add("application export, full counts", AppExport::fullCountsSql(1, 1));
    add("menu permissions", "SELECT `MenuItem`,`permission` FROM `tkz_permissionuser` where `roleID`=3");
    add("published version", "SELECT `Version` FROM `tkz_updatearm` where`roleID`=3");
    add("registration: the login's claim", "INSERT INTO `tkz_users3add`(`user_id`) VALUES (-7)");
    add("registration: the claim given up", "DELETE FROM `tkz_users3add` WHERE `user_id`=-7");
    add("registration: subjects", "INSERT INTO `tkz_userseducation`(`usersID`, `educationListID`) VALUES (1,1)");
    return out;
}

class GrantsTest : public ::testing::Test {
protected:
    // Uses the shared scratch server. It makes sure the server answers, creates the schema
    // database, creates both accounts and runs the grants script as root, then opens the limited
    // connection. Any failure throws and fails the whole suite.
    static void SetUpTestSuite()
    {
        server = &ScratchServer::shared();
        server->ensureAnswering();
        server->createSchemaDatabase(kDatabase);
        server->rootSql(QStringLiteral("CREATE USER 'arm'@'localhost' IDENTIFIED BY '%1';"
                                       "CREATE USER 'arm'@'127.0.0.1' IDENTIFIED BY '%1';\n")
                            .arg(kPassword)
            + grantsScript());
        QSqlDatabase db = MariaDb::addDatabase(kConnection);
        MariaDbLink link;
        link.tls = false;   // the test's own server offers none
        MariaDb::setLink(db, link);
        // A numeric address, so the connection goes over TCP to server->port().
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(server->port());
        db.setUserName(QStringLiteral("arm"));
        db.setPassword(kPassword);
        db.setDatabaseName(kDatabase);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
    }
    static void TearDownTestSuite()
    {
        // Passing false to database() looks up the connection without reopening it, before the
        // connection is removed.
        QSqlDatabase::database(kConnection, false).close();
        QSqlDatabase::removeDatabase(kConnection);
    }
    static QSqlDatabase limited() { return QSqlDatabase::database(kConnection, false); }

    // Whether the account may run the statement: its preparation (where the
    // server checks the tables' privileges), and a call run for real (the
    // procedure's right is checked when it runs), rolled back.
    static QString refusal(const QString& sql)
    {
        QSqlQuery q(limited());
        // If preparation fails, the server's error text becomes the refusal.
        if (!q.prepare(sql))
            return q.lastError().text();
        // A statement other than CALL is judged by its preparation alone.
        if (!sql.trimmed().startsWith(QLatin1String("CALL"), Qt::CaseInsensitive))
            return {};
        limited().transaction();
        // Binds 0 to every placeholder by position. For example, a CALL with two placeholders runs
        // as (0, 0).
        for (int i = 0; i < SqlCatalog::parseParameters(sql).occurrences.size(); ++i)
            q.bindValue(i, 0);
        const bool ran = q.exec();
        const QString error = q.lastError().text();
        // Undoes whatever the procedure changed, so repeated checks leave the database as it was.
        limited().rollback();
        // An empty string means the statement is allowed.
        return ran ? QString() : error;
    }

    // Points at the shared server instance; it is set in SetUpTestSuite and never deleted here.
    static ScratchServer* server;
};
ScratchServer* GrantsTest::server = nullptr;

}   // namespace

TEST_F(GrantsTest, EveryStatementOfTheProgramIsAllowed)
{
    const QList<Statement> statements = programStatements();
    // Requiring more than 150 statements keeps an empty or truncated list from passing the test
    // trivially.
    ASSERT_GT(statements.size(), 150);
    for (const Statement& s : statements)
        EXPECT_EQ(refusal(s.sql), QString()) << s.what.toStdString();
}

TEST_F(GrantsTest, EveryPrivilegeOfTheScriptIsNeededBySomeStatement)
{
    const QList<Statement> statements = programStatements();
    const QList<Privilege> privileges = grantedByTheScript();
    // The same guard for the parsed privileges: more than 50 must be found.
    ASSERT_GT(privileges.size(), 50);
    for (const Privilege& p : privileges) {
        SCOPED_TRACE((p.what + QStringLiteral(" ON ") + p.object).toStdString());
        // Revokes one privilege, counts how many statements are then refused, and grants it back.
        // Only EXPECT checks sit between the revoke and the grant, so the grant-back always runs.
        server->rootSql(QStringLiteral("REVOKE %1 ON %2 FROM %3").arg(p.what, p.object, account()));
        int stopped = 0;
        for (const Statement& s : statements)
            stopped += refusal(s.sql).isEmpty() ? 0 : 1;
        server->rootSql(QStringLiteral("GRANT %1 ON %2 TO %3").arg(p.what, p.object, account()));
        // At least one refused statement shows that this privilege is needed.
        EXPECT_GT(stopped, 0);
    }
}

TEST_F(GrantsTest, WhatTheScriptDoesNotGrantIsRefused)
{
    const char* refused[] = {
        "INSERT INTO `tkz_periods` (`name`, `active`) VALUES ('2099-2100', 1)",
        "UPDATE `tkz_areas` SET `name`='x'",
        "DELETE FROM `tkz_users` WHERE `id`=1",
        "DELETE FROM `tkz_untestedwork`",
        "UPDATE `tkz_permissionuser` SET `permission`=1",
        "SELECT * FROM `tkz_userstypedoc`",
        "CREATE TABLE `tkz_more` (`id` INT PRIMARY KEY)",
        "DROP TABLE `tkz_roles`",
        "ALTER TABLE `tkz_users` ADD `x` INT",
        "SELECT COUNT(*) FROM `mysql`.`user`",
        "CREATE DATABASE `elsewhere`",
        "GRANT SELECT ON `tkz_users` TO 'arm'@'localhost'",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        QSqlQuery q(limited());
        EXPECT_FALSE(q.exec(QString::fromUtf8(sql)));
        // These are MariaDB/MySQL access-denied error numbers: table command denied (1142),
        // database access denied (1044), access denied for the user (1045), and a specific
        // privilege required (1227).
        EXPECT_TRUE(QStringList({"1142", "1044", "1045", "1227"}).contains(q.lastError().nativeErrorCode()))
            << q.lastError().text().toStdString();
    }
}

TEST_F(GrantsTest, TheProceduresDeleteAndChangeAccountsWithTheRightToRunThemAlone)
{
    // Root inserts user 41 with role 10 and its tkz_users3add row; the limited account must then
    // change that user's role and delete it through the procedures alone.
    server->rootSql(QStringLiteral("USE `%1`;"
                                   "INSERT INTO tkz_users (id, roleID, email, areaID) VALUES (41, 10, 'e@x.ru', 1);"
                                   "INSERT INTO tkz_users3add (user_id, placeWork) VALUES (41, 'Школа');")
                        .arg(kDatabase));
    // Binds the role first and the user second, by position.
    const auto run = [](const char* name, int role, int user) {
        QSqlQuery q(limited());
        ASSERT_TRUE(q.prepare(SqlCatalog::lines(QString::fromLatin1(name)).join(QLatin1Char('\n'))));
        q.addBindValue(role);
        q.addBindValue(user);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    };
    // Returns -1 when the query fails or returns no row, so a failure is never mistaken for a real
    // count of 0.
    const auto count = [](const QString& sql) {
        QSqlQuery q(limited());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    };
    run("SETchangeRole", 11, 41);
    EXPECT_EQ(count(QStringLiteral("SELECT roleID FROM tkz_users WHERE id=41")), 11);
    // The check that follows shows that the procedure also removes the user's tkz_users3add row.
    run("DeleteUser", 11, 41);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tkz_users WHERE id=41")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tkz_users3add WHERE user_id=41")), 0);
}
