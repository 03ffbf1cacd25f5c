// The data module's shared helpers and the Dataset they work on, against the real server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "ColumnKinds.h"
#include "TestDb.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/SqlCatalog.h"

TEST(Helpers, MyUcfirst)
{
    // Input and expected output. Outer spaces are trimmed and each hyphen part is capitalised, but
    // an apostrophe starts no new part ("o'NEIL" gives "O'neil"). All-capital Cyrillic "ИВАНОВ" is
    // kept while Latin "SMITH" becomes "Smith". Blank input gives an empty string.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  анна-мария ", "Анна-Мария"},
        {"o'NEIL", "O'neil"},
        {"иванова-петрова", "Иванова-Петрова"},
        {"ИВАНОВ", "ИВАНОВ"},
        {"SMITH", "Smith"},
        {"петров-", "Петров-"},
        {"   ", ""},
        {"ёлкин", "Ёлкин"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDataMC::my_ucfirst(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Helpers, GeneratePasswordIsCapitalsWithoutZ)
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        // The length is the argument plus one: 7 gives eight letters, and 6 gives seven (checked
        // at 853).
        const QString p = TDataMC::generatePassword(7);
        EXPECT_TRUE(QRegularExpression("^[A-Y]{8}$").match(p).hasMatch()) << p.toStdString();
        seen.insert(p);
    }
    EXPECT_EQ(TDataMC::generatePassword(6).size(), 7);
    // Not drawn from a clock-seeded sequence: two hundred draws do not repeat.
    EXPECT_EQ(seen.size(), 200);
}

TEST(Helpers, Base64RoundTripOfPersonalText)
{
    // encode is the Base64 of the UTF-8 bytes.
    EXPECT_EQ(TDataMC::encode("Иванов"), QString::fromLatin1(QString("Иванов").toUtf8().toBase64()));
    EXPECT_EQ(TDataMC::decode(TDataMC::encode("Петров-Водкин")), QString("Петров-Водкин"));
    // A null QVariant decodes to an empty string rather than throwing.
    EXPECT_EQ(TDataMC::decode(QVariant()), QString());
}

class DataModuleTest : public ::testing::Test {
protected:
    // A new TestDb for each test, so rows inserted by one test are gone for the next.
    void SetUp() override
    {
        db = std::make_unique<TestDb>();
        db->startDataModule();
    }
    void TearDown() override { db.reset(); }
    std::unique_ptr<TestDb> db;
};

TEST_F(DataModuleTest, DirectoryCreateMakesTheFolderOnceAndFailsQuietly)
{
    EXPECT_TRUE(DataMC->DirectoryCreate("Списки"));
    EXPECT_TRUE(QDir(db->outputDir() + "/Списки").exists());
    // A folder that already exists still counts as success.
    EXPECT_TRUE(DataMC->DirectoryCreate("Списки"));

    // A base "folder" that is a file cannot hold folders, whoever runs the test.
    Settings s = db->settings();
    // The output base is a plain file, so no folder can be made under it.
    s.outputBase = db->outputDir() + "/plain-file";
    QFile f(s.outputBase);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A second module built from these settings; the global DataMC is left alone.
    TDataMC other(s);
    EXPECT_FALSE(other.DirectoryCreate("Рейтинги"));

    // With no settings read, the folders go beside the program, not into the
    // current directory.
    TDataMC unset {Settings()};
    EXPECT_EQ(unset.outputFolder("Списки"), QCoreApplication::applicationDirPath() + "/Списки");
}

TEST_F(DataModuleTest, DatasetBindsNamesWithoutRegardToCaseAndKeepsLiteralColons)
{
    Dataset ds;
    // The parts are joined into one statement. :areaID and :AREAid are both bound by the single
    // setParam("AreaId") below. ':notAParam' sits inside quotes and stays literal text.
    ds.setSql({"SELECT :areaID AS a, ':notAParam' AS lit, `id` FROM `tkz_areas`", "WHERE `id`=:AREAid", "ORDER BY id"});
    db->exec("INSERT INTO tkz_areas (id, name) VALUES (7, 'Район')");
    ds.setParam("AreaId", 7);
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value("a").toInt(), 7);
    EXPECT_EQ(ds.text("lit"), QString(":notAParam"));
    // Each occurrence is listed in the spelling it was written with, not in the spelling of
    // setParam.
    EXPECT_EQ(ds.paramNames(), QStringList({"areaID", "AREAid"}));

    Dataset missing;
    missing.setSqlText("SELECT * FROM tkz_areas WHERE id=:nope");
    // A parameter with no value fails at open() instead of being sent unbound.
    EXPECT_THROW(missing.open(), AppError);
}

TEST_F(DataModuleTest, SortSqlOrdersAListByTheStoredColumn)
{
    // The participant search, as its grid shows it: decoded names over Base64.
    db->execScript(
        QString("INSERT INTO tkz_users (id, roleID, surname, name, patronymic, email, areaID, isActive) VALUES"
                " (1, 4, '%1', '%4', '%5', 'a@x.ru', 1, 1),"
                " (2, 4, '%2', '%4', '%5', 'b@x.ru', 1, 1),"
                " (3, 4, '%3', '%4', '%5', 'c@x.ru', 1, 1),"
                " (4, 4, '%3', '%4', '%5', 'd@x.ru', 2, 1)"
                ";\n"
                "INSERT INTO tkz_users4add (usersID, classStudy) VALUES (1, 5), (2, 9), (3, 7), (4, 8)")
            .arg(b64("Яковлев"), b64("Андреев"), b64("Борисов"), b64("Иван"), b64("Ильич")));
    // The catalog statement is decorated with computed name fields before it is opened.
    std::unique_ptr<Dataset> ds(Dataset::fromCatalog("searchUser4"));
    TDataMC::addFioCalc(ds.get());
    TDataMC::addNameCalcs(ds.get(), "namePCalc");
    // Area 1 holds users 1 to 3; user 4 is in area 2, so three rows are expected.
    ds->setParam("areaID", 1);
    ds->setParam("searchString", "");
    ds->open();
    ASSERT_EQ(ds->recordCount(), 3);
    const auto column = [&](const char* field) {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, field).toString();
        return out;
    };

    // Title clicks: the field of the clicked column, "Calc" taken off, on the last line.
    struct {
        const char* field;
        const char* orderBy;
        QStringList surnames;
    } cases[] = {
        {"classStudy", "ORDER BY classStudy", {"Яковлев", "Борисов", "Андреев"}},
        // The joined name sorts by the stored surname: Base64 "0JD…" < "0JH…" < "0K/…".
        {"fioCalc", "ORDER BY surname", {"Андреев", "Борисов", "Яковлев"}},
        {"classStudy", "ORDER BY classStudy", {"Яковлев", "Борисов", "Андреев"}},
        {"surnameCalc", "ORDER BY surname", {"Андреев", "Борисов", "Яковлев"}},
        {"namePCalc", "ORDER BY nameP", {}},
    };
    for (const auto& c : cases) {
        DataMC->SortSQL(ds.get(), c.field);
        EXPECT_EQ(ds->sql().last(), QString(c.orderBy)) << c.field;
        EXPECT_EQ(ds->recordCount(), 3) << c.field;
        // The expected order is checked only where a case gives one.
        if (!c.surnames.isEmpty()) {
            EXPECT_EQ(column("surnameCalc"), c.surnames) << c.field;
        }
    }
    // Locating after the re-sorts shows the computed fields still follow their own row.
    ASSERT_TRUE(ds->locate("id", 2));
    EXPECT_EQ(ds->text("fioCalc"), QString("Андреев Иван Ильич"));
    EXPECT_EQ(ds->text("namePCalc"), QString("Иван"));

    // A field name is never more than a name.
    EXPECT_THROW(DataMC->SortSQL(ds.get(), "id; DROP TABLE x"), AppError);
}

TEST_F(DataModuleTest, ExistsFileServerComparesWithoutCase)
{
    Dataset edu, work;
    edu.setSqlText("SELECT 'MAT' AS PrefixEncrypt");
    work.setSqlText("SELECT 'MAT_5_3_77.pdf' AS bodyFile");
    edu.open();
    work.open();
    // PrefixEncrypt MAT with body MAT_5_3_77.pdf matches the name written mat_5_3_77.PDF.
    EXPECT_TRUE(TDataMC::ExistsFileServer(&edu, &work, {"a.pdf", "mat_5_3_77.PDF"}));
    EXPECT_FALSE(TDataMC::ExistsFileServer(&edu, &work, {}));
    EXPECT_FALSE(TDataMC::ExistsFileServer(&edu, &work, {"RUS_5_3_77.pdf"}));
}

TEST_F(DataModuleTest, PostedEditUpdatesOnlyTheAllowedColumnByKey)
{
    db->exec("INSERT INTO tkz_areas (id, name) VALUES (1, 'Первый'), (2, 'Второй')");
    Dataset ds;
    ds.setSql({"SELECT `id`, `name` FROM `tkz_areas`", "ORDER BY id"});
    ds.setUpdateTable("tkz_areas", "id", {"name"});
    ds.open();
    // Rows are ordered by id, so row 1 is id 2.
    ds.setValue(1, ds.fieldIndex("name"), "Новый");
    // id is not among the editable columns, so the UPDATE still targets id 2 and no row 99
    // appears.
    ds.setValue(1, ds.fieldIndex("id"), 99);   // not an editable column: ignored
    ds.post(1);
    EXPECT_EQ(db->scalar("SELECT name FROM tkz_areas WHERE id=2").toString(), QString("Новый"));
    EXPECT_EQ(db->scalar("SELECT name FROM tkz_areas WHERE id=1").toString(), QString("Первый"));
    EXPECT_EQ(db->count("tkz_areas WHERE id=99"), 0);
}

TEST_F(DataModuleTest, AnAliasedKeyIsPostedThroughItsColumn)
{
    db->exec("INSERT INTO tkz_areas (id, name) VALUES (1, 'Первый'), (2, 'Второй')");
    Dataset ds;
    ds.setSql({"SELECT B.`id` as Bid, B.`name` as areaName FROM `tkz_areas` B", "ORDER BY Bid"});
    // The aliases are mapped back to real columns: Bid to id, areaName to name.
    ds.setUpdateTable("tkz_areas", "Bid", {"areaName"}, {{"Bid", "id"}, {"areaName", "name"}});
    ds.open();
    ds.setValue(1, ds.fieldIndex("areaName"), "Новый");
    ds.post(1);
    EXPECT_EQ(db->scalar("SELECT name FROM tkz_areas WHERE id=2").toString(), QString("Новый"));
    EXPECT_EQ(db->scalar("SELECT name FROM tkz_areas WHERE id=1").toString(), QString("Первый"));

    // A column map never carries more than a name into the statement.
    ds.setUpdateTable("tkz_areas", "Bid", {"areaName"}, {{"Bid", "id"}, {"areaName", "name`=1, `id"}});
    ds.setValue(0, ds.fieldIndex("areaName"), "x");
    EXPECT_THROW(ds.post(0), AppError);
    EXPECT_EQ(db->scalar("SELECT name FROM tkz_areas WHERE id=1").toString(), QString("Первый"));
}

TEST_F(DataModuleTest, PendingEditsArePostedOrDroppedWhenTheRowsGo)
{
    db->exec("INSERT INTO tkz_areas (id, name) VALUES (1, 'Первый'), (2, 'Второй'), (3, 'Третий')");
    // The trigger refuses exactly the value 'нельзя', which gives a failure on the server side for
    // one row only.
    db->exec("CREATE TRIGGER refuse_area BEFORE UPDATE ON tkz_areas FOR EACH ROW "
             "BEGIN IF NEW.name = 'нельзя' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END");
    auto nameOf = [&](int id) {
        return db->scalar(QString("SELECT name FROM tkz_areas WHERE id=%1").arg(id)).toString();
    };
    Dataset ds;
    ds.setSql({"SELECT `id`, `name` FROM `tkz_areas`", "ORDER BY id"});
    ds.setUpdateTable("tkz_areas", "id", {"name"});
    ds.open();
    const int name = ds.fieldIndex("name");

    // Read again (a filter changed, a title was clicked): what was typed is stored first.
    ds.setValue(0, name, "Один");
    ds.setValue(2, name, "Три");
    // Re-reading sorted first stores both typed names.
    ds.sortBy("name");
    EXPECT_EQ(nameOf(1), "Один");
    EXPECT_EQ(nameOf(3), "Три");
    EXPECT_FALSE(ds.hasPending());

    // Closed: the same.
    ds.setValue(ds.current(), name, "Закрыт");
    const int closedId = ds.value(ds.current(), "id").toInt();
    // Closing also stores the typed edit first.
    ds.close();
    EXPECT_EQ(nameOf(closedId), "Закрыт");

    // A change the server refuses is dropped, the rows are read again and
    // show what is stored, and the refusal is reported.
    ds.setSql({"SELECT `id`, `name` FROM `tkz_areas`", "ORDER BY id"});
    ds.open();
    ds.setValue(0, name, "нельзя");
    ds.setValue(1, name, "Два");
    try {
        // Re-opening posts both edits. The refused row is dropped and reported, while row 1's edit
        // is still stored (1057), and the rows are read again.
        ds.open();
        ADD_FAILURE() << "the refusal was not reported";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("refused")) << e.message().toStdString();
    }
    EXPECT_TRUE(ds.isOpen());
    // Row 0 shows what is stored, not the refused text.
    EXPECT_EQ(ds.value(0, "name").toString(), nameOf(1));
    EXPECT_EQ(nameOf(2), "Два");

    // Dropped by choice: nothing is written.
    ds.setPendingEdits(Dataset::PendingEdits::Drop);
    ds.setValue(1, name, "Забыто");
    ds.open();
    EXPECT_EQ(nameOf(2), "Два");
    EXPECT_EQ(ds.value(1, "name").toString(), "Два");
}

TEST_F(DataModuleTest, NumbersAreShownWithoutGroupSeparators)
{
    Dataset ds;
    ds.setSqlText("SELECT 1234.5e0 AS score, 1234567 AS big, 0.25e0 AS small");
    ds.open();
    const auto shown = [&](int col) { return ds.displayText(0, col); };
    // A decimal comma and no group separator: 1234.5 shows as "1234,5", and 1234567 shows as
    // "1234567".
    EXPECT_EQ(shown(0), "1234,5");
    EXPECT_EQ(shown(1), "1234567");
    EXPECT_EQ(shown(2), "0,25");
    EXPECT_EQ(ds.editValue(0, 0).toString(), "1234,5");
}

// Long reads take their rows straight from the client library; what they hold
// must be what the driver gives for the same statement, type for type.
TEST_F(DataModuleTest, AStreamedReadGivesTheDriversValuesTypeForType)
{
    db->execScript(ColumnKinds::kTable);
    const QString sql = ColumnKinds::kRead;

    QSqlQuery driver(db->db());   // Qt's MySQL driver
    // The driver runs the statement with :from written in as 1, the same value the Dataset binds.
    ASSERT_TRUE(driver.exec(QString(sql).replace(":from", "1"))) << driver.lastError().text().toStdString();
    Dataset ds;
    ds.setSqlText(sql);
    ds.setParam("from", 1);
    ds.open();

    ASSERT_EQ(ds.recordCount(), 3);
    ASSERT_EQ(ds.fieldCount(), driver.record().count());
    // The driver's rows are stepped in step with Dataset row r, comparing name, type, null and
    // value in each column.
    for (int r = 0; driver.next(); ++r) {
        for (int c = 0; c < ds.fieldCount(); ++c) {
            SCOPED_TRACE(QString("row %1 column %2").arg(r).arg(driver.record().fieldName(c)).toStdString());
            EXPECT_EQ(ds.fieldNames().at(c), driver.record().fieldName(c));
            const QVariant ours = ds.value(r, c);
            const QVariant theirs = driver.value(c);
            EXPECT_EQ(ours.typeId(), theirs.typeId());
            EXPECT_EQ(ours.isNull(), theirs.isNull());
            EXPECT_EQ(ours, theirs) << ours.toString().toStdString() << " / " << theirs.toString().toStdString();
        }
    }
}

TEST(ParameterParser, DatasetAndCatalogueReadParametersAlike)
{
    // The colons inside the quotes, the backticks and the escaped double-quoted string are not
    // parameters, and ::p2 is not one either. Only p1, P1 and _x9 are, each turned into ? in the
    // positional text.
    const QString sql = "SELECT 'a:b', `x:y`, \"q:\\\"r\" FROM t WHERE a=:p1 and b=:P1 and c=::p2 and d=:_x9";
    const SqlCatalog::ParsedSql parsed = SqlCatalog::parseParameters(sql);
    EXPECT_EQ(parsed.occurrences, (QStringList {"p1", "P1", "_x9"}));
    EXPECT_EQ(parsed.positional, "SELECT 'a:b', `x:y`, \"q:\\\"r\" FROM t WHERE a=? and b=? and c=::p2 and d=?");
    Dataset ds;
    ds.setSqlText(sql);
    // The Dataset and the catalogue give the same names, in order, and with their own spellings.
    EXPECT_EQ(ds.paramNames(), parsed.occurrences);
    EXPECT_EQ(SqlCatalog::parameterNames(sql), (QStringList {"p1", "P1", "_x9"}));
}
