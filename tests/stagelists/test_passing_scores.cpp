// Passing scores per class: the dialog and the table under the same checks,
// the class switch, and the workbook.
#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "GridDriver.h"
#include "SignedInArea.h"
#include "StageSupport.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WorkbookOracle.h"
#include "ui/RadioGroup.h"
#include "municipal/UnitPassingScore.h"
#include "municipal/UnitPassingScoreEdit.h"
#include "ui/DbGrid.h"

using namespace stage;

namespace {

// The prize-winner minimum must stay below the maximum; compared verbatim with what the dialog and
// the table report, e.g. a minimum of 25 against the stored maximum of 20.
const char* kFirstCheck = "Минимальный проходной балл призера не может быть больше или равным максимальному.\n\r"
                          "Уменьшите минимальный балл или увеличьте максимальный балл призера";
// The prize-winner maximum must stay below the winner's score, e.g. a winner of 19,5 against a
// maximum of 20; the dialog reports it after the first check when both fail.
const char* kSecondCheck =
    "Максимальный проходной балл призера не может быть больше или равным проходному победителя.\n\r"
    "Уменьшите максимальный балл призера или увеличьте проходной балл победителя";

// Area 1 of class 11 shows only Математика and Физика, so the inactive olympiad (3), the
// elementary-school one (4) and area 2's row (6) must stay out of the list.
QString scoreFixture()
{
    return baseSql()
        + "INSERT INTO tkz_educationallist (id, nameEdu, ElementarySchool, isActive) VALUES "
          "(3, 'Астрономия', 0, 0), (4, 'Чтение', 1, 1);\n"
          "INSERT INTO tkz_winnermo (id, areaID, eduID, classStudy, prizeWinnerMin, prizeWinnerMax, Winner) VALUES "
          "(1, 1, 1, 11, 12.5, 20, 20.01), (2, 1, 2, 11, 1000, 1500, 1600), (3, 1, 1, 5, 5, 8, 9), "
          "(4, 1, 3, 11, 1, 2, 3), (5, 1, 4, 11, 1, 2, 3), (6, 2, 1, 11, 1, 2, 3);\n";
}

class PassingScore : public ::testing::Test {
protected:
    SignedInArea db {scoreFixture()};
    // Reads the three scores back from the database rather than from the window's model, so a
    // refused edit shows as the fixture's values; the order matches the cases' expected lists.
    QList<double> stored(int id) const
    {
        QSqlQuery q(db.db());
        q.exec(QString("SELECT prizeWinnerMin, prizeWinnerMax, Winner FROM tkz_winnermo WHERE id=%1").arg(id));
        q.next();
        return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
    }
};

// Names of the window's list in model order, compared against the expected olympiads.
QStringList olympiads(TFormPassingScore* w)
{
    QStringList out;
    for (int r = 0; r < w->list()->recordCount(); ++r)
        out << w->list()->value(r, "nameEDU").toString();
    return out;
}

TEST_F(PassingScore, ListsTheActiveOlympiadsOfTheChosenClass)
{
    WindowFixture<TFormPassingScore> w;
    EXPECT_EQ(olympiads(w.get()), QStringList({"Математика", "Физика"}));
    // BitBtn3 opens the dialog and is only enabled in dialog mode.
    EXPECT_FALSE(w->BitBtn3->isEnabled());   // table mode at start
    // Buttons count from zero: button 4 is class 5, where only row 3 exists, with a minimum of 5.
    w->GroupBoxClass->button(4)->click();
    EXPECT_EQ(olympiads(w.get()), QStringList({"Математика"}));
    EXPECT_EQ(w->list()->displayText(0, w->list()->fieldIndex("prizeWinnerMin")), "5");
}

TEST_F(PassingScore, DialogChecksTheOrderAndSuggestsTheWinnerScore)
{
    WindowFixture<TFormPassingScore> w;
    // Button 0 switches to dialog mode, which enables BitBtn3.
    w->RadioGroup1->button(0)->click();
    EXPECT_TRUE(w->BitBtn3->isEnabled());
    w->list()->setCurrent(0);
    DialogRecorder& rec = w.dialogs();
    bool reopened = false;
    ModalDialog::next<TFormPassingScoreEdit>([&](TFormPassingScoreEdit* d) {
        EXPECT_EQ(d->Panel2->text(), "Математика, 11 класс");
        // Scores appear with the comma, the locale's decimal separator.
        EXPECT_EQ(d->EditprizeWinnerMin->text(), "12,5");
        EXPECT_EQ(d->EditprizeWinnerMax->text(), "20");
        EXPECT_EQ(d->EditWinner->text(), "20,01");
        // The winner's score is suggested as the maximum plus 0,01: 30 gives 30,01.
        d->EditprizeWinnerMax->setText("30");
        EXPECT_EQ(d->EditWinner->text(), "30,01");
        d->EditprizeWinnerMax->clear();   // nothing to suggest from
        EXPECT_EQ(d->EditWinner->text(), "30,01");

        d->EditprizeWinnerMin->setText("10");
        d->EditprizeWinnerMax->setText("10");
        d->EditWinner->setText("10");
        // 10, 10, 10 fails both checks, so both messages come in order and the dialog stays open
        // for a correction.
        d->BitBtn1->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(rec.texts(), QStringList({kFirstCheck, kSecondCheck}));
        // Setting the maximum to 20 suggests the winner 20,01; 10 < 20 < 20,01 passes and is
        // stored.
        d->EditprizeWinnerMax->setText("20");   // winner 20,01
        reopened = true;
        d->BitBtn1->click();
    });
    w->BitBtn3->click();
    EXPECT_TRUE(reopened);
    EXPECT_EQ(stored(1), QList<double>({10, 20, 20.01}));
    EXPECT_EQ(w->list()->current(), 0);
}

// The table: only the three scores open for editing, each change under the dialog's checks.
TEST_F(PassingScore, TableEditsPassTheSameChecks)
{
    WindowFixture<TFormPassingScore> w;
    DbGrid* g = w->DBGrid1;
    QAbstractItemModel* m = g->model();
    EXPECT_FALSE(m->flags(m->index(0, w->list()->fieldIndex("nameEDU"))) & Qt::ItemIsEditable);
    for (const char* f : {"prizeWinnerMin", "prizeWinnerMax", "Winner"})
        EXPECT_TRUE(m->flags(m->index(0, w->list()->fieldIndex(f))) & Qt::ItemIsEditable);

    // Each case types one cell of row 0 and expects the messages and the stored triple afterwards.
    struct Case {
        const char* field;
        const char* typed;
        QStringList boxes;
        QList<double> after;
    };
    // The order matters: the maximum of 22,5 passes only because the case before raised the winner
    // to 25; against the fixture's 20,01 it would fail the second check.
    const QList<Case> cases = {
        {"prizeWinnerMin", "25", {kFirstCheck}, {12.5, 20, 20.01}},
        {"Winner", "19,5", {kSecondCheck}, {12.5, 20, 20.01}},
        {"prizeWinnerMax", "двадцать", {"\"двадцать\" не является числом"}, {12.5, 20, 20.01}},
        {"Winner", "25", {}, {12.5, 20, 25}},
        {"prizeWinnerMax", "22,5", {}, {12.5, 22.5, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.field, c.typed).toStdString());
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        ASSERT_TRUE(GridDriver(g).typeIntoCell(0, c.field, c.typed));
        EXPECT_EQ(rec.texts(), c.boxes);
        EXPECT_EQ(stored(1), c.after);
        // The model's winner must agree with the database, so a refused edit is undone in the grid
        // as well.
        EXPECT_EQ(w->list()->value(0, "Winner").toDouble(), c.after[2]);
    }
}

TEST_F(PassingScore, Workbook)
{
    WindowFixture<TFormPassingScore> w;
    DialogRecorder& rec = w.dialogs();
    w->exportButton->click();
    // The file name is built from the output directory and today's date, and the saved-file box
    // names the same path.
    const QString path = db.outputDir() + "/Списки/(0) Проходные баллы " + today() + ".xlsx";
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Таблица сохранена в файле:\n\r" + path);
    const QJsonObject x = dumpWorkbook(path);
    EXPECT_EQ(x["merges"].toArray(), QJsonArray({"A1:E1", "A2:E2", "A3:E3"}));
    // The second title line names the area and the class the window shows.
    EXPECT_EQ(cellOf(x, "A2")["v"].toString(),
        "Образовательный центр \"Тавелин\"\n\rМуниципальное образование: Тестовский район ,11 класс");
    EXPECT_EQ(cellOf(x, "A3")["v"].toString(), "Проходные баллы для школьного и муниципальных этапов");
    EXPECT_EQ(x["heights"].toObject()["2"].toDouble(), 40);
    const QStringList headers = {"№ п/п", "Олимпиада", "Минимальные баллы для призера",
        "Максимальные баллы для призера", "Проходные баллы для победителя"};
    const QList<double> widths = {4, 50, 15, 15, 15};
    for (int c = 0; c < 5; ++c) {
        const QString col(QChar('A' + c));
        EXPECT_EQ(cellOf(x, col + "4")["v"].toString(), headers[c]);
        EXPECT_TRUE(cellOf(x, col + "4")["bold"].toBool());
        EXPECT_EQ(cellOf(x, col + "4")["h"].toString(), "center");
        EXPECT_NEAR(charWidth(x, col), widths[c], 0.01);
        EXPECT_EQ(cellOf(x, col + "6")["border"].toString(), "thin");
    }
    // Scores are written with two decimals and a comma: 12.5 becomes "12,50".
    const QStringList math = {"Математика", "12,50", "20,00", "20,01"};
    const QStringList physics = {"Физика", "1000,00", "1500,00", "1600,00"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(cellOf(x, QString(QChar('B' + c)) + "5")["v"].toString(), math[c]);
        EXPECT_EQ(cellOf(x, QString(QChar('B' + c)) + "6")["v"].toString(), physics[c]);
    }
    // Column A numbers the rows from 1, so Физика in row 6 is 2.
    EXPECT_EQ(cellOf(x, "A6")["v"].toInt(), 2);
    EXPECT_EQ(cellOf(x, "B5")["vert"].toString(), "top");
    // Only the two olympiads of class 11 are written: nothing follows row 6.
    EXPECT_TRUE(cellOf(x, "A7").isEmpty());
}

}   // namespace
