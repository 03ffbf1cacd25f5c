// The shared schema as loaded from db/schema.sql: the reference rows and
// column defaults the program relies on, and the two stored procedures.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "TestDb.h"

namespace {

QString text(const TestDb& t, const QString& sql)
{
    return t.scalar(sql).toString();
}

}   // namespace

TEST(Schema, ReferenceRowsCarryTheNamesTheProgramShows)
{
    TestDb t;
    const struct {
        int id;
        const char* name;
    } statuses[] = {
        {3, "Участник муниципального этапа"},
        {6, "Победитель муниципального этапа"},
        {8, "Победитель прошлых лет"},
        {9, "Экстренно добавленный"},
        {12, "Призер муниципального этапа"},
        {14, "Не прибыл на муниципальный этап"},
    };
    for (const auto& s : statuses)
        EXPECT_EQ(text(t, QStringLiteral("SELECT nameStatus FROM tkz_statusparticipant WHERE id=%1").arg(s.id)),
            QString::fromUtf8(s.name));
    for (int id : {4, 5, 7, 10, 11, 15})
        EXPECT_EQ(t.count(QStringLiteral("tkz_statusparticipant WHERE id=%1").arg(id)), 1) << id;

    EXPECT_EQ(text(t, "SELECT titleStatus FROM tkz_schoolstatus WHERE id=1"), QStringLiteral("Городская"));
    EXPECT_EQ(text(t, "SELECT titleStatus FROM tkz_schoolstatus WHERE id=2"), QStringLiteral("Сельская"));
    EXPECT_EQ(t.count("tkz_levelolimp WHERE id IN (1,2,3)"), 3);
    for (int role : {3, 4, 7, 10, 11})
        EXPECT_EQ(t.count(QStringLiteral("tkz_roles WHERE id=%1 AND isActive=1").arg(role)), 1) << role;
    EXPECT_GT(t.count("tkz_usersmentortype"), 0);
    EXPECT_GT(t.count("tkz_userstypedoc"), 0);

    // Roles a coordinator may assign: never 2, 5, 6, 8, 9, 54279 or inactive ones.
    QSqlQuery q(t.db());
    ASSERT_TRUE(q.exec("SELECT id FROM tkz_roles WHERE isActive=1 AND id NOT IN (2,5,6,8,9,54279) ORDER BY id"));
    QList<int> offered;
    while (q.next())
        offered << q.value(0).toInt();
    EXPECT_EQ(offered, (QList<int> {3, 4, 7, 10, 11}));
}

TEST(Schema, DefaultsFillWhatTheInsertsLeaveOut)
{
    TestDb t;
    // An accompanying person added without an activity flag is active.
    t.exec(
        "INSERT INTO tkz_maintainer (areaID, surname, name, patronymic, hotel) VALUES (1, 'Иванов', 'Иван', 'Иванович', 0)");
    EXPECT_EQ(t.scalar("SELECT isActive FROM tkz_maintainer WHERE surname='Иванов'").toInt(), 1);

    // Mentor rows made with an olympiad choice name an existing mentor type.
    t.exec("INSERT INTO tkz_usersmentor (usersID, educationListID, periodsID) VALUES (1, 1, 1)");
    EXPECT_EQ(t.count("tkz_usersmentor A JOIN tkz_usersmentortype B ON B.id = A.usersmentortypeID"), 1);

    // An entry made without an accompanying person points to the placeholder,
    // which exists and is never offered for choice.
    t.exec("INSERT INTO tkz_application (userID, levelolimpID) VALUES (1, 1)");
    EXPECT_EQ(
        t.count("tkz_application A JOIN tkz_maintainer M ON M.id = A.maintainerID WHERE M.id = 146 AND M.isActive = 0"),
        1);

    // Cyrillic text survives a round trip; the tables are not latin1.
    t.exec("INSERT INTO tkz_areas (name) VALUES ('Озёрский район')");
    EXPECT_EQ(text(t, "SELECT name FROM tkz_areas"), QStringLiteral("Озёрский район"));

    // The demo's schema keeps one threshold row per area, olympiad and class;
    // the shared database promises no such key, and there a second is stored.
    t.exec("INSERT INTO tkz_winnermo (areaID, eduID, classStudy) VALUES (1, 1, 9)");
    QSqlQuery dup(t.db());
    EXPECT_EQ(dup.exec("INSERT INTO tkz_winnermo (areaID, eduID, classStudy) VALUES (1, 1, 9)"),
        TestDb::schemaForm() != QLatin1String("demo"));
}

// The forms the suites run on: the demo's four unique keys beyond the primary
// ones, none in the contract's form, and the strict form's foreign keys refuse
// a row whose reference is missing.
TEST(Schema, EachFormHasTheKeysItsNameSays)
{
    TestDb t;
    const int unique = t.scalar("SELECT COUNT(DISTINCT TABLE_NAME, INDEX_NAME) FROM information_schema.STATISTICS"
                                " WHERE TABLE_SCHEMA=DATABASE() AND NON_UNIQUE=0 AND INDEX_NAME<>'PRIMARY'")
                           .toInt();
    const int foreign = t.scalar("SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS"
                                 " WHERE CONSTRAINT_SCHEMA=DATABASE()")
                            .toInt();
    const QString form = TestDb::schemaForm();
    EXPECT_EQ(unique, form == QLatin1String("demo") ? 4 : 0) << form.toStdString();
    EXPECT_EQ(foreign, form == QLatin1String("strict") ? 27 : 0) << form.toStdString();

    // The test's own connection loads fixtures unchecked; the program's checks.
    QSqlQuery q(t.db());
    ASSERT_TRUE(q.exec("SET SESSION foreign_key_checks=1"));
    EXPECT_EQ(q.exec("INSERT INTO tkz_users4add (usersID, classStudy) VALUES (999999, 9)"),
        form != QLatin1String("strict"));
    ASSERT_TRUE(q.exec("SET SESSION foreign_key_checks=0"));
}

TEST(Schema, DeleteUserRemovesTheAccountWithWhatHangsOnIt)
{
    TestDb t(QStringLiteral(
        "INSERT INTO tkz_users (id, roleID, email, areaID) VALUES (10, 4, 'a@velmora.local', 1), (11, 4, 'b@velmora.local', 1);\n"
        "INSERT INTO tkz_users4add (usersID, classStudy) VALUES (10, 9), (11, 9);\n"
        "INSERT INTO tkz_userseducation (usersID, educationListID, periodsID) VALUES (10, 1, 1), (11, 1, 1);\n"
        "INSERT INTO tkz_usersmentor (usersID, educationListID, periodsID) VALUES (10, 1, 1);\n"
        "INSERT INTO tkz_application (userID, educationlListID, levelolimpID, periodID) VALUES (10, 1, 1, 1), (11, 1, 1, 1);\n"
        "INSERT INTO tkz_untestedwork (areas_id, user_id, period_id, educationallistID, bodyFile) VALUES (1, 10, 1, 1, 'x.pdf')"));

    // A role that the account does not hold deletes nothing.
    t.exec("CALL tkz_deleteUser(7, 10)");
    EXPECT_EQ(t.count("tkz_users WHERE id=10"), 1);

    t.exec("CALL tkz_deleteUser(4, 10)");
    EXPECT_EQ(t.count("tkz_users WHERE id=10"), 0);
    for (const char* rest :
        {"tkz_users4add WHERE usersID=10", "tkz_userseducation WHERE usersID=10", "tkz_usersmentor WHERE usersID=10",
            "tkz_application WHERE userID=10", "tkz_untestedwork WHERE user_id=10"})
        EXPECT_EQ(t.count(QString::fromLatin1(rest)), 0) << rest;
    // The other pupil keeps everything.
    EXPECT_EQ(t.count("tkz_users WHERE id=11"), 1);
    EXPECT_EQ(t.count("tkz_users4add WHERE usersID=11"), 1);
    EXPECT_EQ(t.count("tkz_application WHERE userID=11"), 1);
}

TEST(Schema, ChangeRoleGivesTheNewRoleOnly)
{
    TestDb t(QStringLiteral(
        "INSERT INTO tkz_users (id, roleID, email, areaID) VALUES (20, 10, 'e@velmora.local', 1), (21, 10, 'f@velmora.local', 1)"));
    t.exec("CALL changeRole(7, 20)");
    EXPECT_EQ(t.scalar("SELECT roleID FROM tkz_users WHERE id=20").toInt(), 7);
    EXPECT_EQ(t.scalar("SELECT roleID FROM tkz_users WHERE id=21").toInt(), 10);
}
