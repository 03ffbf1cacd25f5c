// A grid that acts on the rows the user chose starts with none chosen: the
// row current when the list opens is no choice, so pressing the button before
// choosing tells the user instead of acting on the first row.
#include <gtest/gtest.h>

#include <QDir>

#include "StageSupport.h"
#include "WindowFixture.h"
#include "participants/UnitVictoryOld.h"
#include "ui/DbGrid.h"
#include "works/UnitWorkLoadOriginal.h"

using namespace stage;

namespace {

// Орлов won the municipal stage last year; his work of this year is on record.
QString chosenFixture()
{
    return baseSql() + pupil(301, "Орлов", "Олег") + pupil(302, "Павлова", "Полина")
        + entry({3011, 301, 2, 8, 8, 80, 6, 2}) + entry({3021, 302, 2, 8, 8, 70, 6, 2})
        + QStringLiteral("INSERT INTO tkz_untestedwork (areas_id, user_id, period_id, educationallistID, bodyFile) "
                         "VALUES (1, 301, %1, %2, 'MAT_1_3_301.pdf'), (1, 302, %1, %2, 'MAT_1_3_302.pdf');\n")
              .arg(kNow)
              .arg(kMath);
}

TEST(ChosenRows, NothingChosenIsToldInsteadOfActingOnTheFirstRow)
{
    TestDb db(chosenFixture());
    db.startDataModule();
    db.signIn(1, 1);
    struct Case {
        const char* name;
        std::function<QWidget*()> open;
        QString button;
        QString told;
        std::function<int()> done;   // what the button would have left behind
    };
    const QList<Case> cases = {
        {"works download", [] { return new TFormWorkLoadOriginal; }, "BitBtn2", "Нет выбранных файлов для скачивания",
            [&] {
                return int(QDir(db.outputDir()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size());
            }},
        {"past winners",
            [] {
                auto* d = new TFormVictoryOld;
                d->eduID = kMath;
                return d;
            },
            "BitBtn1", "Нет выбранных кандидатов для добавления в заявку",
            [&] { return db.count(QString("tkz_application WHERE periodID=%1").arg(kNow)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture<QWidget> w(c.open);
        auto* grid = w->findChild<DbGrid*>("DBGrid1");
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_TRUE(grid->currentIndex().isValid());
        EXPECT_TRUE(grid->selectedRows().isEmpty());

        w->findChild<QPushButton*>(c.button)->click();
        ASSERT_EQ(w.dialogs().count(), 1) << w.dialogs().texts().join("|").toStdString();
        EXPECT_EQ(w.dialogs().last().kind, Dialogs::Kind::Information);
        EXPECT_EQ(w.dialogs().last().text, c.told);
        EXPECT_EQ(c.done(), 0);
    }
}

}   // namespace
