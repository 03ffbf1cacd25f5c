// The query catalogue against the real schema: every named statement must be
// accepted and run by the server, and its text must keep the shape the
// program relies on.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <stdexcept>

#include "QueryRunner.h"
#include "TestDb.h"

namespace {

// Enough rows for the statements that copy or look up rows to find some.
const char* kFixture =
    "INSERT INTO tkz_areas (id, name) VALUES (1, 'Вельтинск');\n"
    "INSERT INTO tkz_schools (id, area_id, name, fullname, schoolstatusID, isActive) "
    "VALUES (1, 1, 'Школа №1', 'Средняя школа №1', 1, 1);\n"
    "INSERT INTO tkz_periods (id, name, active) VALUES (1, '2025-2026', 1);\n"
    "INSERT INTO tkz_educationallist (id, nameEdu, PrefixEncrypt) VALUES (1, 'Математика', 'МАТ');\n"
    "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, email, areaID, schoolID) "
    "VALUES (1, 4, 'AA==', 'AA==', 'AA==', 'p@velmora.local', 1, 1);\n"
    "INSERT INTO tkz_users4add (usersID, classStudy, gender) VALUES (1, 9, 1);\n"
    // An account without its participant row yet.
    "INSERT INTO tkz_users (id, roleID, email, areaID, schoolID) VALUES (2, 4, 'n@velmora.local', 1, 1);\n"
    "INSERT INTO tkz_application (id, userID, classStudy, classPart, educationlListID, levelolimpID, "
    "periodID, areaID, actionareaID, statusparticipantID, result) "
    "VALUES (1, 1, 9, 9, 1, 1, 1, 1, 1, 1, 50), (2, 1, 9, 9, 1, 2, 1, 1, 1, 3, 40);\n"
    "INSERT INTO tkz_winnermo (areaID, eduID, classStudy, prizeWinnerMin, prizeWinnerMax, Winner) "
    "VALUES (1, 1, 9, 10, 20, 30)";

// Depth of parentheses outside quoted text, for finding top-level clauses.
bool hasTopLevelOrderBy(const QString& sql)
{
    static const QRegularExpression orderBy(
        QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    // A quote opened by ', " or ` lasts until the same character appears again, and parentheses
    // and words inside it are ignored.
    int depth = 0;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            quote = c;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0
            && orderBy.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
                   .hasMatch())
            return true;
    }
    return false;
}

}   // namespace

TEST(Catalog, EveryQueryRunsAgainstTheSchema)
{
    TestDb t(QString::fromUtf8(kFixture));
    const QStringList names = SqlCatalog::names();
    // More than 100 names shows that the whole catalogue was loaded and not just a part of it.
    ASSERT_GT(names.size(), 100);
    for (const QString& name : names) {
        if (name == QLatin1String("INSuser4add"))
            continue;   // belongs right after INSuser4; see the registration test
        // runCatalogQuery rolls back after each statement, so every query sees only the fixture.
        // iduser is set to 2, the account that has no participant row yet.
        const RunResult r = runCatalogQuery(t.db(), name, {{"iduser", 2}});
        EXPECT_TRUE(r.ok) << name.toStdString() << ": " << r.error.toStdString();
    }
}

TEST(Catalog, TheStoredProceduresAreCalledByName)
{
    TestDb t(QString::fromUtf8(kFixture));
    // Account 5 is extra, so the stored procedures below can change and delete a user that no
    // fixture row refers to.
    t.exec(QStringLiteral("INSERT INTO tkz_users (id, roleID, email, areaID) VALUES (5, 10, 'e@velmora.local', 1)"));
    const auto call = [&](const char* query, const QHash<QString, QVariant>& values) {
        QSqlQuery q(t.db());
        ASSERT_TRUE(q.prepare(SqlCatalog::lines(QString::fromLatin1(query)).join('\n')));
        for (const QString& p : SqlCatalog::params(QString::fromLatin1(query)))
            q.bindValue(QLatin1Char(':') + p, values.value(p.toLower()));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    };
    call("SETchangeRole", {{"roleid", 11}, {"idrec", 5}});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT roleID FROM tkz_users WHERE id=5")).toInt(), 11);
    // Only account 5 is deleted, and account 1 from the fixture stays.
    call("DeleteUser", {{"roleid", 11}, {"idrecord", 5}});
    EXPECT_EQ(t.count(QStringLiteral("tkz_users WHERE id=5")), 0);
    EXPECT_EQ(t.count(QStringLiteral("tkz_users WHERE id=1")), 1);
}

TEST(Catalog, ParticipantRowGoesToTheAccountJustRegistered)
{
    TestDb t(QString::fromUtf8(kFixture));
    QSqlDatabase workstation = t.db();
    // The web site writes the same table over its own connection.
    QSqlDatabase site = QSqlDatabase::cloneDatabase(workstation, QStringLiteral("site_") + t.name());
    ASSERT_TRUE(site.open()) << site.lastError().text().toStdString();
    const auto run = [&](const char* name, const QHash<QString, QVariant>& values) {
        QSqlQuery q(workstation);
        ASSERT_TRUE(q.prepare(SqlCatalog::lines(QString::fromLatin1(name)).join('\n')));
        for (const QString& p : SqlCatalog::params(QString::fromLatin1(name)))
            q.bindValue(QLatin1Char(':') + p, plausibleValue(p, values));
        ASSERT_TRUE(q.exec()) << name << ": " << q.lastError().text().toStdString();
    };
    run("INSuser4", {{"email", QStringLiteral("new@velmora.local")}});
    const int registered = t.scalar(QStringLiteral("SELECT id FROM tkz_users WHERE email='new@velmora.local'")).toInt();
    {
        QSqlQuery other(site);
        // The site's account is newer than the one registered on the workstation. A statement that
        // took the newest account would therefore attach the participant row to it.
        ASSERT_TRUE(other.exec(
            QStringLiteral("INSERT INTO tkz_users (roleID, email, areaID) VALUES (4, 'web@velmora.local', 1)")));
    }
    run("INSuser4add", {{"classstudy", 7}, {"birthday", QDate(2013, 5, 1)}});
    // The participant row must belong to the account that INSuser4 created on this connection, and
    // none may go to the site's account.
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT classStudy FROM tkz_users4add WHERE usersID=%1").arg(registered)).toInt(), 7);
    EXPECT_EQ(
        t.count(QStringLiteral("tkz_users4add A JOIN tkz_users U ON U.id=A.usersID WHERE U.email='web@velmora.local'")),
        0);
    site.close();
    // Every handle to the clone is dropped before removeDatabase, which Qt requires to remove a
    // connection cleanly.
    site = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("site_") + t.name());
}

TEST(Catalog, SortableQueriesEndWithTheirOrderByLine)
{
    int sortable = 0;
    for (const QString& name : SqlCatalog::names()) {
        const QStringList lines = SqlCatalog::lines(name);
        ASSERT_FALSE(lines.isEmpty()) << name.toStdString();
        // The lines are joined with spaces so that a clause split across lines is still found.
        if (!hasTopLevelOrderBy(lines.join(QLatin1Char(' '))))
            continue;
        ++sortable;
        EXPECT_TRUE(lines.last().trimmed().startsWith(QLatin1String("order by"), Qt::CaseInsensitive))
            << name.toStdString() << ": last line is " << lines.last().toStdString();
        // No other line may hold the top-level ordering, or replacing the last
        // line would leave two ORDER BY clauses.
        EXPECT_FALSE(hasTopLevelOrderBy(lines.mid(0, lines.size() - 1).join(QLatin1Char(' ')))) << name.toStdString();
    }
    // More than 30 sortable statements shows that the ORDER BY check really matched something.
    EXPECT_GT(sortable, 30);
}

TEST(Catalog, ReplacingTheLastLineSortsByAnotherColumn)
{
    TestDb t(QString::fromUtf8(kFixture));
    // The surname column of the participant search, as a title click sorts it.
    QStringList lines = SqlCatalog::lines(QStringLiteral("searchUser4"));
    // Swapping only the last line changes the sort order, which is possible because sortable
    // statements end with their ORDER BY line.
    lines.last() = QStringLiteral("ORDER BY classStudy");
    QSqlQuery q(t.db());
    ASSERT_TRUE(q.prepare(lines.join('\n'))) << q.lastError().text().toStdString();
    q.bindValue(QStringLiteral(":areaID"), 1);
    q.bindValue(QStringLiteral(":searchString"), QStringLiteral(""));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    // The fixture's only participant is in class 9, so the first row proves the re-sorted
    // statement still runs and returns data.
    EXPECT_EQ(q.value(QStringLiteral("classStudy")).toInt(), 9);
}

TEST(Catalog, ParameterNamesInOrderOfFirstUse)
{
    struct Case {
        const char* query;
        QStringList params;
    };
    const Case cases[] = {
        {"GETvictoryOld", {"areaID1", "eduID1", "period1", "period2", "eduID2", "areaID2"}},
        // 'Классы: ' and the other labels hold colons inside literals.
        {"GETgroup", {"eduID"}},
        {"GETnameFileWork", {"EduID", "EduID1", "UserID"}},
        {"INSuser4", {"surname", "name", "patronymic", "phone", "email", "passwordHash", "areaID", "schoolID"}},
        {"GETmethod", {}},
        {"DeleteUser", {"roleID", "idRecord"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlCatalog::params(QString::fromLatin1(c.query)), c.params) << c.query;

    // Colons inside '…', `…` and "…" literals, the latter with an escaped quote, are not
    // parameters. The second :p1 is not counted again, and "::p2" is not a parameter at all, so
    // only p1 remains.
    EXPECT_EQ(SqlCatalog::parameterNames(
                  QStringLiteral("SELECT 'a:b', `x:y`, \"q:\\\"r\" FROM t WHERE a=:p1 and b=:p1 and c=::p2")),
        QStringList {QStringLiteral("p1")});
}

TEST(Catalog, UnknownNamesAreRefused)
{
    EXPECT_TRUE(SqlCatalog::contains(QStringLiteral("Qauthorization")));
    // Names are matched case-sensitively.
    EXPECT_FALSE(SqlCatalog::contains(QStringLiteral("qauthorization")));
    EXPECT_THROW(SqlCatalog::lines(QStringLiteral("NoSuchQuery")), std::invalid_argument);
    EXPECT_THROW(SqlCatalog::params(QStringLiteral("")), std::invalid_argument);
    // removeDuplicates() returns how many names it removed, so 0 means every name in the catalogue
    // is unique.
    EXPECT_EQ(SqlCatalog::names().removeDuplicates(), 0);
}

TEST(Catalog, EveryNameTheCodeUsesIsInTheCatalogueAndRuns)
{
    // The names as the sources write them: read through Dataset::fromCatalog,
    // SqlCatalog::lines/params, or stated as a list window's query, filter
    // query or toggle statement.
    static const QRegularExpression use(QStringLiteral(
        "(?:fromCatalog|SqlCatalog::lines|SqlCatalog::params)\\(\\s*(?:QStringLiteral\\(|QString\\(|QLatin1String\\()?\\s*\"([^\"]+)\""
        "|\\b(?:query|toggleStatement)\\s*=\\s*(?:QStringLiteral\\()?\"([^\"]+)\""));
    // QMap keeps the names sorted and stores only the first file that names each one, so every
    // name is run once.
    QMap<QString, QString> used;   // name -> first file naming it
    const QDir root(QStringLiteral(VELMORA_SOURCE_DIR));
    for (const char* folder : {"app", "account", "municipal", "regional", "works", "staff", "participants", "schools",
             "forms", "ui", "data", "export"}) {
        QDirIterator it(root.filePath(QString::fromLatin1(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = use.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                // Group 1 is empty when the second alternative matched, and then the name is taken
                // from group 2.
                const QString name = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
                if (!used.contains(name))
                    used.insert(name, root.relativeFilePath(f.fileName()));
            }
        }
    }
    // The scan sees the windows' queries, not just a few.
    ASSERT_GE(used.size(), 25) << QStringList(used.keys()).join(' ').toStdString();
    for (const char* known : {"GETcreateRaitngFinal", "importAUTO", "Qauthorization", "changeActiveUser", "GETmethod"})
        EXPECT_TRUE(used.contains(QString::fromLatin1(known))) << known;

    TestDb t(QString::fromUtf8(kFixture));
    for (auto it = used.cbegin(); it != used.cend(); ++it) {
        if (it.key() == QLatin1String("INSuser4add"))
            continue;   // belongs right after INSuser4; see the registration test
        // A name the sources use but the catalogue lacks is reported with the file that uses it,
        // and the test stops there.
        ASSERT_TRUE(SqlCatalog::contains(it.key()))
            << it.key().toStdString() << " (" << it.value().toStdString() << ") is not in the catalogue";
        const RunResult r = runCatalogQuery(t.db(), it.key(), {{"iduser", 2}});
        EXPECT_TRUE(r.ok) << it.key().toStdString() << " (" << it.value().toStdString()
                          << "): " << r.error.toStdString();
    }
}
