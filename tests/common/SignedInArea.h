#pragma once
// The setup nearly every window suite starts from: a fresh database of the
// suite's own fixture, the data module connected to it and a coordinator of
// an area signed in, as the windows find them after a sign-in.  The database
// deletes the data module when it goes (see TestDb).
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <utility>

#include "TestDb.h"
#include "TestSupport.h"

// Who is signed in: a user and the area they coordinate.
struct Coordinator {
    int userID = 1;
    int areaID = 1;
};

class SignedInArea : public TestDb {
public:
    explicit SignedInArea(const QString& fixtureSql, Coordinator who = {}) : TestDb(fixtureSql)
    {
        startDataModule();
        signInAs(who);
    }
    // Another identity, as a new sign-in sets it.
    void signInAs(Coordinator who) const { signIn(who.userID, who.areaID); }
};

// A GoogleTest base whose every test gets its own SignedInArea in db.  The
// database goes with the test object, after the windows a derived fixture
// holds (members of the derived class are destroyed first).
//
//     class ListsTest : public SignedInAreaTest {
//     protected:
//         ListsTest() : SignedInAreaTest(listsFixture()) { }
//     };
//     TEST_F(ListsTest, ...) { WindowFixture<TFormListSchool> w; ... db->count(...) ... }
class SignedInAreaTest : public ::testing::Test {
protected:
    explicit SignedInAreaTest(QString fixtureSql, Coordinator who = {}) : m_sql(std::move(fixtureSql)), m_who(who) { }
    void SetUp() override { db = std::make_unique<SignedInArea>(m_sql, m_who); }

    std::unique_ptr<SignedInArea> db;

private:
    QString m_sql;
    Coordinator m_who;
};
