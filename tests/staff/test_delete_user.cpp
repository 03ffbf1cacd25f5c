// Deleting an account is all or nothing: the procedure's deletes run as one
// transaction, so a lock another workstation holds on one of the last tables
// leaves the whole account in place, and the error box says why.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "DialogRecorder.h"
#include "GridDriver.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "staff/UnitDeleteUser.h"

namespace {

// Coordinator 1 of area 1; school coordinator 30 with something in each of
// the tables the procedure clears, the last of them the graded works.
QString deleteFixture()
{
    return QStringLiteral(
        "INSERT INTO tkz_areas (id, name) VALUES (1, 'Вельтинский район');\n"
        "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, areaID, schoolID, isActive) VALUES"
        " (1, 3, '%1', '%2', '%3', '', 'mk@x.ru', 1, 1, 1),"
        " (30, 7, '%4', '%2', '%3', '', 'rolev@x.ru', 1, 1, 1);\n"
        "INSERT INTO tkz_users3add (user_id, placeWork, postWork) VALUES (30, 'Школа', 'Учитель');\n"
        "INSERT INTO tkz_userseducation (usersID, educationListID, periodsID) VALUES (30, 1, 2);\n"
        "INSERT INTO tkz_application (userID, classStudy, educationlListID, levelolimpID, periodID, areaID)"
        " VALUES (30, 8, 1, 1, 2, 1);\n"
        "INSERT INTO tkz_untestedwork (areas_id, user_id, period_id, educationallistID, bodyFile)"
        " VALUES (1, 30, 2, 1, 'a.pdf');\n"
        "INSERT INTO tkz_testedwork (areas_id, user_id, period_id, educationList_id, bodyFile)"
        " VALUES (1, 30, 2, 1, 'b.pdf')")
        .arg(b64("Тестов"), b64("Тест"), b64("Тестович"), b64("Ролев"));
}

class DeleteUserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDb>(deleteFixture());
        db->startDataModule();
        db->signIn(1, 1);
        // A lock wait is given up after a second instead of the server's fifty.
        QSqlQuery q(QSqlDatabase::database(TDataMC::connectionName()));
        ASSERT_TRUE(q.exec("SET SESSION innodb_lock_wait_timeout = 1")) << q.lastError().text().toStdString();
    }
    void TearDown() override
    {
        delete DataMC;
        DataMC = nullptr;
        db.reset();
    }
    // The rows of account 30, table by table.
    QList<int> leftOf30() const
    {
        return {db->count("tkz_users WHERE id=30"), db->count("tkz_users3add WHERE user_id=30"),
            db->count("tkz_userseducation WHERE usersID=30"), db->count("tkz_application WHERE userID=30"),
            db->count("tkz_untestedwork WHERE user_id=30"), db->count("tkz_testedwork WHERE user_id=30")};
    }
    // Finds Ролев, picks his row and presses "Удалить", answering Yes.
    static void deleteRolev(WindowFixture<TFormDeleteUser>& w)
    {
        w->Edit1->setText("Ролев");
        w->BitBtn2->click();
        GridDriver grid(w->DBGrid1);
        const int row = grid.rowOf(30);
        ASSERT_GE(row, 0);
        grid.clickRow(row);
        w.dialogs().answer(QMessageBox::Yes);
        w->BitBtn3->click();
    }

    std::unique_ptr<TestDb> db;
};

TEST_F(DeleteUserTest, LockOnALaterTableLeavesTheWholeAccountAndSaysWhy)
{
    // Another workstation holds the graded work of the account.
    QSqlDatabase other = db->db();
    ASSERT_TRUE(other.transaction());
    QSqlQuery lock(other);
    ASSERT_TRUE(lock.exec("SELECT id FROM tkz_testedwork WHERE user_id=30 FOR UPDATE"));

    WindowFixture<TFormDeleteUser> w;
    deleteRolev(w);
    ASSERT_TRUE(other.rollback());

    ASSERT_EQ(w.dialogs().count(), 2) << w.dialogs().texts().join(" | ").toStdString();
    EXPECT_EQ(w.dialogs().last().kind, Dialogs::Kind::Error);
    // The window's own text, then the server's reason.
    EXPECT_TRUE(w.dialogs().last().text.startsWith("При удалении возникла ошибка.\n\r"));
    EXPECT_TRUE(w.dialogs().last().text.contains("Lock wait timeout exceeded"))
        << w.dialogs().last().text.toStdString();
    EXPECT_EQ(leftOf30(), QList<int>({1, 1, 1, 1, 1, 1}));
    // The list still shows him: nothing was deleted.
    EXPECT_GE(GridDriver(w->DBGrid1).rowOf(30), 0);

    // Once the lock is gone the same deletion goes through whole.
    w.dialogs().clear();
    deleteRolev(w);
    EXPECT_EQ(w.dialogs().count(), 1) << w.dialogs().texts().join(" | ").toStdString();
    EXPECT_EQ(leftOf30(), QList<int>({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(GridDriver(w->DBGrid1).rowOf(30), -1);
}

}   // namespace
