// The regional application list worked as the coordinator works it: the
// moves between the two grids, sorting, the class filter, colours, the
// preliminary workbook, and a pupil moved by two coordinators at once.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <future>
#include <thread>

#include "SignedInArea.h"
#include "StageSupport.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WorkbookOracle.h"
#include "data/AUnitDataMC.h"
#include "data/SqlCatalog.h"
#include "regional/UnitAppCreateRegion.h"
#include "ui/ClassChecks.h"

using namespace stage;

namespace {

// Area 1: four candidates; Дмитриев, a pupil of area 1, is on area 2's
// regional list (listed by his area, not a candidate); Егорова belongs to
// area 2; Жуков and Зайцева are on area 1's list already.
QString regionFixture()
{
    QString sql = baseSql();
    sql += pupil(101, "Андреев", "Антон") + pupil(102, "Борисова", "Бэла", 1, 2, 0) + pupil(103, "Васильев", "Виктор")
        + pupil(104, "Григорьева", "Галина", 1, 2, 0) + pupil(105, "Дмитриев", "Денис")
        + pupil(106, "Егорова", "Елена", 2, 3, 0) + pupil(107, "Жуков", "Жан") + pupil(108, "Зайцева", "Зоя", 1, 1, 0);
    sql += entry({1001, 101, 2, 9, 9, 9.5}) + entry({1002, 102, 2, 10, 10, 10}) + entry({1003, 103, 2, 11, 11, 100})
        + entry({1004, 104, 2, 9, 9, 55}) + entry({1005, 105, 2, 10, 10, 40})
        + entry({1105, 105, 3, 10, 10, 0, 4, kNow, 2}) + entry({1006, 106, 2, 10, 10, 70, 3, kNow, 2})
        + entry({1007, 107, 2, 10, 9, 30}) + entry({1107, 107, 3, 10, 9, 0, 4}) + entry({1008, 108, 2, 9, 10, 35})
        + entry({1108, 108, 3, 9, 10, 0, 4});
    return sql;
}

class RegionList : public ::testing::Test {
protected:
    SignedInArea db {regionFixture()};
};

TEST_F(RegionList, CandidatesAreTheAreasMunicipalEntriesNotOnAnyRegionalList)
{
    WindowFixture<TFormAppCreateRegion> w;
    EXPECT_EQ(w->windowTitle(), "Формирование списка (заявки) на участие в региональном этапе олимпиад");
    EXPECT_EQ(names(w->StringGrid1),
        QStringList({"Андреев Антон Иванович", "Борисова Бэла Иванович", "Васильев Виктор Иванович",
            "Григорьева Галина Иванович"}));
    EXPECT_EQ(
        names(w->StringGrid2), QStringList({"Дмитриев Денис Иванович", "Жуков Жан Иванович", "Зайцева Зоя Иванович"}));
    // The municipal result of each list entry, "text=id" pairs behind the grid.
    EXPECT_EQ(column(w->StringGrid2, 1), QStringList({"40", "30", "35"}));
    EXPECT_EQ(w->StringGrid1->list(0).strings().first(), "Андреев Антон Иванович=1001");
    for (QToolButton* b : {w->SpeedButton1, w->SpeedButton2, w->SpeedButton3, w->SpeedButton4})
        EXPECT_TRUE(b->isEnabled());

    // An olympiad without municipal entries: header only, no moves.
    w->DBLookupComboBox1->setKeyValue(kPhysics);
    EXPECT_EQ(w->StringGrid1->rows(), 0);
    EXPECT_EQ(w->StringGrid2->rows(), 0);
    for (QToolButton* b : {w->SpeedButton1, w->SpeedButton2, w->SpeedButton3, w->SpeedButton4})
        EXPECT_FALSE(b->isEnabled());
}

// Results and classes sort as numbers; a Shift range acts on the rows shown.
TEST_F(RegionList, ShiftRangeMovesExactlyTheShownIds)
{
    WindowFixture<TFormAppCreateRegion> w;
    w->StringGrid1->horizontalHeader()->sectionClicked(2);   // "Результат"
    EXPECT_EQ(column(w->StringGrid1, 2), QStringList({"9,5", "10", "55", "100"}));
    w->StringGrid1->selectRange(1, 2);   // Борисова (10), Григорьева (55)
    w->SpeedButton1->click();

    EXPECT_EQ(entries(db, 102, 3), 1);
    EXPECT_EQ(entries(db, 104, 3), 1);
    EXPECT_EQ(entries(db, 101, 3), 0);
    EXPECT_EQ(entries(db, 103, 3), 0);
    QSqlQuery q(db.db());
    ASSERT_TRUE(
        q.exec("SELECT statusparticipantID, result, koordID, classStudy, classPart, areaID, actionareaID, hotel, "
               "maintainerID, TIMESTAMPDIFF(MINUTE, dateReg, NOW()) FROM tkz_application "
               "WHERE userID=104 AND levelolimpID=3"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
    EXPECT_EQ(q.value(1).toDouble(), 0);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), 9);
    EXPECT_EQ(q.value(4).toInt(), 9);
    EXPECT_EQ(q.value(5).toInt(), 1);
    EXPECT_EQ(q.value(6).toInt(), 5);
    EXPECT_EQ(q.value(7).toInt(), 1);
    EXPECT_EQ(q.value(8).toInt(), 7);
    EXPECT_LE(q.value(9).toInt(), 1);   // added one by one: the time of adding
    EXPECT_EQ(names(w->StringGrid1), QStringList({"Андреев Антон Иванович", "Васильев Виктор Иванович"}));

    // The list sorted by class of participation, then a range removed.
    w->StringGrid2->horizontalHeader()->sectionClicked(4);   // "Кл.Уч."
    EXPECT_EQ(column(w->StringGrid2, 4), QStringList({"9", "9", "10", "10", "10"}));
    const QList<int> shown = {w->StringGrid2->idAt(0), w->StringGrid2->idAt(1)};
    w->StringGrid2->selectRange(0, 1);
    EXPECT_EQ(w->StringGrid2->selectedIds(), shown);
    w->SpeedButton4->click();
    for (int id : shown)
        EXPECT_EQ(db.count(QString("tkz_application WHERE id=%1").arg(id)), 0);
    EXPECT_EQ(w->StringGrid2->rows(), 3);
    // The municipal entries stay: the pupils are candidates again.
    EXPECT_EQ(w->StringGrid1->rows(), 4);
}

// A move the database has committed whose lists cannot be read again (a
// second session holds the schools' table past the program's lock wait): the
// box says that the move is stored, above the server's reason, so the
// coordinator does not take it for a failed move and make it twice.
TEST_F(RegionList, CommittedMoveWhoseListsCannotBeReadSaysItIsStored)
{
    WindowFixture<TFormAppCreateRegion> w;
    DialogRecorder& rec = w.dialogs();
    QSqlQuery program(QSqlDatabase::database(TDataMC::connectionName()));
    ASSERT_TRUE(program.exec("SET SESSION lock_wait_timeout=1"));
    QSqlQuery other(db.db());
    ASSERT_TRUE(other.exec("LOCK TABLES tkz_schools WRITE"));
    w->StringGrid1->selectRange(0, 0);   // Андреев
    w->SpeedButton1->click();
    ASSERT_TRUE(other.exec("UNLOCK TABLES"));

    EXPECT_EQ(entries(db, 101, 3), 1);
    ASSERT_GE(rec.count(), 1);
    EXPECT_EQ(rec.records().first().kind, Dialogs::Kind::Error);
    const QString text = rec.records().first().text;
    EXPECT_TRUE(text.startsWith(PairListWindow::changeStoredText() + "\n\r")) << text.toStdString();
    EXPECT_TRUE(text.contains("Lock wait timeout")) << text.toStdString();
}

// Another olympiad chosen while its candidates cannot be read: the list of
// the olympiad shown before goes too, with its moves, so that no entry of
// that olympiad stands under the new one's name for "<" to remove.
TEST_F(RegionList, FailedSwitchOfOlympiadLeavesNoListOfTheOneBefore)
{
    db.exec(entry({1201, 107, 3, 10, 9, 0, 4, kNow, 1, kPhysics}));
    WindowFixture<TFormAppCreateRegion> w;
    DialogRecorder& rec = w.dialogs();
    w->DBLookupComboBox1->setKeyValue(kPhysics);
    ASSERT_EQ(names(w->StringGrid2), QStringList {"Жуков Жан Иванович"});
    QSqlQuery program(QSqlDatabase::database(TDataMC::connectionName()));
    ASSERT_TRUE(program.exec("SET SESSION lock_wait_timeout=1"));
    QSqlQuery other(db.db());
    ASSERT_TRUE(other.exec("LOCK TABLES tkz_schools WRITE"));
    w->DBLookupComboBox1->setKeyValue(kMath);
    ASSERT_TRUE(other.exec("UNLOCK TABLES"));

    ASSERT_EQ(rec.count(), 1);
    EXPECT_TRUE(rec.last().text.contains("Lock wait timeout")) << rec.last().text.toStdString();
    EXPECT_EQ(w->StringGrid1->rows(), 0);
    EXPECT_EQ(w->StringGrid2->rows(), 0);
    for (QToolButton* b : {w->SpeedButton1, w->SpeedButton2, w->SpeedButton3, w->SpeedButton4})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(entries(db, 107, 3, kPhysics), 1);
}

TEST_F(RegionList, AddAllKeepsTheRegistrationDateAndSkipsFilteredClasses)
{
    WindowFixture<TFormAppCreateRegion> w;
    DialogRecorder& rec = w.dialogs();
    // Only class 9 and 10 shown: Васильев (11) stays a candidate.
    w->GroupBoxClass->box(11)->click();
    EXPECT_TRUE(w->BitBtn7->isEnabled());
    w->BitBtn7->click();
    EXPECT_EQ(w->FiltrValue, "classStudy in (1,2,3,4,5,6,7,8,9,10)");
    EXPECT_FALSE(w->BitBtn7->isEnabled());
    EXPECT_EQ(w->StringGrid1->rows(), 3);

    w->SpeedButton2->click();
    EXPECT_EQ(rec.count(), 0);   // no question
    for (int user : {101, 102, 104})
        EXPECT_EQ(db.scalar(QString("SELECT DATE_FORMAT(dateReg, '%Y-%m-%d %H:%i:%s') FROM tkz_application "
                                    "WHERE userID=%1 AND levelolimpID=3")
                                .arg(user))
                      .toString(),
            "2024-10-01 10:00:00");
    EXPECT_EQ(entries(db, 103, 3), 0);
    EXPECT_EQ(w->StringGrid1->rows(), 0);
    EXPECT_FALSE(w->SpeedButton2->isEnabled());

    // No class ticked: the error, and the previous filter stays.
    for (int k = 1; k <= ClassChecks::Count; ++k)
        if (w->GroupBoxClass->box(k)->isChecked())
            w->GroupBoxClass->box(k)->click();
    w->BitBtn7->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_EQ(rec.last().text, "Не выбран класс обучения");
    EXPECT_TRUE(w->BitBtn7->isEnabled());
    EXPECT_EQ(w->FiltrValue, "classStudy in (1,2,3,4,5,6,7,8,9,10)");
}

TEST_F(RegionList, RemoveAllAsksNothingAndRemovesOnlyTheShownEntries)
{
    WindowFixture<TFormAppCreateRegion> w;
    DialogRecorder& rec = w.dialogs();

    // Class 10 hidden: only Зайцева's entry (class 9) goes, without a question.
    w->GroupBoxClass->box(10)->click();
    w->BitBtn7->click();
    ASSERT_EQ(names(w->StringGrid2), QStringList({"Зайцева Зоя Иванович"}));
    w->SpeedButton3->click();
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("|").toStdString();
    EXPECT_EQ(db.count("tkz_application WHERE id=1108"), 0);
    EXPECT_EQ(db.count("tkz_application WHERE id IN (1107, 1105)"), 2);
    EXPECT_EQ(w->StringGrid2->rows(), 0);

    // Nothing shown any more: nothing to remove.
    EXPECT_FALSE(w->SpeedButton3->isEnabled());
    EXPECT_FALSE(w->SpeedButton4->isEnabled());
    w->SpeedButton3Click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    EXPECT_EQ(rec.last().text, "Нет участников для исключения из заявки");
}

// Participation below the class of study is marked, compared as numbers
// (a text comparison would mark 9 against 10); headers silver and bold.
TEST_F(RegionList, RowColourAndHeaders)
{
    WindowFixture<TFormAppCreateRegion> w;
    QAbstractItemModel* m = w->StringGrid2->model();
    const int zhukov = rowOfName(w->StringGrid2, "Жуков");   // 10 / 9
    const int zaitseva = rowOfName(w->StringGrid2, "Зайцева");   // 9 / 10
    EXPECT_EQ(m->data(m->index(zhukov, 2), Qt::BackgroundRole).value<QColor>(), QColor(240, 128, 128));
    EXPECT_FALSE(m->data(m->index(zaitseva, 2), Qt::BackgroundRole).isValid());
    for (QAbstractItemModel* model : {m, w->StringGrid1->model()}) {
        EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
        EXPECT_TRUE(model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    }
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Рез.MЭ");
}

// A second coordinator adds the same pupil while our statement runs: the
// pupil ends up once on the regional lists.
TEST_F(RegionList, TwoConnectionsMovingOnePupilLeaveOneEntry)
{
    WindowFixture<TFormAppCreateRegion> w;
    const int row = rowOfName(w->StringGrid1, "Андреев");
    ASSERT_GE(row, 0);
    std::promise<void> inserted;
    std::atomic<bool> sawWait {false};
    std::thread other([&] {
        {
            QSqlDatabase c = QSqlDatabase::addDatabase("QMYSQL", "second-coordinator");
            c.setHostName(TestDb::host());
            c.setPort(TestDb::port());
            c.setUserName(TestDb::user());
            c.setPassword(TestDb::password());
            c.setDatabaseName(db.name());
            c.open();
            QSqlQuery q(c);
            q.exec("START TRANSACTION");
            q.prepare(
                SqlCatalog::lines("GETappCreateRegIns").join('\n').replace(":koordID", "2").replace(":id", "1001"));
            q.exec();
            inserted.set_value();
            // Commit once our statement runs (it waits on the row just inserted).
            for (int i = 0; i < 200 && !sawWait; ++i) {
                QSqlQuery wq(c);
                wq.exec("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID<>CONNECTION_ID() "
                        "AND INFO LIKE 'INSERT INTO `tkz_application`%'");
                sawWait = wq.next() && wq.value(0).toInt() > 0;
                if (!sawWait)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            q.exec("COMMIT");
            c.close();
        }
        QSqlDatabase::removeDatabase("second-coordinator");
    });
    inserted.get_future().wait();
    w->StringGrid1->selectRange(row, row);
    w->SpeedButton1->click();
    other.join();
    EXPECT_TRUE(sawWait);
    EXPECT_EQ(entries(db, 101, 3), 1);
    EXPECT_EQ(db.scalar("SELECT koordID FROM tkz_application WHERE userID=101 AND levelolimpID=3").toInt(), 2);
}

TEST_F(RegionList, PreliminaryWorkbook)
{
    WindowFixture<TFormAppCreateRegion> w;
    DialogRecorder& rec = w.dialogs();
    w->BitBtn4->click();
    ASSERT_EQ(rec.count(), 1);
    const QString path = db.outputDir() + "/Списки/(0) Предварительный на РЭ " + today() + ".xlsx";
    EXPECT_EQ(rec.last().text, "Таблица сохранена в файле:\n\r" + path);
    const QJsonObject x = dumpWorkbook(path);
    EXPECT_EQ(x["merges"].toArray(), QJsonArray({"A1:F1", "A2:F2", "A3:F3"}));
    EXPECT_EQ(cellOf(x, "A1")["v"].toString(), "Министерство образования Вельтинской области");
    EXPECT_EQ(cellOf(x, "A2")["v"].toString(), "Образовательный центр \"Тавелин\"\n\rMО: Тестовский район");
    EXPECT_EQ(
        cellOf(x, "A3")["v"].toString(), "Предварительный список заявки на участие в региональном этапе\n\rМатематика");
    const QStringList headers = {"№ п/п", "ФИО участника", "Результат муниципального этапа",
        "Образовательная организация", "Класс обучения", "Класс участия"};
    const QList<double> widths = {6, 50, 15, 50, 15, 15};
    for (int c = 0; c < 6; ++c) {
        const QString col(QChar('A' + c));
        EXPECT_EQ(cellOf(x, col + "4")["v"].toString(), headers[c]);
        EXPECT_TRUE(cellOf(x, col + "4")["bold"].toBool());
        EXPECT_NEAR(charWidth(x, col), widths[c], 0.01);
        EXPECT_EQ(cellOf(x, col + "6")["border"].toString(), "thin");
    }
    EXPECT_EQ(x["heights"].toObject()["2"].toDouble(), 40);
    EXPECT_EQ(x["heights"].toObject()["3"].toDouble(), 40);
    // In the list query's order (by the stored names): the entries' texts.
    QStringList listed;
    for (int r = 5; r <= 7; ++r)
        listed << cellOf(x, "B" + QString::number(r))["v"].toString();
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Дмитриев Денис Иванович", "Жуков Жан Иванович", "Зайцева Зоя Иванович"}));
    int zhukov = 5;
    while (zhukov <= 7 && !cellOf(x, "B" + QString::number(zhukov))["v"].toString().startsWith("Жуков"))
        ++zhukov;
    const QString z = QString::number(zhukov);
    EXPECT_EQ(cellOf(x, "C" + z)["v"].toString(), "30");
    EXPECT_EQ(cellOf(x, "D" + z)["v"].toString(), "СОШ 1");
    EXPECT_EQ(cellOf(x, "E" + z)["v"].toString(), "10");
    EXPECT_EQ(cellOf(x, "F" + z)["v"].toString(), "9");
    EXPECT_EQ(cellOf(x, "E" + z)["h"].toString(), "center");
    EXPECT_EQ(cellOf(x, "B6")["vert"].toString(), "top");
    EXPECT_EQ(cellOf(x, "A7")["v"].toInt(), 3);
    EXPECT_TRUE(cellOf(x, "A8").isEmpty());
    EXPECT_EQ(x["selection"].toString(), "A5");

    // Nothing on the list: nothing to export.
    w->DBLookupComboBox1->setKeyValue(kPhysics);
    w->BitBtn4->click();
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_EQ(rec.last().text, "Нет данных для экспорта");
}

}   // namespace
