// The program's own driver over the client library against Qt's MySQL driver
// on the same database: the values it reads (text and prepared statements),
// the values it binds, its errors, transactions and the procedures' results.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

#include "ColumnKinds.h"
#include "TestDb.h"
#include "data/AUnitDataMC.h"

namespace {

class MariaDbDriverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDb(QStringLiteral(
            "CREATE TABLE `bound` (`id` INT AUTO_INCREMENT PRIMARY KEY, `t` TEXT, `v` VARCHAR(80), `bl` BLOB, "
            "`dt` DATE, `ts` DATETIME, `tm` TIME, `i` INT, `l` BIGINT, `f` DOUBLE, `flag` TINYINT, "
            "`dec` DECIMAL(8,3));\n"
            "CREATE TABLE `unique_names` (`name` VARCHAR(20) PRIMARY KEY);\n"
            "CREATE PROCEDURE `two_lists`() BEGIN SELECT 1 AS `a`; SELECT 2 AS `b`; END"));
        db->execScript(ColumnKinds::kTable);
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        db->exec(QStringLiteral("DELETE FROM `bound`"));
        db->exec(QStringLiteral("DELETE FROM `unique_names`"));
        db->startDataModule();
    }
    void TearDown() override
    {
        delete DataMC;
        DataMC = nullptr;
    }
    static QSqlDatabase ours() { return QSqlDatabase::database(TDataMC::connectionName(), false); }
    static QSqlDatabase theirs() { return db->db(); }

    static TestDb* db;
};
TestDb* MariaDbDriverTest::db = nullptr;

TEST_F(MariaDbDriverTest, ReadsGiveTheValuesOfQtsDriverTypeForType)
{
    const QString text = QString(ColumnKinds::kRead).replace(":from", "1");
    {
        SCOPED_TRACE("text");
        QSqlQuery a(ours()), b(theirs());
        ASSERT_TRUE(a.exec(text)) << a.lastError().text().toStdString();
        ASSERT_TRUE(b.exec(text)) << b.lastError().text().toStdString();
        EXPECT_EQ(a.size(), b.size());
        ColumnKinds::expectSameRows(a, b);
    }
    for (bool forwardOnly : {false, true}) {
        SCOPED_TRACE(forwardOnly ? "prepared, forward only" : "prepared");
        QSqlQuery a(ours()), b(theirs());
        a.setForwardOnly(forwardOnly);
        b.setForwardOnly(forwardOnly);
        for (QSqlQuery* q : {&a, &b}) {
            ASSERT_TRUE(q->prepare(ColumnKinds::kRead)) << q->lastError().text().toStdString();
            q->bindValue(":from", 1);
            ASSERT_TRUE(q->exec()) << q->lastError().text().toStdString();
        }
        EXPECT_EQ(a.size(), b.size());
        ColumnKinds::expectSameRows(a, b);
    }
}

// Every kind of value a window binds, and texts that would change a statement
// pasted into it: each driver stores one row, and the rows must be equal.
TEST_F(MariaDbDriverTest, BoundValuesAreStoredAsQtsDriverStoresThem)
{
    const QString tricky = QStringLiteral("O'Brien \"Бэкслэш\\\" \\'; DROP TABLE `bound`; -- Привет, мир");
    struct Case {
        const char* name;
        QVariant t, v, bl, dt, ts, tm, i, l, f, flag, dec;
    };
    const Case cases[] = {
        {"quotes, backslashes, Cyrillic", tricky, QStringLiteral("' OR '1'='1"), QByteArray("\0\x01\xff'\\\"", 6),
            QDate(2026, 9, 1), QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30)), QTime(8, 30), -5,
            qlonglong(9000000000), 0.1, true, QStringLiteral("12.345")},
        {"empty values", QStringLiteral(""), QStringLiteral(""), QByteArray(""), QDate(1900, 1, 1),
            QDateTime(QDate(2000, 2, 29), QTime(0, 0)), QTime(0, 0), 0, qlonglong(0), 0.0, false, 0},
        {"nulls", QString(), QVariant(), QByteArray(), QDate(), QDateTime(), QTime(),
            QVariant(QMetaType::fromType<int>()), QVariant(), QVariant(QMetaType::fromType<double>()), QVariant(),
            QVariant()},
        {"other widths", QStringLiteral("ё"), 42, QStringLiteral("text as bytes"), QStringLiteral("2026-01-31"),
            QDateTime(QDate(2026, 3, 29), QTime(2, 30, 15, 250)), QStringLiteral("-12:00:00"), uint(7), qulonglong(5),
            -1e300, 7, 1.5},
    };
    const QString insert =
        QStringLiteral("INSERT INTO `bound` (`t`, `v`, `bl`, `dt`, `ts`, `tm`, `i`, `l`, `f`, `flag`, `dec`) "
                       "VALUES (:t, :v, :bl, :dt, :ts, :tm, :i, :l, :f, :flag, :dec)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM `bound`"));
        QVariant ids[2];
        int n = 0;
        for (QSqlDatabase conn : {ours(), theirs()}) {
            QSqlQuery q(conn);
            ASSERT_TRUE(q.prepare(insert)) << q.lastError().text().toStdString();
            q.bindValue(":t", c.t);
            q.bindValue(":v", c.v);
            q.bindValue(":bl", c.bl);
            q.bindValue(":dt", c.dt);
            q.bindValue(":ts", c.ts);
            q.bindValue(":tm", c.tm);
            q.bindValue(":i", c.i);
            q.bindValue(":l", c.l);
            q.bindValue(":f", c.f);
            q.bindValue(":flag", c.flag);
            q.bindValue(":dec", c.dec);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            EXPECT_EQ(q.numRowsAffected(), 1);
            ids[n++] = q.lastInsertId();
        }
        ASSERT_TRUE(ids[0].isValid());
        EXPECT_EQ(ids[1].toLongLong(), ids[0].toLongLong() + 1);
        EXPECT_EQ(ids[0].typeId(), ids[1].typeId());

        QSqlQuery read(theirs());
        ASSERT_TRUE(read.exec("SELECT * FROM `bound` ORDER BY `id`"));
        ASSERT_TRUE(read.next());
        QVector<QVariant> first;
        for (int col = 1; col < read.record().count(); ++col)
            first << read.value(col);
        ASSERT_TRUE(read.next());
        for (int col = 1; col < read.record().count(); ++col) {
            SCOPED_TRACE(read.record().fieldName(col).toStdString());
            EXPECT_EQ(first.at(col - 1), read.value(col));
            EXPECT_EQ(first.at(col - 1).isNull(), read.value(col).isNull());
        }
        EXPECT_FALSE(read.next());
    }
    // The text reached the table as it was typed.
    db->exec(QStringLiteral("DELETE FROM `bound`"));
    QSqlQuery q(ours());
    ASSERT_TRUE(q.prepare("INSERT INTO `bound` (`t`) VALUES (?)"));
    q.addBindValue(tricky);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    EXPECT_EQ(db->scalar("SELECT `t` FROM `bound`").toString(), tricky);
    ASSERT_TRUE(q.prepare("SELECT COUNT(*) FROM `bound` WHERE `t`=?"));
    q.addBindValue(tricky);
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(MariaDbDriverTest, ErrorsCarryTheServersNumbersAsQtsDriverGivesThem)
{
    struct Case {
        const char* name;
        bool prepared;
        const char* sql;
        const char* code;
    };
    const Case cases[] = {
        {"duplicate key, prepared", true, "INSERT INTO `unique_names` VALUES ('same')", "1062"},
        {"duplicate key, text", false, "INSERT INTO `unique_names` VALUES ('same')", "1062"},
        {"no such table, prepared", true, "SELECT * FROM `missing`", "1146"},
        {"no such table, text", false, "SELECT * FROM `missing`", "1146"},
        {"syntax, prepared", true, "SELEKT 1", "1064"},
        {"signalled by the server, text", false, "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'отказано'", "1644"},
    };
    db->exec(QStringLiteral("INSERT INTO `unique_names` VALUES ('same')"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSqlError errors[2];
        int n = 0;
        for (QSqlDatabase conn : {ours(), theirs()}) {
            QSqlQuery q(conn);
            const bool ok = c.prepared ? (q.prepare(c.sql) && q.exec()) : q.exec(c.sql);
            EXPECT_FALSE(ok);
            errors[n++] = q.lastError();
        }
        EXPECT_EQ(errors[0].nativeErrorCode(), c.code);
        EXPECT_EQ(errors[1].nativeErrorCode(), c.code);
        EXPECT_EQ(errors[0].type(), errors[1].type());
        EXPECT_EQ(errors[0].databaseText(), errors[1].databaseText());
        EXPECT_FALSE(errors[0].databaseText().isEmpty());
    }
    EXPECT_TRUE(QSqlQuery(ours()).exec("SELECT 1"));   // the link is still good
}

TEST_F(MariaDbDriverTest, TransactionsOfTheDriverCommitAndRollBack)
{
    QSqlDatabase conn = ours();
    ASSERT_TRUE(conn.driver()->hasFeature(QSqlDriver::Transactions));
    ASSERT_TRUE(conn.transaction()) << conn.lastError().text().toStdString();
    EXPECT_TRUE(QSqlQuery(conn).exec("INSERT INTO `unique_names` VALUES ('rolled back')"));
    EXPECT_EQ(db->count("`unique_names`"), 0);   // not seen outside the transaction
    ASSERT_TRUE(conn.rollback());
    EXPECT_EQ(db->count("`unique_names`"), 0);

    ASSERT_TRUE(conn.transaction());
    EXPECT_TRUE(QSqlQuery(conn).exec("INSERT INTO `unique_names` VALUES ('kept')"));
    ASSERT_TRUE(conn.commit());
    EXPECT_EQ(db->count("`unique_names` WHERE `name`='kept'"), 1);
}

TEST_F(MariaDbDriverTest, FeaturesAreThoseOfQtsDriverButForFurtherResultSets)
{
    using F = QSqlDriver::DriverFeature;
    for (F f : {QSqlDriver::Transactions, QSqlDriver::QuerySize, QSqlDriver::BLOB, QSqlDriver::Unicode,
             QSqlDriver::PreparedQueries, QSqlDriver::NamedPlaceholders, QSqlDriver::PositionalPlaceholders,
             QSqlDriver::LastInsertId, QSqlDriver::BatchOperations, QSqlDriver::SimpleLocking,
             QSqlDriver::LowPrecisionNumbers, QSqlDriver::EventNotifications, QSqlDriver::FinishQuery,
             QSqlDriver::CancelQuery})
        EXPECT_EQ(ours().driver()->hasFeature(f), theirs().driver()->hasFeature(f)) << int(f);
    // A procedure's results after the first are read and dropped, never offered.
    EXPECT_FALSE(ours().driver()->hasFeature(QSqlDriver::MultipleResultSets));
    for (bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "text");
        QSqlQuery q(ours());
        ASSERT_TRUE(prepared ? q.prepare("CALL two_lists()") && q.exec() : q.exec("CALL two_lists()"))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.record().fieldName(0), "a");
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_FALSE(q.nextResult());
        // The link is ready for the next statement.
        QSqlQuery next(ours());
        ASSERT_TRUE(next.exec("SELECT 3")) << next.lastError().text().toStdString();
        ASSERT_TRUE(next.next());
        EXPECT_EQ(next.value(0).toInt(), 3);
    }
}

}   // namespace
