// Winner and prize-winner thresholds of the rating window: loading, the
// winner suggestion, validation, the preview line and the pass that stores
// the thresholds and rewrites the statuses in one transaction.
#include <gtest/gtest.h>

#include <QPushButton>

#include "DialogRecorder.h"
#include "RatingSupport.h"
#include "SignedInArea.h"
#include "ui/ProgressLabel.h"

using namespace rating;

namespace {

// Classes 9 and 10 are rated; class 11 must keep whatever it had.
const QList<Pupil> kPupils = {
    {101, "Алексеев", "Алексей", "Алексеевич", 9, 25, 9},   // added by hand: the pass overwrites it
    {102, "Борисова", "Анна", "Петровна", 9, 20.01, 3},
    {103, "Васильев", "Борис", "Олегович", 10, 20, 3},
    {104, "Григорьева", "Вера", "Ивановна", 10, 10, 14},   // marked absent by hand, scored 10
    {105, "Дмитриев", "Глеб", "Сергеевич", 10, 9.5, 6},
    {106, "Егорова", "Дарья", "Андреевна", 10, 0, 14},
    {107, "Жуков", "Егор", "Павлович", 11, 30, 8},
    {108, "Зайцева", "Елена", "Игоревна", 11, 15, 3},
    {109, "Ильин", "Иван", "Ильич", 9, 20.3, 3},
};

const QString kThresholds = QStringLiteral(
    "INSERT INTO tkz_winnermo (areaID, eduID, classStudy, prizeWinnerMin, prizeWinnerMax, Winner) VALUES "
    "(1, 1, 9, 5, 8, 22.5), (1, 1, 10, 5, 8, 22.5), (1, 1, 11, 5, 8, 22.5), (2, 1, 9, 1, 2, 3)");

QString thresholdsOf(const TestDb& db, int area, int cls)
{
    return db
        .scalar(QStringLiteral("SELECT CONCAT(prizeWinnerMin, '/', prizeWinnerMax, '/', Winner) FROM tkz_winnermo "
                               "WHERE areaID=%1 AND eduID=1 AND classStudy=%2")
                    .arg(area)
                    .arg(cls))
        .toString();
}

QList<int> allStatuses(const TestDb& db)
{
    QList<int> out;
    for (int id = 101; id <= 109; ++id)
        out << statusOf(db, id);
    return out;
}

void typeThresholds(TFormCreateRatingFinal* w, const QString& min, const QString& max, const QString& winner)
{
    w->PanelWinner->EditWinnerMin->setText(min);
    w->PanelWinner->EditWinnerMax->setText(max);
    w->PanelWinner->EditWinner->setText(winner);
}

}   // namespace

TEST(Thresholds, LoadedFromTheAreaAndTheMaximumSuggestsTheWinner)
{
    SignedInArea db(fixture(kPupils, kThresholds));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    // The stored winner threshold, not the suggestion made while the maximum was filled.
    EXPECT_EQ(w->PanelWinner->EditWinnerMin->text(), "5");
    EXPECT_EQ(w->PanelWinner->EditWinnerMax->text(), "8");
    EXPECT_EQ(w->PanelWinner->EditWinner->text(), "22,5");

    w->PanelWinner->EditWinnerMax->setText("15");
    EXPECT_EQ(w->PanelWinner->EditWinner->text(), "15,01");
    w->PanelWinner->EditWinnerMax->setText("20,5");
    EXPECT_EQ(w->PanelWinner->EditWinner->text(), "20,51");
    w->PanelWinner->EditWinnerMax->clear();
    EXPECT_EQ(w->PanelWinner->EditWinner->text(), "20,51");
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
}

// Thresholds nobody stored (NULL, as the shared database allows) show
// nothing, never a 0 that every pupil reaches; a stored one beside them shows.
TEST(Thresholds, AThresholdNobodyStoredShowsEmpty)
{
    SignedInArea db(fixture(kPupils));
    for (const char* column : {"prizeWinnerMin", "prizeWinnerMax", "Winner"})
        db.exec(QStringLiteral("ALTER TABLE tkz_winnermo MODIFY %1 DOUBLE NULL").arg(column));
    db.exec("INSERT INTO tkz_winnermo (areaID, eduID, classStudy, prizeWinnerMin, prizeWinnerMax, Winner) VALUES "
            "(1, 1, 9, NULL, 8, NULL)");
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    EXPECT_EQ(w->PanelWinner->EditWinnerMin->text(), "");
    EXPECT_EQ(w->PanelWinner->EditWinnerMax->text(), "8");
    EXPECT_EQ(w->PanelWinner->EditWinner->text(), "");
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
}

TEST(Thresholds, PreviewCountsTheListWithoutWriting)
{
    SignedInArea db(fixture(kPupils, kThresholds));
    RatingUnderTest window;
    TFormCreateRatingFinal* w = window.get();
    setClasses(w, {9, 10});
    typeThresholds(w, "10", "20", "20,01");
    EXPECT_EQ(w->PanelWinner->LabelPreview->text(), "По этим баллам в списке: победителей 3, призеров 2, участников 2");
    w->PanelWinner->EditWinner->setText("26");
    EXPECT_EQ(w->PanelWinner->LabelPreview->text(), "По этим баллам в списке: победителей 0, призеров 2, участников 5");
    w->PanelWinner->EditWinner->setText("abc");
    EXPECT_TRUE(w->PanelWinner->LabelPreview->text().isEmpty());
    // Typing changed nothing stored.
    EXPECT_EQ(allStatuses(db), (QList<int> {9, 3, 3, 14, 6, 14, 8, 3, 3}));
    EXPECT_EQ(thresholdsOf(db, 1, 9), "5/8/22.5");
}

TEST(Thresholds, ApplyStoresForEveryClassAndRewritesTheTickedClasses)
{
    SignedInArea db(fixture(kPupils, kThresholds));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    ASSERT_TRUE(w->GroupBoxClass->box(11)->isChecked());
    setClasses(w, {9, 10});
    typeThresholds(w, "10", "20", "20,01");
    w->PanelWinner->BitBtn2->click();

    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
    // 25 and 20,01 win, 20 and 10 are prize-winners, 9,5 and 0 take part;
    // statuses set by hand (9, 14, 6) do not survive the pass.
    EXPECT_EQ(statusOf(db, 101), 6);
    EXPECT_EQ(statusOf(db, 102), 6);
    EXPECT_EQ(statusOf(db, 103), 12);
    EXPECT_EQ(statusOf(db, 104), 12);
    EXPECT_EQ(statusOf(db, 105), 3);
    EXPECT_EQ(statusOf(db, 106), 3);
    EXPECT_EQ(statusOf(db, 109), 6);
    // Class 11 keeps its statuses but gets the thresholds like every class row.
    EXPECT_EQ(statusOf(db, 107), 8);
    EXPECT_EQ(statusOf(db, 108), 3);
    for (int cls : {9, 10, 11})
        EXPECT_EQ(thresholdsOf(db, 1, cls), "10/20/20.01") << cls;
    EXPECT_EQ(thresholdsOf(db, 2, 9), "1/2/3");

    // The list is re-read with the new statuses and the label is gone.
    const int row = rowOf(w, 103);
    ASSERT_GE(row, 0);
    EXPECT_EQ(w->rating()->value(row, "nameStatus").toString(), "Призер муниципального этапа");
    EXPECT_FALSE(w->Lb->isVisible());
    EXPECT_EQ(w->ProgressBar1->value(), w->ProgressBar1->minimum());

    // Fractional thresholds count as typed: 20,3 lies within 10 .. 20,5.
    typeThresholds(w, "10", "20,5", "20,51");
    w->PanelWinner->BitBtn2->click();
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
    EXPECT_EQ(statusOf(db, 109), 12);
    EXPECT_EQ(statusOf(db, 102), 12);
    EXPECT_EQ(statusOf(db, 101), 6);
    EXPECT_EQ(thresholdsOf(db, 1, 11), "10/20.5/20.51");
}

TEST(Thresholds, ValuesOutOfOrderAreRefusedAndChangeNothing)
{
    const QString kMax = QStringLiteral("Значение \"До\" не может быть меньше или равно значению \"От\"");
    const QString kWinner =
        QStringLiteral("Значение \"Победитель От\" не может быть меньше или равно значению \" Призер До\"");
    struct Case {
        const char *min, *max, *winner;
        QStringList boxes;
    };
    const Case cases[] = {
        {"10", "10", "20", {kMax}},
        {"10", "20", "20", {kWinner}},
        {"10", "10", "10", {kMax, kWinner}},
        {"30", "20", "15", {kMax, kWinner}},
    };
    SignedInArea db(fixture(kPupils, kThresholds));
    RatingUnderTest window;
    TFormCreateRatingFinal* w = window.get();
    for (const Case& c : cases) {
        DialogRecorder& rec = window.dialogs();
        rec.clear();
        typeThresholds(w, c.min, c.max, c.winner);
        w->PanelWinner->BitBtn2->click();
        EXPECT_EQ(rec.texts(), c.boxes) << c.min << " " << c.max << " " << c.winner;
        for (const auto& r : rec.records())
            EXPECT_EQ(r.kind, Dialogs::Kind::Error);
    }
    EXPECT_EQ(allStatuses(db), (QList<int> {9, 3, 3, 14, 6, 14, 8, 3, 3}));
    EXPECT_EQ(thresholdsOf(db, 1, 9), "5/8/22.5");

    // Text that is no number is reported and nothing is written either.
    DialogRecorder& rec = window.dialogs();
    rec.clear();
    typeThresholds(w, "10", "2O", "30");
    w->PanelWinner->BitBtn2->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_TRUE(rec.last().text.contains("2O")) << rec.last().text.toStdString();
    EXPECT_EQ(thresholdsOf(db, 1, 9), "5/8/22.5");
}

TEST(Thresholds, AFailingWinnersStatementLeavesEverythingAsItWas)
{
    SignedInArea db(fixture(kPupils, kThresholds));
    db.exec(QStringLiteral("CREATE TRIGGER refuse_winners BEFORE UPDATE ON tkz_application FOR EACH ROW "
                           "BEGIN IF NEW.statusparticipantID = 6 THEN "
                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'winners are refused today'; END IF; END"));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    setClasses(w, {9, 10, 11});
    typeThresholds(w, "10", "20", "20,01");
    w->PanelWinner->BitBtn2->click();

    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_TRUE(rec.last().text.contains("winners are refused today")) << rec.last().text.toStdString();
    // Neither the reset to participant nor the stored thresholds remain.
    EXPECT_EQ(allStatuses(db), (QList<int> {9, 3, 3, 14, 6, 14, 8, 3, 3}));
    for (int cls : {9, 10, 11})
        EXPECT_EQ(thresholdsOf(db, 1, cls), "5/8/22.5");
    EXPECT_FALSE(w->Lb->isVisible());

    // The connection is usable afterwards: a status set from the menu is stored.
    db.exec("DROP TRIGGER refuse_winners");
    w->rating()->setCurrent(rowOf(w, 108));
    w->PopupStatus->N[2]->trigger();
    EXPECT_EQ(statusOf(db, 108), 12);
}
