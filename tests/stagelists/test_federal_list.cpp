// The municipal-stage list control: the rebuild from passing scores (per
// class of participation or one for the olympiad), its failures, the gender
// and class filters, the class of participation, a class's passing score,
// last years' winners and the workbook.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include "GridDriver.h"
#include "SignedInArea.h"
#include "StageSupport.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WorkbookOracle.h"
#include "municipal/UnitAppCreateFederal.h"
#include "municipal/UnitChangeClassPart.h"
#include "municipal/UnitChangeMinWin.h"
#include "participants/UnitVictoryOld.h"
#include "regional/UnitAppCreateRegion.h"
#include "ui/ClassChecks.h"
#include "ui/DbGrid.h"
#include "ui/RadioGroup.h"

using namespace stage;

namespace {

// School-stage entries of area 1; Ершова is on the municipal list already.
// Passing scores of area 1: class 9 from 20, class 10 from 30, none for 11.
QString federalFixture()
{
    QString sql = baseSql();
    sql += pupil(201, "Алексеев", "Артём", 1, 1, 1) + pupil(202, "Белова", "Белла", 1, 1, 0)
        + pupil(203, "Волков", "Вадим", 1, 2, 1) + pupil(204, "Голубева", "Гала", 1, 2, 0)
        + pupil(205, "Дроздов", "Дан", 1, 1, 1) + pupil(206, "Ершова", "Ева", 1, 1, 0)
        + pupil(207, "Жаров", "Жора", 1, 2, 1);
    sql += entry({2001, 201, 1, 9, 9, 25}) + entry({2002, 202, 1, 9, 9, 19.5}) + entry({2003, 203, 1, 10, 10, 30})
        + entry({2004, 204, 1, 10, 10, 29}) + entry({2005, 205, 1, 11, 11, 90}) + entry({2006, 206, 1, 11, 11, 60})
        + entry({2106, 206, 2, 11, 11, 0, 3, kNow, 1, kMath, "2024-11-01 09:00:00"}) + entry({2007, 207, 1, 9, 10, 31});
    sql += "INSERT INTO tkz_winnermo (id, areaID, eduID, classStudy, prizeWinnerMin, prizeWinnerMax, Winner) VALUES "
           "(1, 1, 1, 9, 20, 40, 50), (2, 1, 1, 10, 30, 45, 60), (3, 2, 1, 11, 0, 1, 2);\n";
    return sql;
}

QList<int> listedUsers(const TestDb& db)
{
    QList<int> out;
    QSqlQuery q(db.db());
    q.exec(QString("SELECT userID FROM tkz_application WHERE levelolimpID=2 AND periodID=%1 AND educationlListID=1 "
                   "ORDER BY userID")
               .arg(kNow));
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

class FederalList : public ::testing::Test {
protected:
    SignedInArea db {federalFixture()};
};

TEST_F(FederalList, RebuildByPerClassScoresReplacesTheList)
{
    WindowFixture<TFormAppCreateFederal> w;
    EXPECT_EQ(names(w->StringGrid1).size(), 6);
    EXPECT_EQ(names(w->StringGrid2), QStringList({"Ершова Ева Иванович"}));
    EXPECT_FALSE(w->PanelWinNermo->isVisible());
    w->CheckWinNermo->click();
    EXPECT_TRUE(w->PanelWinNermo->isVisible());
    EXPECT_FALSE(w->EditPassingScore->isEnabled());
    EXPECT_EQ(w->winNermo()->recordCount(), 2);

    DialogRecorder& rec = w.dialogs();
    w->BitBtn2->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Warning);
    EXPECT_EQ(rec.last().text, "Существующая заявка будет обнулена и создана новая\n\rПродолжить?");
    // The class of participation decides: Жаров studies in 9 but takes part in 10 (31 >= 30);
    // Волков is exactly at the score; class 11 has no score and is not taken.
    EXPECT_EQ(listedUsers(db), QList<int>({201, 203, 207}));
    QSqlQuery q(db.db());
    ASSERT_TRUE(q.exec("SELECT statusparticipantID, result, koordID, classStudy, classPart FROM tkz_application "
                       "WHERE userID=207 AND levelolimpID=2"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toDouble(), 0);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), 9);
    EXPECT_EQ(q.value(4).toInt(), 10);
    EXPECT_EQ(w->StringGrid2->rows(), 3);
    EXPECT_TRUE(w->PanelWinNermo->isVisible());
}

// One score for the olympiad, typed in the user's locale; it is stored with the olympiad.
TEST_F(FederalList, RebuildBySingleScore)
{
    struct Case {
        const char* typed;
        double stored;
        QList<int> listed;
    };
    const QList<Case> cases = {
        {"30", 30, {203, 205, 206, 207}},
        {"19,5", 19.5, {201, 202, 203, 204, 205, 206, 207}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        WindowFixture<TFormAppCreateFederal> w;
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        w->EditPassingScore->setText(c.typed);
        w->BitBtn2->click();
        EXPECT_EQ(rec.texts(), QStringList {"Существующая заявка будет обнулена и создана новая\n\rПродолжить?"});
        EXPECT_EQ(listedUsers(db), c.listed);
        EXPECT_EQ(db.scalar("SELECT passingScore FROM tkz_educationallist WHERE id=1").toDouble(), c.stored);
        EXPECT_EQ(entries(db, 206, 2), 1);
        EXPECT_EQ(w->EditPassingScore->text(), QString(c.typed));
    }
}

TEST_F(FederalList, ABadScoreOrAFailedInsertLeavesTheListAsItWas)
{
    WindowFixture<TFormAppCreateFederal> w;
    {
        // Told before anything is asked.
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        w->EditPassingScore->setText("тридцать");
        w->BitBtn2->click();
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
        EXPECT_EQ(rec.last().text, "Проходной балл \"тридцать\" не является числом");
        EXPECT_EQ(listedUsers(db), QList<int>({206}));
    }
    // The server refuses one of the new entries: nothing of the rebuild stays.
    db.exec("CREATE TRIGGER refuse_205 BEFORE INSERT ON tkz_application FOR EACH ROW "
            "BEGIN IF NEW.userID=205 AND NEW.levelolimpID=2 THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused by the test'; END IF; END");
    DialogRecorder& rec = w.dialogs();
    rec.clear();
    w->EditPassingScore->setText("30");
    w->BitBtn2->click();
    ASSERT_EQ(rec.count(), 2);
    EXPECT_TRUE(rec.last().text.contains("refused by the test"));
    EXPECT_EQ(listedUsers(db), QList<int>({206}));
    EXPECT_EQ(db.scalar("SELECT passingScore FROM tkz_educationallist WHERE id=1").toDouble(), 0);
    EXPECT_EQ(names(w->StringGrid2), QStringList({"Ершова Ева Иванович"}));
    EXPECT_TRUE(w->SpeedButton1->isEnabled());

    // ">>" empties the list and fills it in one transaction as well; the
    // grids show again what the database holds.
    rec.clear();
    w->SpeedButton2->click();
    ASSERT_EQ(rec.count(), 2);
    EXPECT_TRUE(rec.last().text.contains("refused by the test"));
    EXPECT_EQ(listedUsers(db), QList<int>({206}));
    EXPECT_EQ(names(w->StringGrid2), QStringList({"Ершова Ева Иванович"}));
}

// Ершова (class 11) is hidden by the filter: the rebuild does not add her twice.
TEST_F(FederalList, RebuildUnderAClassFilterNeverDuplicatesHiddenClasses)
{
    WindowFixture<TFormAppCreateFederal> w;
    w->GroupBoxClass->box(11)->click();
    w->BitBtn7->click();
    EXPECT_EQ(w->StringGrid2->rows(), 0);
    DialogRecorder& rec = w.dialogs();
    w->EditPassingScore->setText("30");
    w->BitBtn2->click();
    EXPECT_TRUE(rec.texts().contains("Нет участников для исключения из заявки"));
    EXPECT_EQ(entries(db, 206, 2), 1);
    EXPECT_EQ(listedUsers(db), QList<int>({203, 205, 206, 207}));
}

// ">>" removes the shown list as "<<" does, reads both sides again and adds
// every candidate then shown: those who were on the list go back on it.
TEST_F(FederalList, AddAllRemovesAndReAddsTheShownEntries)
{
    db.execScript(entry({2105, 205, 2, 11, 11, 0, 3}));
    struct Case {
        int gender;   // "ВСЕ", "M", "Ж"
        QList<int> listed;
        QStringList shown;
    };
    const Case cases[] = {
        // Only the girls' entries are removed and re-added; the boys' stay.
        {2, {202, 204, 205, 206}, {"Белова Белла Иванович", "Голубева Гала Иванович", "Ершова Ева Иванович"}},
        // Unfiltered: every pupil with a school entry is on the list afterwards.
        {0, {201, 202, 203, 204, 205, 206, 207}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gender);
        WindowFixture<TFormAppCreateFederal> w;
        w->RadioGroup1->button(c.gender)->click();
        DialogRecorder& rec = w.dialogs();
        rec.answer(QMessageBox::Cancel);
        const QList<int> before = listedUsers(db);
        w->SpeedButton2->click();
        EXPECT_EQ(listedUsers(db), before);
        rec.answer(QMessageBox::Yes);
        w->SpeedButton2->click();
        EXPECT_EQ(rec.count(), 2);
        EXPECT_EQ(listedUsers(db), c.listed);
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(names(w->StringGrid2), c.shown);
        }
        EXPECT_EQ(w->StringGrid1->rows(), 0);
        EXPECT_EQ(entries(db, 206, 2), 1);
    }
    // Added all at once: the school entries' registration dates, also for the re-added.
    for (int user : {202, 206})
        EXPECT_EQ(db.scalar(QString("SELECT DATE_FORMAT(dateReg, '%Y-%m-%d %H:%i:%s') FROM tkz_application "
                                    "WHERE userID=%1 AND levelolimpID=2")
                                .arg(user))
                      .toString(),
            "2024-10-01 10:00:00");
}

TEST_F(FederalList, ClassOfParticipationNeverBelowTheClassOfStudy)
{
    WindowFixture<TFormAppCreateFederal> w;
    struct Case {
        int chosen;
        int stored;
        bool refused;
    };
    for (const Case& c : {Case {10, 11, true}, Case {11, 11, false}}) {
        SCOPED_TRACE(c.chosen);
        db.exec("UPDATE tkz_application SET classPart=10 WHERE id=2106");
        w->readCandidateSet();
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        ModalDialog::next<TFormChangeClassPart>([&](TFormChangeClassPart* d) {
            EXPECT_EQ(d->Panel2->text(), "Ершова Ева Иванович");
            EXPECT_EQ(d->RadioGroup1->itemIndex(), 9);
            d->RadioGroup1->button(c.chosen - 1)->click();
            d->BitBtn1->click();
        });
        w->BitBtn6->click();
        EXPECT_EQ(db.scalar("SELECT classPart FROM tkz_application WHERE id=2106").toInt(), c.refused ? 10 : c.stored);
        EXPECT_EQ(rec.count(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(rec.last().text, "Класс участия не может быть меньше класса обучения");
        }
    }
}

// The dialog opens for the row clicked last, at either end of a Shift-click range.
TEST_F(FederalList, ClassOfParticipationForTheRowClickedLast)
{
    db.execScript(entry({2103, 203, 2, 10, 10, 0, 3}) + entry({2101, 201, 2, 9, 10, 0, 3}));
    WindowFixture<TFormAppCreateFederal> w;
    PairGrid* g = w->StringGrid2;
    ASSERT_EQ(names(g), QStringList({"Алексеев Артём Иванович", "Волков Вадим Иванович", "Ершова Ева Иванович"}));
    // A press and a release on the row's first cell, as the mouse delivers them.
    const auto click = [g](int row, Qt::KeyboardModifiers mods) {
        const QPoint at = g->visualRect(g->model()->index(row, 0)).center();
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, at, g->viewport()->mapToGlobal(at), Qt::LeftButton,
                t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, mods);
            QApplication::sendEvent(g->viewport(), &e);
        }
    };
    struct Case {
        int first;
        int last;
        QString shown;
    };
    for (const Case& c : {Case {0, 2, "Ершова Ева Иванович"}, Case {2, 0, "Алексеев Артём Иванович"}}) {
        SCOPED_TRACE(c.last);
        click(c.first, Qt::NoModifier);
        click(c.last, Qt::ShiftModifier);
        ASSERT_EQ(g->selectedIds().size(), 3);
        QString panel;
        ModalDialog::next<TFormChangeClassPart>([&](TFormChangeClassPart* d) {
            panel = d->Panel2->text();
            d->BitBtn2->click();
        });
        w->BitBtn6->click();
        EXPECT_EQ(panel, c.shown);
    }
}

// The participation class dialog offers "1" … "11" in six columns of two.
TEST_F(FederalList, ClassOfParticipationChoicesInSixColumns)
{
    TFormChangeClassPart d;
    d.show();
    RadioGroup* g = d.RadioGroup1;
    EXPECT_EQ(g->columns(), 6);
    ASSERT_EQ(g->count(), 11);
    const auto at = [g](int i) { return g->button(i)->geometry().topLeft(); };
    EXPECT_EQ(at(0).x(), at(1).x());   // "1" above "2"
    EXPECT_LT(at(0).y(), at(1).y());
    EXPECT_EQ(at(0).y(), at(2).y());   // "3" beside "1"
    EXPECT_LT(at(0).x(), at(2).x());
    EXPECT_EQ(at(10).y(), at(0).y());   // "11" alone in the sixth column
    EXPECT_LT(at(8).x(), at(10).x());
}

// A screen reader names each grid of both pair lists by the label above it.
TEST_F(FederalList, GridsNamedByTheirLabels)
{
    const auto check = [](PairListWindow* w) {
        for (auto [grid, label] : {std::pair {w->StringGrid1, w->LabelCandidates}, {w->StringGrid2, w->LabelList}}) {
            EXPECT_FALSE(label->text().isEmpty());
            EXPECT_EQ(grid->accessibleName(), label->text());
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(grid);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->text(QAccessible::Name), label->text());
        }
    };
    WindowFixture<TFormAppCreateFederal> federal;
    check(federal.get());
    WindowFixture<TFormAppCreateRegion> region;
    check(region.get());
}

// An olympiad whose passing score nobody stored (NULL, as the shared
// database allows): the edit shows nothing, never a 0 that every entry
// reaches, and a rebuild from it asks nothing, removes nothing and leaves the
// olympiad row every area shares as it was.  A class without a stored score
// shows nothing either.
TEST_F(FederalList, AScoreNobodyStoredIsEmptyAndRebuildsNothing)
{
    db.exec("ALTER TABLE tkz_educationallist MODIFY passingScore DOUBLE NULL");
    db.exec("ALTER TABLE tkz_winnermo MODIFY prizeWinnerMin DOUBLE NULL");
    db.exec("UPDATE tkz_educationallist SET passingScore=NULL WHERE id=1");
    db.exec("UPDATE tkz_winnermo SET prizeWinnerMin=NULL WHERE id=2");
    WindowFixture<TFormAppCreateFederal> w;
    EXPECT_EQ(w->EditPassingScore->text(), "");
    struct Case {
        const char* typed;
        const char* told;
    };
    const Case cases[] = {
        {"", "Не указан проходной балл"}, {"  ", "Не указан проходной балл"},
        {"20.5", "Проходной балл \"20.5\" не является числом"},   // a point in a Russian locale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        w->EditPassingScore->setText(c.typed);
        w->BitBtn2->click();
        ASSERT_EQ(rec.count(), 1) << rec.texts().join("|").toStdString();
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
        EXPECT_EQ(rec.last().text, c.told);
        EXPECT_EQ(listedUsers(db), QList<int>({206}));
        EXPECT_TRUE(db.scalar("SELECT passingScore FROM tkz_educationallist WHERE id=1").isNull());
    }

    // The class's score: an empty cell in the panel and an empty edit in its dialog.
    w->CheckWinNermo->click();
    w->winNermo()->setCurrent(1);   // class 10
    DbGrid* g = w->DBGrid3;
    EXPECT_EQ(g->model()->index(1, w->winNermo()->fieldIndex("prizeWinnerMin")).data().toString(), "");
    QString shown = "?";
    ModalDialog::next<TFormChangeMinWin>([&](TFormChangeMinWin* d) {
        shown = d->Edit1->text();
        d->BitBtn2->click();
    });
    w->BitBtn3->click();
    EXPECT_EQ(shown, "");
    EXPECT_TRUE(db.scalar("SELECT prizeWinnerMin FROM tkz_winnermo WHERE id=2").isNull());
}

TEST_F(FederalList, PassingScoreOfOneClass)
{
    WindowFixture<TFormAppCreateFederal> w;
    w->CheckWinNermo->click();
    w->winNermo()->setCurrent(1);   // class 10
    struct Case {
        const char* typed;
        double stored;
        bool error;
    };
    for (const Case& c : {Case {"35,5", 35.5, false}, Case {"много", 35.5, true}}) {
        SCOPED_TRACE(c.typed);
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        ModalDialog::next<TFormChangeMinWin>([&](TFormChangeMinWin* d) {
            EXPECT_EQ(d->Label1->text(), "Класс обучения - 10");
            EXPECT_EQ(d->Label2->text(), "Олимпиада: Математика");
            EXPECT_EQ(d->BitBtn1->toolTip(), "Изменить проходной балл для 10 класса обучения");
            d->Edit1->setText(c.typed);
            d->BitBtn1->click();
        });
        w->BitBtn3->click();
        EXPECT_EQ(db.scalar("SELECT prizeWinnerMin FROM tkz_winnermo WHERE id=2").toDouble(), c.stored);
        EXPECT_EQ(rec.count(), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_EQ(rec.last().text, "Ошибка обновления данных");
        }
        EXPECT_EQ(w->winNermo()->current(), 1);
    }
}

// The per-class panel's score is edited in place and stored when the row is left.
TEST_F(FederalList, PerClassScoreEditedInThePanel)
{
    WindowFixture<TFormAppCreateFederal> w;
    w->CheckWinNermo->click();
    DbGrid* g = w->DBGrid3;
    EXPECT_FALSE(g->model()->flags(g->model()->index(0, w->winNermo()->fieldIndex("classStudy"))) & Qt::ItemIsEditable);
    const GridDriver grid(g);
    ASSERT_TRUE(grid.typeIntoCell(0, "prizeWinnerMin", "22,5"));
    EXPECT_EQ(db.scalar("SELECT prizeWinnerMin FROM tkz_winnermo WHERE id=1").toDouble(), 20);
    grid.clickCell(1, "prizeWinnerMin");
    EXPECT_EQ(db.scalar("SELECT prizeWinnerMin FROM tkz_winnermo WHERE id=1").toDouble(), 22.5);
}

TEST_F(FederalList, PastWinnersAddedFromTheDialog)
{
    db.execScript(entry({2501, 201, 2, 8, 8, 70, 6, 2}));   // won last year
    WindowFixture<TFormAppCreateFederal> w;
    ModalDialog::next<TFormVictoryOld>([](TFormVictoryOld* d) {
        EXPECT_EQ(d->eduID, kMath);
        EXPECT_EQ(d->Label1->text(), "Математика. Победители");
        ASSERT_EQ(d->winners()->recordCount(), 1);
        d->DBGrid1->selectRow(0);
        d->BitBtn1->click();
    });
    w->BitBtn5->click();
    EXPECT_EQ(entries(db, 201, 2), 1);
    EXPECT_TRUE(names(w->StringGrid2).contains("Алексеев Артём Иванович"));
}

TEST_F(FederalList, PreliminaryWorkbookInNameOrder)
{
    db.execScript(entry({2103, 203, 2, 10, 10, 0, 3}) + entry({2101, 201, 2, 9, 10, 0, 3}));
    WindowFixture<TFormAppCreateFederal> w;
    DialogRecorder& rec = w.dialogs();
    w->BitBtn4->click();
    const QString path = db.outputDir() + "/Списки/(0) Предварительный на МЭ " + today() + ".xlsx";
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Таблица сохранена в файле:\n\r" + path);
    const QJsonObject x = dumpWorkbook(path);
    EXPECT_EQ(x["merges"].toArray(), QJsonArray({"A1:F1", "A2:F2", "A3:F3"}));
    EXPECT_EQ(cellOf(x, "A3")["v"].toString(),
        "Предварительный список заявки на участие в муниципальном этапе\n\rМатематика");
    EXPECT_EQ(cellOf(x, "C4")["v"].toString(), "Результат школьного этапа");
    const QStringList rows[] = {{"Алексеев Артём Иванович", "25", "СОШ 1", "9", "10"},
        {"Волков Вадим Иванович", "30", "Лицей", "10", "10"}, {"Ершова Ева Иванович", "60", "СОШ 1", "11", "11"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(cellOf(x, QString(QChar('B' + c)) + QString::number(5 + r))["v"].toString(), rows[r][c]);
    EXPECT_EQ(cellOf(x, "F7")["border"].toString(), "thin");
    EXPECT_TRUE(cellOf(x, "A8").isEmpty());
}

}   // namespace
