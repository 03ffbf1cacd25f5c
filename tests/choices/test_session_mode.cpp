// The program works whatever the server's SQL mode: against a server whose
// default has ONLY_FULL_GROUP_BY and ANSI_QUOTES, the session the program
// opens runs every statement of the catalogue and the statements the reports
// assemble, unchanged; a plain session of the same server refuses them.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "ChoicesSupport.h"
#include "ScratchServer.h"
#include "TestDb.h"
#include "data/AUnitDataMC.h"
#include "data/SqlCatalog.h"
#include "participants/PrizeWinner01Queries.h"
#include "participants/Statistic7MQueries.h"
#include "tests/db/QueryRunner.h"

namespace {

// Points TestDb at another server while alive.
class ServerEnv {
public:
    ServerEnv(int port, const QString& user, const QString& password)
    {
        for (const char* n :
            {"VELMORA_DB_PORT", "VELMORA_DB_USER", "VELMORA_DB_PASSWORD", "VELMORA_DB_HOST", "VELMORA_DB_CA"})
            m_saved << qMakePair(QByteArray(n), qgetenv(n));
        qunsetenv("VELMORA_DB_CA");   // this server offers no TLS
        qputenv("VELMORA_DB_HOST", "127.0.0.1");
        qputenv("VELMORA_DB_PORT", QByteArray::number(port));
        qputenv("VELMORA_DB_USER", user.toUtf8());
        qputenv("VELMORA_DB_PASSWORD", password.toUtf8());
    }
    ~ServerEnv()
    {
        for (const auto& [name, value] : m_saved)
            value.isNull() ? qunsetenv(name.constData()) : qputenv(name.constData(), value);
    }

private:
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

const char* kEntries =
    "INSERT INTO tkz_application (id, userID, classStudy, classPart, educationlListID, levelolimpID, periodID, areaID,"
    " actionareaID, statusparticipantID, result) VALUES"
    " (1, 100, 9, 10, 1, 2, 2, 1, 1, 6, 30), (2, 101, 8, 8, 2, 2, 2, 1, 1, 3, 20), (3, 100, 8, 8, 1, 1, 1, 1, 1, 5, 40);\n"
    "INSERT INTO tkz_winnermo (areaID, eduID, classStudy, prizeWinnerMin, prizeWinnerMax, Winner)"
    " VALUES (1, 1, 9, 10, 20, 30)";

// The report statements as the windows assemble them, and the count the
// dynamics statement was paired with (an aggregate ordered by a plain column).
QList<QPair<QString, QString>> assembled()
{
    Statistic7MSql::Filter f;
    f.olympiads = {1, 2};
    f.schools = {1, 2};
    f.classes = {8, 9, 10};
    f.level = 2;
    f.period = 2;
    f.area = 1;
    QStringList count = PrizeWinner01Sql::pupilsSql({1, 2}, 1);
    count.first() = "SELECT DISTINCT count(A.`userID`) as recordCount";
    return {
        {"participants report", Statistic7MSql::reportSql(f).join('\n')},
        {"dynamics: years", PrizeWinner01Sql::yearsSql()},
        {"dynamics: olympiads", PrizeWinner01Sql::olympiadsSql({1, 2})},
        {"dynamics: pupils", PrizeWinner01Sql::pupilsSql({1, 2}, 1).join('\n')},
        {"dynamics: history", PrizeWinner01Sql::historySql({1, 2}, 1)},
        {"dynamics: pupil count", count.join('\n')},
    };
}

QString runText(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        return q.lastError().text();
    return QString();
}

TEST(SessionMode, EveryStatementRunsOnAServerWithOnlyFullGroupByAndAnsiQuotes)
{
    // A server of the test's own whose global sql_mode is what some
    // installations run with.
    ScratchServer server;
    server.rootSql("SET GLOBAL sql_mode='ONLY_FULL_GROUP_BY,ANSI_QUOTES';"
                   "GRANT ALL PRIVILEGES ON *.* TO 'velmora'@'127.0.0.1';"
                   "GRANT ALL PRIVILEGES ON *.* TO 'velmora'@'localhost';");
    ServerEnv env(server.port(), server.user(), server.password());
    TestDb t(participantsFixture() + ";\n" + kEntries);
    ASSERT_TRUE(t.scalar("SELECT @@GLOBAL.sql_mode").toString().contains("ANSI_QUOTES"));
    ASSERT_TRUE(t.scalar("SELECT @@GLOBAL.sql_mode").toString().contains("ONLY_FULL_GROUP_BY"));
    t.startDataModule();
    QSqlDatabase program = QSqlDatabase::database(TDataMC::connectionName(), false);
    ASSERT_TRUE(program.isOpen());
    {
        QSqlQuery q(program);
        ASSERT_TRUE(q.exec("SELECT @@SESSION.sql_mode") && q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(TDataMC::kSessionSqlMode));
    }

    // The test's own session keeps the server's mode: the quoted literals and
    // the aggregate beside a plain column fail there, so the check below can fail.
    int refused = 0;
    for (const auto& [name, sql] : assembled()) {
        SCOPED_TRACE(name.toStdString());
        const QString error = runText(program, sql);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        if (!runText(t.db(), sql).isEmpty())
            ++refused;
    }
    EXPECT_GE(refused, 2);
    EXPECT_FALSE(runText(t.db(), Statistic7MSql::reportSql({{1}, {1}, {9}, 2, 2, 1}).join('\n')).isEmpty());

    for (const QString& name : SqlCatalog::names()) {
        if (name == QLatin1String("INSuser4add"))
            continue;   // belongs right after INSuser4 on the same connection
        const RunResult r = runCatalogQuery(program, name);
        EXPECT_TRUE(r.ok) << name.toStdString() << ": " << r.error.toStdString();
    }
}

}   // namespace
