// The export skeleton every list window shares: never-overwritten names,
// the folder and save failures, and a failure while the cells are written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <memory>

#include "DialogRecorder.h"
#include "StaffSupport.h"
#include "TestDb.h"
#include "TestSupport.h"
#include "WorkbookOracle.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ExportFlow.h"
#include "ui/ProgressLabel.h"

namespace {

class ExportSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = new TestDb(staffFixture()); }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        startModule(db->settings());
        areas.setSql({"SELECT `id`, `name` FROM `tkz_areas`", "ORDER BY `id`"});
        areas.open();
        QDir(db->outputDir() + "/Списки").removeRecursively();
    }
    static void startModule(const Settings& s)
    {
        delete DataMC;
        DataMC = new TDataMC(s);
        DataMC->DataModuleCreate();
        db->signIn(1, 1);
    }
    static SheetDescription sheetOf(const QString& prefix)
    {
        SheetDescription d;
        d.prefix = prefix;
        d.titles = {SheetTitles::ministry(), SheetTitles::centre(), "Районы"};
        d.columns = {{"№ п/п", 5, {}, false, {}}, {"Район", 30, "name", false, {}}};
        return d;
    }
    QString listDir() const { return db->outputDir() + "/Списки"; }

    static TestDb* db;
    Dataset areas;
    QWidget grid;
    ProgressLabel progress;
};
TestDb* ExportSheetTest::db = nullptr;

TEST_F(ExportSheetTest, NamesCountFromZeroNeverOverwriteAndKeepTheBlanksOfThePrefix)
{
    DialogRecorder rec;
    DesktopRecorder desk;
    ExportFlow xls(&progress);
    const QString prefix = " Подавшие заявки ";

    QStringList saved;
    for (int i = 0; i < 3; ++i)
        saved << xls.exportList(sheetOf(prefix), &areas, &grid);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(saved.at(i), listDir() + QString("/(%1) Подавшие заявки %2.xlsx").arg(i).arg(today()));
    ASSERT_EQ(rec.count(), 3);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    EXPECT_EQ(rec.last().text, "Таблица сохранена в файле:\n\r" + saved.at(2));
    ASSERT_EQ(desk.requests().size(), 3);
    EXPECT_EQ(desk.requests().at(2).target, saved.at(2));

    // The first free number is taken again once its file is gone.
    ASSERT_TRUE(QFile::remove(saved.at(0)));
    rec.clear();
    EXPECT_EQ(xls.exportList(sheetOf(prefix), &areas, &grid), saved.at(0));
    EXPECT_EQ(rec.texts(), QStringList {"Таблица сохранена в файле:\n\r" + saved.at(0)});
    EXPECT_EQ(QDir(listDir()).entryList(QDir::Files).size(), 3);

    // The label is put away and the bar is back at the start.
    EXPECT_TRUE(progress.label()->isHidden());
    EXPECT_EQ(progress.value(), 0);
    EXPECT_EQ(dumpWorkbook(saved.at(0)).value("cells").toObject().value("B7").toObject().value("v").toString(),
        "Пустой район");
}

// A slash in the area's name or in the short date of the user's locale
// (en_US writes 12/31/25) must not lead the file into other folders.
TEST_F(ExportSheetTest, SlashesInTheNameKeepTheFileInItsFolder)
{
    struct LocaleGuard {
        QLocale saved;
        ~LocaleGuard() { QLocale::setDefault(saved); }
    } guard;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString date = today();
    ASSERT_TRUE(date.contains('/'));

    DialogRecorder rec;
    DesktopRecorder desk;
    ExportFlow xls(&progress);
    const QString saved = xls.exportList(sheetOf("Районы / школы "), &areas, &grid);

    const QString expected = listDir() + "/(0)Районы _ школы " + QString(date).replace('/', '_') + ".xlsx";
    EXPECT_EQ(saved, expected);
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Таблица сохранена в файле:\n\r" + expected);
    EXPECT_EQ(QDir(listDir()).entryList(QDir::Files), QStringList {QFileInfo(expected).fileName()});
}

// Each way an export can fail tells the user once, writes no file, opens
// nothing and gives the list back enabled on the row it was on.
TEST_F(ExportSheetTest, FailuresTellTheUserAndLeaveNothingBehind)
{
    const QString saveError = "Ошибка записи в MS Excel.\n\rСкорее всего у Вас не лицензионная версия MS Excel.\n\r"
                              "РЕКОМЕНДАЦИЯ:\n\rПеред экспортом данных откройте MS Excel и создайте пустой лист.";
    struct Case {
        const char* name;
        std::function<void(SheetDescription&)> prepare;
        Dialogs::Kind kind;
        QString text;   // empty: any text
    };
    const QList<Case> cases = {
        {"folder cannot be made",
            [&](SheetDescription&) {
                // A base "folder" that is a plain file: no folder can be made in it, even by root.
                Settings s = db->settings();
                s.outputBase = db->outputDir() + "/base-is-a-file";
                QFile f(s.outputBase);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                startModule(s);
            },
            Dialogs::Kind::Error, "Не удалось создать папку \"Списки\""},
        {"file cannot be written",
            [&](SheetDescription& d) {
                // The folder exists but nobody can create files in it.
                d.folder = "Заявки";
                QFile::remove(db->outputDir() + "/Заявки");
                ASSERT_TRUE(QFile::link("/proc", db->outputDir() + "/Заявки"));
            },
            // The box keeps the cause: the folder is a link, which no export follows.
            Dialogs::Kind::Error,
            saveError + "\n\rФайл \"" + db->outputDir() + "/Заявки/(0)Районы " + today()
                + ".xlsx\" не записан: папка \"" + db->outputDir()
                + "/Заявки\" является символической ссылкой.\n\rЗапись через ссылку попала бы в другую папку. "
                  "Замените ссылку обычной папкой."},
        {"a cell cannot be written",
            [&](SheetDescription& d) {
                d.writeRow = [](Workbook& wb, int, const Dataset&, int) { wb.range(QStringLiteral("not a cell")); };
            },
            Dialogs::Kind::Error, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startModule(db->settings());
        DialogRecorder rec;
        DesktopRecorder desk;
        ExportFlow xls(&progress);
        SheetDescription d = sheetOf("Районы ");
        c.prepare(d);
        areas.setCurrent(2);

        EXPECT_EQ(xls.exportList(d, &areas, &grid), QString());
        ASSERT_EQ(rec.count(), 1) << rec.texts().join("|").toStdString();
        EXPECT_EQ(rec.last().kind, c.kind);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(rec.last().text, c.text);
        }
        EXPECT_TRUE(desk.requests().isEmpty());
        EXPECT_EQ(xls.book(), nullptr);
        EXPECT_TRUE(grid.isEnabled());
        EXPECT_EQ(areas.current(), 2);
        EXPECT_TRUE(progress.label()->isHidden());
        EXPECT_EQ(progress.value(), 0);
        EXPECT_TRUE(QDir(DataMC->outputFolder(d.folder)).entryList({"*.xlsx"}, QDir::Files).isEmpty());
    }
}

}   // namespace
