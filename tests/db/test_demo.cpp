// The small demo region, generated and loaded the way the local stack does
// it: one current school year, the demo coordinator who can sign in, and
// something to show in every list of the coordinator's area.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "Oracles.h"
#include "QueryRunner.h"
#include "TestDb.h"

namespace {

const char* kLogin = "coordinator@velmora.local";
const char* kPassword = "Demo-2026";

class Demo : public ::testing::Test {
protected:
    // Runs once for the whole suite. It makes a fresh database through TestDb, then runs the demo
    // loader script in bash against that database and waits up to 600000 ms (ten minutes). A
    // failure is not raised here: it is kept in loaded and loadOutput, so each test's SetUp can
    // report it along with the script's output.
    static void SetUpTestSuite()
    {
        db = std::make_unique<TestDb>();
        // The script writes its generated files here. The directory is removed when out leaves
        // scope at the end of SetUpTestSuite, which is after the script has finished.
        QTemporaryDir out;
        QProcess p;
        // Merging stdout and stderr lets the single readAll below collect everything the script
        // printed, for the failure message.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // The password in the client's environment, not on a command line.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSQL_PWD"), TestDb::password());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"),
            {QStringLiteral(VELMORA_SOURCE_DIR "/db/load_demo.sh"), "--size", "small", "--out", out.path(), "--host",
                TestDb::host(), "--port", QString::number(TestDb::port()), "--user", TestDb::user(), "--database",
                db->name()});
        // The wait's return value is ignored; whether the load worked is judged only from the exit
        // status and exit code below.
        p.waitForFinished(600000);
        loadOutput = QString::fromUtf8(p.readAll());
        // Both a crash (CrashExit) and any non-zero exit code count as a failed load.
        loaded = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    // The TestDb is released once, after the last test of the suite.
    static void TearDownTestSuite() { db.reset(); }

    // If the load failed, every test stops here and prints the script's combined output.
    void SetUp() override { ASSERT_TRUE(loaded) << loadOutput.toStdString(); }

    // Takes the first column of db->scalar's result as an int. A null or non-numeric value becomes
    // 0, which is why edu is checked with ASSERT_GT below.
    static int id(const QString& sql) { return db->scalar(sql).toInt(); }

    // Shared by all tests: it is created in SetUpTestSuite and released in TearDownTestSuite.
    static std::unique_ptr<TestDb> db;
    static QString loadOutput;
    static bool loaded;
};

std::unique_ptr<TestDb> Demo::db;
QString Demo::loadOutput;
bool Demo::loaded = false;

}   // namespace

TEST_F(Demo, OneCurrentSchoolYear)
{
    // Exactly one period is flagged active, and older periods exist beside it.
    EXPECT_EQ(db->count("tkz_periods WHERE active=1"), 1);
    EXPECT_GT(db->count("tkz_periods"), 1);
    // Entries of several years, so that past winners and histories exist.
    EXPECT_GT(db->count("tkz_application WHERE periodID < (SELECT id FROM tkz_periods WHERE active=1)"), 0);
}

TEST_F(Demo, TheDemoCoordinatorSignsInToTheFirstArea)
{
    QSqlQuery q(db->db());
    // Runs the catalogue's own sign-in statement rather than hand-written SQL, so the test follows
    // the columns that statement actually returns.
    ASSERT_TRUE(q.prepare(SqlCatalog::lines(QStringLiteral("Qauthorization")).join('\n')));
    q.bindValue(QStringLiteral(":login"), QString::fromLatin1(kLogin));
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("countUser").toInt(), 1);
    // The coordinator belongs to the area with the lowest id, the same area the list test picks.
    EXPECT_EQ(q.value("areaID").toInt(), id("SELECT MIN(id) FROM tkz_areas"));
    const QString hash = q.value("password").toString();
    EXPECT_FALSE(q.next());

    // A bcrypt hash of variant 2a with cost factor 10; every such hash is 60 characters long.
    EXPECT_TRUE(hash.startsWith(QLatin1String("$2a$10$"))) << hash.toStdString();
    EXPECT_EQ(hash.size(), 60);
    EXPECT_TRUE(bcryptAccepts(QString::fromLatin1(kPassword), hash));
    // A variant of the password that differs only in letter case must be rejected, so the
    // comparison is case-sensitive.
    EXPECT_FALSE(bcryptAccepts(QStringLiteral("demo-2026"), hash));

    // The only coordinator account; everyone else's hash matches no known password.
    EXPECT_EQ(db->count("tkz_users WHERE roleID=3"), 1);
    // Takes the hash of any one role-4 account; the coordinator's password must not match it.
    const QString other = db->scalar("SELECT password FROM tkz_users WHERE roleID=4 LIMIT 1").toString();
    EXPECT_FALSE(bcryptAccepts(QString::fromLatin1(kPassword), other));
    // The published version equals the program's own, so no update is offered.
    EXPECT_EQ(
        db->scalar("SELECT Version FROM tkz_updatearm WHERE roleID=3").toString(), QStringLiteral("v5.0.0 build 22"));
    // The role-3 advertisement is active, and its body is RTF whose header declares code page
    // 1251.
    EXPECT_EQ(db->scalar("SELECT isActive FROM tkz_advertisement1 WHERE roleID=3").toInt(), 1);
    EXPECT_TRUE(db->scalar("SELECT BodyAdv FROM tkz_advertisement1 WHERE roleID=3")
                    .toString()
                    .startsWith("{\\rtf1\\ansi\\ansicpg1251"));
}

TEST_F(Demo, PersonalTextIsStoredAsBase64OfNormalisedNames)
{
    QSqlQuery q(db->db());
    // Columns 0 to 2 are the three name parts and column 3 is the phone, all stored encoded.
    ASSERT_TRUE(q.exec("SELECT surname, name, patronymic, phone FROM tkz_users WHERE roleID=4"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        for (int c = 0; c < 3; ++c) {
            const QByteArray stored = q.value(c).toByteArray();
            const QString text = QString::fromUtf8(QByteArray::fromBase64(stored));
            // Decoding and then re-encoding must give back exactly the stored bytes. Plain text
            // stored as is would fail this check, because fromBase64 turns it into different
            // bytes. Invalid UTF-8 would also fail, because it decodes to replacement characters
            // that re-encode differently.
            ASSERT_EQ(QString::fromLatin1(text.toUtf8().toBase64()), QString::fromLatin1(stored));
            ASSERT_FALSE(text.isEmpty());
            // Cyrillic, first letter raised, no Latin letters.
            ASSERT_TRUE(text.at(0).isUpper()) << text.toStdString();
            ASSERT_FALSE(text.contains(QRegularExpression("[A-Za-z]"))) << text.toStdString();
        }
        // The decoded phone must start with the prefix "+7" followed by a space.
        ASSERT_TRUE(QString::fromUtf8(QByteArray::fromBase64(q.value(3).toByteArray())).startsWith("+7 "));
    }
    // Requiring more than 1000 role-4 rows ensures the demo population is large, not a handful of
    // rows.
    EXPECT_GT(rows, 1000);
    // Every role-4 row has an email with an @ and a dot after it, since the count equals rows.
    EXPECT_EQ(db->count("tkz_users WHERE roleID=4 AND email LIKE '%@%.%'"), rows);
}

TEST_F(Demo, EveryQueryRunsAndTheAreaListsHaveRows)
{
    // The same area that the sign-in test expects the coordinator to belong to.
    const int area = id("SELECT MIN(id) FROM tkz_areas");
    // The olympiad with the most scanned works of the area: it has all stages.
    const int edu = id(QStringLiteral("SELECT educationallistID FROM tkz_untestedwork WHERE areas_id=%1 "
                                      "GROUP BY educationallistID ORDER BY COUNT(*) DESC, educationallistID LIMIT 1")
                           .arg(area));
    // A result of 0 means the area has no scanned works at all.
    ASSERT_GT(edu, 0);
    // The lowest user id among the works of that area and olympiad, so this pupil surely has a
    // work there.
    const int pupil =
        id(QStringLiteral("SELECT MIN(user_id) FROM tkz_untestedwork WHERE areas_id=%1 AND educationallistID=%2")
                .arg(area)
                .arg(edu));
    const int demo = id("SELECT id FROM tkz_users WHERE roleID=3");
    const int period = id("SELECT id FROM tkz_periods WHERE active=1");
    // Parameter values by name for the catalogue queries. Numbered variants of one name carry the
    // same id, and searchstr "%" matches any text in a LIKE.
    const QHash<QString, QVariant> values {{"areaid", area}, {"areaid1", area}, {"areaid2", area}, {"area_id", area},
        {"eduid", edu}, {"eduid1", edu}, {"eduid2", edu}, {"educationllistid", edu}, {"educationllistid1", edu},
        {"userid", pupil}, {"usersid", pupil}, {"periodid", period}, {"levelid", 3}, {"classstudy", 11}, {"gender1", 0},
        {"gender2", 1}, {"period1", 1}, {"period2", 2}, {"setroleid", 4}, {"koordid", demo},
        {"login", QString::fromLatin1(kLogin)}, {"searchstr", QStringLiteral("%")}, {"datereg", QDate(2020, 1, 1)}};

    // Every catalogue statement must execute with these values. Only success is checked here; row
    // counts are checked later, for the listed queries only.
    for (const QString& name : SqlCatalog::names()) {
        if (name == QLatin1String("INSuser4add"))
            continue;   // only meaningful right after INSuser4, below
        const RunResult r = runCatalogQuery(db->db(), name, values);
        EXPECT_TRUE(r.ok) << name.toStdString() << ": " << r.error.toStdString();
    }
    {
        // Emergency registration: the participant row goes to the account just made.
        QSqlDatabase d = db->db();
        // One transaction, so that the inserted account and its participant row vanish at rollback
        // and the shared demo data stays as loaded for the other tests.
        ASSERT_TRUE(d.transaction());
        // The order matters: INSuser4 must create the account before INSuser4add refers to it.
        for (const char* name : {"INSuser4", "INSuser4add"}) {
            QSqlQuery q(d);
            ASSERT_TRUE(q.prepare(SqlCatalog::lines(QString::fromLatin1(name)).join('\n')));
            for (const QString& p : SqlCatalog::params(QString::fromLatin1(name)))
                q.bindValue(QLatin1Char(':') + p, plausibleValue(p, values));
            EXPECT_TRUE(q.exec()) << name << ": " << q.lastError().text().toStdString();
        }
        QSqlQuery check(d);
        // The highest user id is taken as the account just inserted, and exactly one tkz_users4add
        // row must point at it.
        ASSERT_TRUE(check.exec("SELECT COUNT(*) FROM tkz_users4add WHERE usersID=(SELECT MAX(id) FROM tkz_users)"));
        ASSERT_TRUE(check.next());
        EXPECT_EQ(check.value(0).toInt(), 1);
        d.rollback();
    }

    // A catalogue query name, plus values that override or add to the shared map for that query
    // alone.
    struct Listed {
        const char* query;
        QHash<QString, QVariant> extra;
    };
    // The newest group of the chosen olympiad, bound as id for GETgroupInit.
    const int group = id(QStringLiteral("SELECT MAX(id) FROM tkz_summingup WHERE EduID=%1").arg(edu));
    // The queries behind the coordinator's lists. Each must run and return at least one row with
    // the demo data.
    const QList<Listed> lists {
        {"Qauthorization", {}},
        {"isViewAnn", {}},
        {"GETadv", {}},
        {"GeneralData", {{"userid", demo}}},
        {"addDataGET", {{"userid", demo}}},
        {"GETmethod", {}},
        {"GETnameArea", {}},
        {"EDUwoc", {}},
        {"GETgroup", {}},
        {"GETgroupInit", {{"id", group}}},
        {"GETpermissionR", {}},
        {"GETstatus", {}},
        {"GETcreateRaitngFinal", {}},
        {"EDUratingFinal", {}},
        {"GETmentor", {}},
        {"GETcodeTable", {}},
        {"PassingScore", {}},
        {"GETappCreateFed", {}},
        {"GETappCreateFedSet", {}},
        {"GETwinNermo", {}},
        {"GETsubject", {}},
        {"GETappCreateReg", {}},
        {"GETappCreateRegSet", {}},
        {"EDUappCopy1", {}},
        {"Maintainer", {}},
        {"GETooMO", {}},
        {"GETcreateAppEdit", {}},
        {"GETmaintainer", {}},
        {"AREAdeleteWork", {}},
        {"GETnameFileWork", {}},
        {"EDUUploadWork", {}},
        {"GETuploadWorkA", {}},
        {"CheckPermissionWork", {}},
        {"EDUworkLoadOriginal", {}},
        {"GETloadWork", {}},
        {"GETuploadCheckWorkA", {}},
        {"GETareaID", {}},
        {"GETwoc", {}},
        {"GETwcc", {}},
        {"GETlevelExpert", {}},
        {"viewSubjects", {}},
        {"GETlistExpertM", {}},
        {"GETlistExpertS", {}},
        {"GETlistSchool", {}},
        {"GETDeleteUser", {}},
        {"GETchangeRole", {}},
        {"GETrole", {}},
        {"searchUser4", {}},
        {"GeneralDataApp", {}},
        {"GETperiod", {}},
        {"eduID", {}},
        {"ParticipantNoApp", {}},
        {"ParticipantApp", {}},
        {"ParticipantSchool", {}},
        {"searchUser4SetEduu", {}},
        {"EDUsetUser", {}},
        {"GETeduUser", {}},
        {"viewSubjectsReg", {}},
        {"searchUser4mentors", {}},
        {"GETmentors", {}},
        {"mentorType", {}},
        {"schoolMO", {}},
        {"searchGenData", {}},
        {"GETlevel", {}},
        {"EDUdiplom", {}},
        {"GETdynamic", {}},
        {"GETvictoryOld", {}},
        {"GETListPartRegion", {}},
        {"GETlistSchoolAdmin", {}},
        {"sizeDetail", {}},
        {"SizeUsersClass", {}},
        {"GETschoolNotBoss", {}},
        {"GETschoolNotUser", {}},
        {"GETschoolNotSubject", {}},
        {"GETschoolNotPart", {}},
    };
    for (const Listed& l : lists) {
        // Starts from a copy of the shared map and overlays the extras. insert replaces an
        // existing key, so for GeneralData, userid becomes the coordinator's id instead of the
        // pupil's.
        QHash<QString, QVariant> v = values;
        for (auto it = l.extra.begin(); it != l.extra.end(); ++it)
            v.insert(it.key(), it.value());
        const RunResult r = runCatalogQuery(db->db(), QString::fromLatin1(l.query), v);
        EXPECT_TRUE(r.ok) << l.query << ": " << r.error.toStdString();
        // A row count above zero shows that the demo data fills this list, not merely that the SQL
        // is valid.
        EXPECT_GT(r.rows, 0) << l.query;
    }
}

TEST_F(Demo, RegionalEntriesCarryTheirDetailsAndWorksFollowTheNamingRule)
{
    // Every entry points to an existing accompanying person (the placeholder
    // at least) and venue, so the details and export lists show all of them.
    EXPECT_EQ(db->count("tkz_application A LEFT JOIN tkz_maintainer M ON M.id=A.maintainerID WHERE M.id IS NULL"), 0);
    // The same check for the venue: every actionareaID names an existing area.
    EXPECT_EQ(db->count("tkz_application A LEFT JOIN tkz_areas R ON R.id=A.actionareaID WHERE R.id IS NULL"), 0);
    // Higher-stage entries are copies of the one below.
    EXPECT_EQ(db->count("tkz_application H WHERE H.levelolimpID > 1 AND NOT EXISTS (SELECT 1 FROM tkz_application L "
                        "WHERE L.userID=H.userID AND L.educationlListID=H.educationlListID AND L.periodID=H.periodID "
                        "AND L.levelolimpID=H.levelolimpID-1 AND L.classPart=H.classPart)"),
        0);
    // In the active year, no third-stage entry has any status other than 4.
    EXPECT_EQ(db->count("tkz_application WHERE levelolimpID=3 AND periodID=(SELECT id FROM tkz_periods WHERE active=1) "
                        "AND statusparticipantID<>4"),
        0);
    // Each work's file name is built from the olympiad's prefix, the olympiad id, the period and
    // the user. For example, prefix "X", olympiad 5, period 7 and user 12 give "X_5_7_12.pdf".
    EXPECT_EQ(db->count("tkz_untestedwork W JOIN tkz_educationallist E ON E.id=W.educationallistID "
                        "WHERE W.bodyFile <> CONCAT(E.PrefixEncrypt,'_',E.id,'_',W.period_id,'_',W.user_id,'.pdf')"),
        0);
    // Every pupil's mentor rows name a mentor type that exists.
    EXPECT_EQ(
        db->count("tkz_usersmentor M LEFT JOIN tkz_usersmentortype T ON T.id=M.usersmentortypeID WHERE T.id IS NULL"),
        0);
}
