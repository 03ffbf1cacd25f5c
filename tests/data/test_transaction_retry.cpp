// A unit of work that loses a real deadlock to another session runs again
// from its start, as often as it was allowed; what is given up is thrown and
// leaves nothing behind.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <future>
#include <thread>

#include "TestDb.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/Transaction.h"

namespace {

// Statements go through Dataset, the way the program's own code runs them, not through the rival's
// separate QSqlDatabase connection.
void execSql(const QString& sql)
{
    Dataset q;
    q.setSqlText(sql);
    q.exec();
}

class TransactionRetry : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The tables use InnoDB for its row locks and transactions. seats is the table the two
        // sessions fight over, and ballast lets the rival write more than the program.
        db = new TestDb(
            QStringLiteral("CREATE TABLE `seats` (`id` INT PRIMARY KEY, `taker` VARCHAR(20)) ENGINE=InnoDB;\n"
                           "CREATE TABLE `ballast` (`id` INT AUTO_INCREMENT PRIMARY KEY, `n` INT) ENGINE=InnoDB"));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        // Every test starts with both seats free and ballast empty.
        db->execScript(QStringLiteral("DELETE FROM `ballast`;\n"
                                      "DELETE FROM `seats`;\n"
                                      "INSERT INTO `seats` VALUES (1, NULL), (2, NULL)"));
        db->startDataModule();
    }
    void TearDown() override
    {
        delete DataMC;
        DataMC = nullptr;
    }

    struct Outcome {
        int runs = 0;
        int thrownCode = 0;   // 0: nothing was thrown
    };

    // The program's unit takes seat 1, then seat 2; another session, on a
    // connection and thread of its own, holds seat 2 and then wants seat 1.
    // The other session has written more, so the server rolls back the
    // program's transaction as the deadlock's victim.
    static Outcome contend(int attempts)
    {
        // holding tells the main thread that the rival has locked seat 2. goAhead lets the rival
        // ask for seat 1 once the program has taken it.
        std::promise<void> holding, goAhead;
        // The rival gets its own thread because a Qt SQL connection may be used only in the thread
        // that created it.
        std::thread rival([&] {
            {
                // The inner scope destroys c and q before removeDatabase runs, so no handle to the
                // "rival" connection is still alive at that point.
                QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("rival"));
                c.setHostName(TestDb::host());
                c.setPort(TestDb::port());
                c.setUserName(TestDb::user());
                c.setPassword(TestDb::password());
                c.setDatabaseName(db->name());
                c.setConnectOptions(TestDb::connectOptions());
                // Even when the connection cannot be opened, the promises are still fulfilled, so
                // the main thread never waits forever.
                const bool open = c.open();
                QSqlQuery q(c);
                if (open) {
                    q.exec(QStringLiteral("START TRANSACTION"));
                    // The rival writes 200 rows first, which makes its transaction the larger one.
                    q.exec(QStringLiteral("INSERT INTO `ballast` (`n`) SELECT `seq` FROM seq_1_to_200"));
                    q.exec(QStringLiteral("UPDATE `seats` SET `taker`='rival' WHERE `id`=2"));
                }
                // Once signalled, the rival holds the lock on seat 2.
                holding.set_value();
                goAhead.get_future().wait();
                if (open) {
                    // This update blocks on seat 1, which the program holds. The program's wait
                    // for seat 2 then closes the cycle, the program's transaction is rolled back,
                    // and the rival goes on and commits.
                    q.exec(QStringLiteral("UPDATE `seats` SET `taker`='rival' WHERE `id`=1"));
                    q.exec(QStringLiteral("COMMIT"));
                }
            }
            QSqlDatabase::removeDatabase(QStringLiteral("rival"));
        });
        holding.get_future().wait();

        Outcome o;
        bool released = false;
        try {
            Transaction::run(
                [&] {
                    ++o.runs;
                    execSql(QStringLiteral("UPDATE `seats` SET `taker`='program' WHERE `id`=1"));
                    // A promise can be fulfilled only once, so only the first run releases the
                    // rival. By the time a retry starts, the rival has already committed.
                    if (!released) {
                        released = true;
                        goAhead.set_value();
                    }
                    execSql(QStringLiteral("UPDATE `seats` SET `taker`='program' WHERE `id`=2"));
                },
                attempts);
        } catch (const DbError& e) {
            o.thrownCode = e.nativeCode();
        }
        // This releases the rival if the unit threw before its first update, so join() cannot
        // hang.
        if (!released)
            goAhead.set_value();
        rival.join();
        return o;
    }

    static QString taker(int seat)
    {
        return db->scalar(QStringLiteral("SELECT `taker` FROM `seats` WHERE `id`=%1").arg(seat)).toString();
    }

    static TestDb* db;
};
TestDb* TransactionRetry::db = nullptr;

}   // namespace

TEST_F(TransactionRetry, ADeadlockedUnitRunsAgainAndStoresItsWork)
{
    // With two attempts, the first run loses the deadlock and the second overwrites both of the
    // rival's seats. The 200 ballast rows show that the rival's commit went through.
    const Outcome o = contend(2);
    EXPECT_EQ(o.thrownCode, 0);
    EXPECT_EQ(o.runs, 2);
    // The other session went through first; the second run came after it.
    EXPECT_EQ(taker(1), "program");
    EXPECT_EQ(taker(2), "program");
    EXPECT_EQ(db->count(QStringLiteral("`ballast`")), 200);
    EXPECT_FALSE(Transaction::inProgress());
}

TEST_F(TransactionRetry, TheLastRunsDeadlockIsThrownAndNothingOfItStays)
{
    // With one attempt, the deadlock is thrown as it is. The program's update of seat 1 was rolled
    // back, so both seats keep the rival's value.
    const Outcome o = contend(1);
    EXPECT_EQ(o.thrownCode, Transaction::kDeadlock);
    EXPECT_EQ(o.runs, 1);
    EXPECT_EQ(taker(1), "rival");
    EXPECT_EQ(taker(2), "rival");
    EXPECT_FALSE(Transaction::inProgress());
}

TEST_F(TransactionRetry, OtherFailuresAreNeverRunAgain)
{
    int runs = 0;
    try {
        Transaction::run(
            [&] {
                ++runs;
                execSql(QStringLiteral("UPDATE `seats` SET `taker`='program' WHERE `id`=1"));
                // Seat 2 already exists from SetUp, so this insert fails on the duplicate key,
                // code 1062.
                execSql(QStringLiteral("INSERT INTO `seats` VALUES (2, 'twice')"));   // duplicate key
            },
            3);
        ADD_FAILURE() << "a duplicate key passed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), 1062);
    }
    // A duplicate key is not a deadlock, so the unit runs once out of its three allowed attempts
    // and its update of seat 1 is rolled back, which leaves NULL there, read back as "".
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(taker(1), "");
}
