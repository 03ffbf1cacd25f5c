// The score import's preview: what each workbook row would store, the near
// misses offered for a name not found, and what the coordinator accepts.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "DialogRecorder.h"
#include "PreviewAnswer.h"
#include "RatingSupport.h"
#include "SignedInArea.h"
#include "export/Workbook.h"
#include "municipal/NameMatch.h"
#include "ui/ProgressLabel.h"

using namespace rating;

namespace {

const QList<Pupil> kPupils = {
    {301, "Иванов", "Иван", "Иванович", 11, 20, 3},
    {302, "Семёнова", "Алёна", "Петровна", 11, 19, 3},
    {303, "Смирнова", "Анна", "Олеговна", 11, 18, 3},
    {304, "Лебедев", "Антон", "Игоревич", 11, 17, 3},
    {305, "Лебедев", "Артём", "Игоревич", 11, 16, 3},
    {306, "Орлов", "Олег", "Олегович", 11, 15, 3},
    // Namesakes of two schools: the first in the list's order (the higher
    // score) takes the score unless the coordinator chooses the other.
    {309, "Дубль", "Дина", "Дмитриевна", 11, 14, 3},
    {310, "Дубль", "Дина", "Дмитриевна", 11, 12, 3, kMath, -2, 0, 4, 1, 2},
    // Class 10 is not listed: never offered.
    {311, "Иванов", "Иван", "Иванович", 10, 9, 3},
    // Written by juries without the patronymic or with initials.
    {312, "Миронова", "Алиса", "Павловна", 11, 5, 3},
    {313, "Миронова", "Анна", "Петровна", 11, 4, 3},
    // "Ким Ян Лю" is a typing error of the first, the second begins with it.
    {314, "Ким", "Ян", "Ли", 11, 3, 3},
    {315, "Ким", "Яна", "Люба", 11, 2, 3},
};

// The rating of class 11 on the fixture, open as its coordinator sees it.
struct RatingOfClass11 {
    SignedInArea db {fixture(kPupils)};
    RatingUnderTest window;
    RatingOfClass11() { setClasses(window.get(), {11}); }
};

// A score workbook as a school types it; a score is text unless it is a number.
QString scoreBook(const QString& dir, const QList<std::pair<QString, QVariant>>& rows)
{
    Workbook book;
    book.setText(1, 1, QStringLiteral("ФИО участника"));
    book.setText(1, 2, QStringLiteral("Итоговый балл"));
    int r = 2;
    for (const auto& [name, score] : rows) {
        book.setText(r, 1, name);
        if (score.typeId() == QMetaType::Double)
            book.setNumber(r, 2, score.toDouble());
        else
            book.setText(r, 2, score.toString());
        ++r;
    }
    const QString path = dir + QStringLiteral("/scores.xlsx");
    book.save(path);
    return path;
}

// The lines of the preview as the coordinator reads them.
struct Line {
    QString pupil;   // the "Участник" column
    QStringList choices;   // names offered in the line's choice, in order
    QString stored, change;   // "Балл сейчас", "Изменится"
};

Line lineOf(const TFormScoreImportPreview* p, int line)
{
    Line l;
    l.pupil = p->GridPreview->item(line, TFormScoreImportPreview::ColPupil)->text();
    l.stored = p->GridPreview->item(line, TFormScoreImportPreview::ColStored)->text();
    l.change = p->GridPreview->item(line, TFormScoreImportPreview::ColChange)->text();
    for (const QString& c : p->choiceTexts(line))
        l.choices << c.section(QStringLiteral(" ("), 0, 0);
    return l;
}

void press(QWidget* w, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
    QApplication::processEvents();
}

// Accepts the choice of a line whose text begins with the name and detail
// given, by keyboard: the line made current (on its first cell), F2 opens the
// cell's own editor, the arrows move to the choice, Enter takes it.
void accept(TFormScoreImportPreview* p, int line, const QString& choice)
{
    QTableWidget* grid = p->GridPreview;
    grid->setCurrentCell(line, TFormScoreImportPreview::ColRow);
    press(grid, Qt::Key_F2);
    const QModelIndex cell = grid->model()->index(line, TFormScoreImportPreview::ColAccept);
    auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(cell));
    ASSERT_NE(combo, nullptr) << "no choice opened on line " << line;
    EXPECT_EQ(
        combo->accessibleName(), "Принять для строки " + grid->item(line, TFormScoreImportPreview::ColRow)->text());
    int wanted = -1;
    for (int i = 0; i < combo->count() && wanted < 0; ++i)
        if (combo->itemText(i).startsWith(choice))
            wanted = i;
    ASSERT_GE(wanted, 0) << "no choice " << choice.toStdString() << " in line " << line;
    while (combo->currentIndex() != wanted) {
        const int before = combo->currentIndex();
        press(combo, wanted > before ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_NE(combo->currentIndex(), before);
    }
    const QString chosen = combo->itemText(wanted);
    press(combo, Qt::Key_Return);
    EXPECT_EQ(grid->indexWidget(cell), nullptr) << "the choice stays open on line " << line;
    ASSERT_TRUE(p->isVisible()) << "Enter in the choice closed the preview";
    // The choice is the cell's own text, as a screen reader reads the table.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* acc = table->tableInterface()->cellAt(line, TFormScoreImportPreview::ColAccept);
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(acc->text(QAccessible::Name), chosen);
}

}   // namespace

TEST(NameMatch, NearMissesAmongTheEntries)
{
    const NameMatch::Matcher m({"Иванов Иван Иванович", "Семёнова Алёна Петровна", "Смирнова Анна Олеговна",
        "Лебедев Антон Игоревич", "Лебедев Артём Игоревич", "Иванова Ивана Ивановна"});
    struct Case {
        const char* typed;
        QList<int> expected;   // indices, closest first
    };
    const Case cases[] = {
        {"Иваноа Иван Иванович", {0}},   // one wrong letter
        {"Ивнаов Иван Иванович", {0}},   // two letters swapped: one error
        {"Ивнаов Иван Иваноич", {0}},   // two errors
        {"Ивнаов Иван Иваоич", {}},   // three are another name
        {"Семенова Алена Петровна", {1}},   // е for ё
        {"Иванов Иванович Иван", {0}},   // name and patronymic swapped
        {"Иван Иванович Иванов", {0}},   // surname last
        {"Смирнова  Анна Олеговна ", {2}},   // blanks doubled and trailing
        {"СМИРНОВА анна олеговна", {2}},   // letter case
        {"Лебедев Артон Игоревич", {3, 4}},   // one error from Антон, two from Артём
        {"Иванов Иван Ивановна", {0, 5}},   // equally close: in the order given
        {"Петров Пётр Петрович", {}},   // another pupil altogether
        {"  ", {}},
    };
    for (const Case& c : cases) {
        QList<int> got;
        for (const NameMatch::Suggestion& s : m.suggest(QString::fromUtf8(c.typed)))
            got << s.index;
        EXPECT_EQ(got, c.expected) << c.typed;
    }
    // The swap of two neighbours is one error; the count stops past its limit.
    EXPECT_EQ(NameMatch::distance("иваонв", "иванов", 2), 1);
    EXPECT_EQ(NameMatch::distance("абвгд", "дгвба", 2), 3);
    // Never more than asked for, the exact order of the parts first.
    const NameMatch::Matcher many({"Ан Ли Ю", "Ан Ю Ли", "Ан Ли Я", "Ан Ли Ю"});
    const QList<NameMatch::Suggestion> three = many.suggest("Ан Ли Ю");
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[0].index, 0);
    EXPECT_EQ(three[1].index, 3);
    EXPECT_EQ(three[2].index, 1);
    EXPECT_TRUE(three[2].reordered);
}

TEST(NameMatch, ShortenedNamesByThePartsTyped)
{
    const NameMatch::Matcher m({"Миронова Алиса Павловна", "Миронова Анна Петровна", "Миронов Алексей Павлович",
        "Фёдорова Ольга Ивановна", "Миронова Алиса Павловна"});
    struct Case {
        const char* typed;
        QList<int> expected;   // in the order given
    };
    const Case cases[] = {
        {"Миронова Алиса", {0, 4}},   // no patronymic: namesakes both
        {"Миронова А. П.", {0, 1, 4}},   // initials with a blank
        {"Миронова А.П.", {0, 1, 4}},   // initials without one
        {"миронова ал п", {0, 4}},   // cut short, letter case
        {"Миронов А.П.", {0, 1, 2, 4}},   // each part a beginning: the surname too
        {"Федорова О. И.", {3}},   // е for ё
        {"Миронова П. А.", {}},   // the parts in the typed order only
        {"Миронова", {}},   // one part offers no list
        {"А.", {}}, {"Миронова Алиса Павловна Ивановна", {}},   // more parts than the name has
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.startingWith(QString::fromUtf8(c.typed), 10), c.expected) << c.typed;
    EXPECT_EQ(m.startingWith("Миронова А", 2), QList<int>({0, 1}));
}

TEST(ScoreImportPreview, ShowsEveryRowAndStoresWhatIsAccepted)
{
    QTemporaryDir tmp;
    const QString book = scoreBook(tmp.path(),
        {
            {"Иваноа Иван Иванович", "21,5"},   // 0: accepted
            {"Семенова Алена Петровна", "12,5 "},   // 1: accepted; a comma and a blank
            {"Смирнова  Анна Олеговна", "7"},   // 2: offered, left alone
            {"Лебедев Артон Игоревич", "30"},   // 3: the second near miss accepted
            {"Орлов Олег Олегович", 15.0},   // 4: found, the same score
            {"Орлов Олег Олегович", 12.5},   // 5: found, a number cell: changes
            {"Дубль Дина Дмитриевна", "8"},   // 6: namesakes, the other one chosen
            {"Петров Пётр Петрович", "5"},   // 7: nothing like it
        });
    RatingOfClass11 opened;
    const TestDb& db = opened.db;
    DialogRecorder& rec = opened.window.dialogs();
    TFormCreateRatingFinal* w = opened.window.get();

    QList<Line> seen;
    QString summary;
    bool boldChange = false, boldSame = true;
    PreviewAnswer preview([&](TFormScoreImportPreview* p) {
        EXPECT_EQ(p->windowTitle(), "Предварительный просмотр импорта результатов");
        ASSERT_EQ(p->GridPreview->rowCount(), 8);
        EXPECT_EQ(p->GridPreview->item(1, TFormScoreImportPreview::ColRow)->text(), "3");
        EXPECT_EQ(p->GridPreview->item(1, TFormScoreImportPreview::ColScore)->text(), "12,5");
        accept(p, 0, "Иванов Иван Иванович (11 кл., МБОУ \"Средняя школа №1\")");
        accept(p, 1, "Семёнова Алёна Петровна");
        accept(p, 3, "Лебедев Артём Игоревич");
        accept(p, 6, "Дубль Дина Дмитриевна (11 кл., МАОУ \"Лицей №2\")");
        for (int line = 0; line < p->GridPreview->rowCount(); ++line)
            seen << lineOf(p, line);
        summary = p->LabelSummary->text();
        boldChange = p->GridPreview->item(5, TFormScoreImportPreview::ColName)->font().bold();
        boldSame = p->GridPreview->item(4, TFormScoreImportPreview::ColName)->font().bold();
        if (const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR"); !dir.isEmpty())
            p->grab().save(QDir(dir).filePath("score-import-preview.png"));
        p->BitBtnImport->click();
    });
    rec.choose(book);
    w->BitBtn5->click();

    ASSERT_EQ(preview.shown(), 1);
    const QString none = "не принимать";
    const QList<Line> expected = {
        {"не найден", {none, "Иванов Иван Иванович"}, "20", "да"},
        {"не найден", {none, "Семёнова Алёна Петровна"}, "19", "да"},
        {"не найден", {none, "Смирнова Анна Олеговна"}, "", ""},
        {"не найден", {none, "Лебедев Антон Игоревич", "Лебедев Артём Игоревич"}, "16", "да"},
        {"Орлов Олег Олегович", {}, "15", ""},
        {"Орлов Олег Олегович", {}, "15", "да"},
        {"несколько участников", {"Дубль Дина Дмитриевна", "Дубль Дина Дмитриевна"}, "12", "да"},
        {"не найден", {}, "", ""},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].pupil, expected[i].pupil) << i;
        EXPECT_EQ(seen[i].choices, expected[i].choices) << i;
        EXPECT_EQ(seen[i].stored, expected[i].stored) << i;
        EXPECT_EQ(seen[i].change, expected[i].change) << i;
    }
    EXPECT_TRUE(boldChange);
    EXPECT_FALSE(boldSame);
    EXPECT_EQ(summary, "Строк в файле: 8; с участником: 6, из них изменят балл: 5; без участника: 2");

    // The accepted near misses are stored on the pupils chosen; the rest as before.
    for (const auto& [id, score] : {std::pair {301, 21.5}, {302, 12.5}, {303, 18.0}, {304, 17.0}, {305, 30.0},
             {306, 12.5}, {309, 14.0}, {310, 8.0}, {311, 9.0}, {312, 5.0}, {313, 4.0}, {314, 3.0}, {315, 2.0}})
        EXPECT_DOUBLE_EQ(resultOf(db, id), score) << id;
    ASSERT_EQ(rec.count(), 2) << rec.texts().join("|").toStdString();
    EXPECT_EQ(rec.last().text, "Не найдены участник(и):\n\rСмирнова  Анна Олеговна\n\rПетров Пётр Петрович\n\r");
    EXPECT_TRUE(w->DBGrid1->isEnabled());
    EXPECT_DOUBLE_EQ(w->rating()->value(rowOf(w, 305), "result").toDouble(), 30);
}

// Names without the patronymic or with initials find no pupil whole; the
// pupils whose name parts begin with the parts typed are offered below the
// near misses, and only what the coordinator accepts is stored.
TEST(ScoreImportPreview, ShortenedNamesOfferThePupilsTheyBeginAndStoreOnlyTheAccepted)
{
    QTemporaryDir tmp;
    const QString book = scoreBook(tmp.path(),
        {
            {"Миронова Алиса", "11"},   // 0: accepted
            {"Миронова А. П.", "12"},   // 1: both offered, left alone
            {"Миронова А.П.", "13"},   // 2: the second accepted
            {"Смирнова А. О.", "14"},   // 3: one pupil offered, left alone
            {"Ким Ян Лю", "15"},   // 4: the near miss first, the shortened name below it
        });
    RatingOfClass11 opened;
    const TestDb& db = opened.db;
    DialogRecorder& rec = opened.window.dialogs();
    TFormCreateRatingFinal* w = opened.window.get();

    QList<Line> seen;
    PreviewAnswer preview([&](TFormScoreImportPreview* p) {
        for (int line = 0; line < p->GridPreview->rowCount(); ++line)
            seen << lineOf(p, line);
        accept(p, 0, "Миронова Алиса Павловна");
        accept(p, 2, "Миронова Анна Петровна");
        EXPECT_EQ(p->plan().rows[0].target, rowOf(w, 312));
        EXPECT_EQ(p->plan().rows[1].target, -1);
        EXPECT_EQ(p->plan().rows[2].target, rowOf(w, 313));
        // The choice can be taken back the same way.
        accept(p, 4, "Ким Яна Люба");
        accept(p, 4, "не принимать");
        EXPECT_EQ(p->plan().rows[4].target, -1);
        p->BitBtnImport->click();
    });
    rec.choose(book);
    w->BitBtn5->click();

    ASSERT_EQ(preview.shown(), 1);
    const QString none = "не принимать";
    const QList<QStringList> expected = {
        {none, "Миронова Алиса Павловна"},
        {none, "Миронова Алиса Павловна", "Миронова Анна Петровна"},
        {none, "Миронова Алиса Павловна", "Миронова Анна Петровна"},
        {none, "Смирнова Анна Олеговна"},
        {none, "Ким Ян Ли", "Ким Яна Люба"},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].pupil, "не найден") << i;
        EXPECT_EQ(seen[i].choices, expected[i]) << i;
    }
    for (const auto& [id, score] : {std::pair {312, 11.0}, {313, 13.0}, {303, 18.0}, {314, 3.0}, {315, 2.0}})
        EXPECT_DOUBLE_EQ(resultOf(db, id), score) << id;
    ASSERT_EQ(rec.count(), 2) << rec.texts().join("|").toStdString();
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    EXPECT_EQ(rec.last().text, "Не найдены участник(и):\n\rМиронова А. П.\n\rСмирнова А. О.\n\rКим Ян Лю\n\r");
}

TEST(ScoreImportPreview, CancelStoresNothing)
{
    QTemporaryDir tmp;
    const QString book = scoreBook(tmp.path(),
        {
            {"Иванов Иван Иванович", "25"},
            {"Иваноа Иван Иванович", "26"},
            {"Орлов Олег Олегович", "27"},
        });
    RatingOfClass11 opened;
    const TestDb& db = opened.db;
    DialogRecorder& rec = opened.window.dialogs();
    TFormCreateRatingFinal* w = opened.window.get();
    PreviewAnswer preview([](TFormScoreImportPreview* p) {
        accept(p, 1, "Иванов Иван Иванович");
        p->BitBtnCancel->click();
    });
    rec.choose(book);
    w->BitBtn5->click();

    EXPECT_EQ(preview.shown(), 1);
    EXPECT_DOUBLE_EQ(resultOf(db, 301), 20);
    EXPECT_DOUBLE_EQ(resultOf(db, 306), 15);
    // Only the instruction: no outcome, as nothing was imported.
    EXPECT_EQ(rec.count(), 1) << rec.texts().join("|").toStdString();
    EXPECT_TRUE(w->DBGrid1->isEnabled());
    EXPECT_FALSE(w->ProgressBar1->isVisible());
    EXPECT_TRUE(w->BitBtn5->isEnabled());
}
