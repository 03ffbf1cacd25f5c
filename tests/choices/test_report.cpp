// The participants report: the statement from the ticked keys, the refusal
// without a choice in a list, and the workbook as openpyxl sees it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QJsonArray>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "ChoicesSupport.h"
#include "DialogRecorder.h"
#include "TestDb.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WorkbookOracle.h"
#include "data/AUnitDataMC.h"
#include "participants/UnitStatistic7M.h"
#include "ui/DbLookupCombo.h"

namespace {

// Entries of the current year: at the municipal stage Иванов (Математика, 30,
// two mentor rows), Петров (Математика, 25, no mentor row, unknown gender and
// health flag) and Ивашкин (Физика, 20, an empty mentor row); besides them
// entries of another stage, olympiad, year and area that never show.
const char* kEntries =
    "UPDATE tkz_users4add SET gender=NULL, ovz=2 WHERE usersID=102;\n"
    "INSERT INTO tkz_usersmentor (id, usersID, educationListID, periodsID, usersmentortypeID, surname, name, patronymic,"
    " email, phone) VALUES (510, 100, 1, 2, 1, 'Второй', 'Наставник', 'Иванович', 'two@x.ru', '2');\n"
    "INSERT INTO tkz_application (userID, classStudy, classPart, educationlListID, levelolimpID, periodID, areaID,"
    " statusparticipantID, result) VALUES"
    " (100, 9, 10, 1, 2, 2, 1, 6, 30), (102, 10, 10, 1, 2, 2, 1, 12, 25), (101, 8, 8, 2, 2, 2, 1, 3, 20),"
    " (100, 9, 9, 2, 1, 2, 1, 1, 50), (100, 9, 9, 3, 2, 2, 1, 3, 10), (103, 9, 9, 1, 2, 2, 2, 3, 40),"
    " (100, 8, 8, 1, 2, 1, 1, 3, 15)";

// Seeds kEntries over the area data. The window is opened in SetUp, after the seeding, because it
// is built with openLater.
class ReportTest : public AreaTest {
protected:
    ReportTest() : AreaTest(kEntries) { }
    void SetUp() override
    {
        AreaTest::SetUp();
        w.open();
    }
    // ASSERT_NE only leaves this helper; the calling test carries on after a missing key.
    void tick(CheckList& list, const QString& key, bool on = true)
    {
        QCheckBox* b = list.box(key);
        ASSERT_NE(b, nullptr) << key.toStdString();
        b->setChecked(on);
    }
    QString path() const { return db->outputDir() + "/Списки/(0) Участники " + today() + ".xlsx"; }

    WindowFixture<TFormStatistic7M> w {openLater};
};

// The window opens on the active year and the municipal stage. No olympiad is ticked, and all 11
// classes are.
TEST_F(ReportTest, TheListsAndTheTickedKeys)
{
    EXPECT_EQ(w->DBLookupComboBox2->currentText(), "2025-2026");
    EXPECT_EQ(w->DBLookupComboBox3->currentText(), "Муниципальный этап");
    QStringList olymp, schools;
    for (QCheckBox* b : w->olympiads.boxes()) {
        olymp << b->objectName() + "=" + b->text();
        EXPECT_FALSE(b->isChecked());
        EXPECT_EQ(b->toolTip(), "Выбрать олимпиаду " + b->text());
    }
    for (QCheckBox* b : w->schools.boxes())
        schools << b->objectName() + "=" + b->text();
    EXPECT_EQ(olymp, (QStringList {"checkOlymp_1=Математика", "checkOlymp_2=Физика", "checkOlymp_3=Химия"}));
    EXPECT_EQ(schools, (QStringList {"school_2=Гимназия №2", "school_1=Школа №1"}));
    ASSERT_EQ(w->classes.boxes().size(), 11);
    for (QCheckBox* b : w->classes.boxes())
        EXPECT_TRUE(b->isChecked());

    // "Выделить все" and "Снять выделение" act on their own list only.
    w->findChild<QToolButton*>("SpeedButton5")->click();
    // SpeedButton5 ticks every school and leaves the olympiads unticked. SpeedButton8 clears only
    // the classes. SpeedButton7 ticks them all again before class 5 is taken off.
    EXPECT_TRUE(w->schools.box("1")->isChecked() && w->schools.box("2")->isChecked());
    EXPECT_FALSE(w->olympiads.choiceCheck());
    w->findChild<QToolButton*>("SpeedButton8")->click();
    EXPECT_FALSE(w->classes.choiceCheck());
    EXPECT_TRUE(w->schools.choiceCheck());
    w->findChild<QToolButton*>("SpeedButton7")->click();
    tick(w->classes, "5", false);
    tick(w->olympiads, "1");
    tick(w->olympiads, "3");
    tick(w->schools, "2", false);

    // Each filter is its own line ending in a newline. The lists come out as ids (3,1) and classes
    // in descending order, 5 left out.
    const QString sql = w->createSQL().join("\n");
    EXPECT_TRUE(sql.contains("and A.`educationlListID` in (3,1)\n")) << sql.toStdString();
    EXPECT_TRUE(sql.contains("and A.`classStudy` in (11,10,9,8,7,6,4,3,2,1)\n"));
    EXPECT_TRUE(sql.contains("and C.`schoolID` in (1)\n"));
    EXPECT_TRUE(sql.contains("and A.`levelolimpID`=2\n"));
    EXPECT_TRUE(sql.contains("and A.`periodID`=2\n"));
    EXPECT_TRUE(sql.contains("and A.`areaID` = 1\n"));
}

TEST_F(ReportTest, EveryListNeedsAChoice)
{
    struct Case {
        const char* name;
        const char* clear;
    };
    // Each case first ticks every olympiad, school and class, then clears just one list. One empty
    // list is enough to refuse the report with no file written.
    const Case cases[] = {{"olympiads", "SpeedButton2"}, {"schools", "SpeedButton6"}, {"classes", "SpeedButton8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->findChild<QToolButton*>("SpeedButton1")->click();
        w->findChild<QToolButton*>("SpeedButton5")->click();
        w->findChild<QToolButton*>("SpeedButton7")->click();
        w->findChild<QToolButton*>(c.clear)->click();
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        w->BitBtn4->click();
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
        EXPECT_EQ(rec.last().text, "Один из параметров не определен");
        EXPECT_FALSE(QFile::exists(path()));
    }
}

// Every entry once, in the order of olympiad and result; a pupil without a
// mentor row has empty mentor cells, one with two shows the first; unknown
// gender and health are empty.  Layout of the 22 columns.
TEST_F(ReportTest, TheWorkbook)
{
    // Olympiads 1 and 2 are ticked and every school too; the classes are all ticked already.
    tick(w->olympiads, "1");
    tick(w->olympiads, "2");
    w->findChild<QToolButton*>("SpeedButton5")->click();
    DialogRecorder& rec = w.dialogs();
    w->BitBtn4->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Таблица сохранена в файле:\n\r" + path());
    const QJsonObject x = dumpWorkbook(path());

    QStringList merges;
    for (const QJsonValue& m : x.value("merges").toArray())
        merges << m.toString();
    EXPECT_EQ(merges, (QStringList {"A1:V1", "A2:V2", "A3:V3"}));
    EXPECT_EQ(cellOf(x, "A1").value("v").toString(), "Министерство образования Вельтинской области");
    EXPECT_EQ(cellOf(x, "A2").value("v").toString(),
        "Образовательный центр \"Тавелин\"\n\rМуниципальное образование: Вельтинский район");
    EXPECT_EQ(cellOf(x, "A3").value("v").toString(),
        "Участники всероссийской олимпиады школьников\n\rЭтап: Муниципальный этап. Учебный год: 2025-2026");
    // Rows 2 and 3 hold two-line texts joined by "\n\r", hence the height of 40.
    EXPECT_EQ(x.value("heights").toObject().value("2").toDouble(), 40);
    EXPECT_EQ(x.value("heights").toObject().value("3").toDouble(), 40);

    const QStringList headers {"№ п/п", "Фамилия", "Имя", "Отчество", "Пол", "Дата рождения", "Наличие гражданства РФ",
        "Ограниченные возможности здоровья", "Полное название общеобразовательного учреждения по уставу",
        "Класс обучения", "Статус участника", "Результат", "Муниципальное образование", "Олимпиада", "СНИЛС",
        "Адрес организации", "класс, за который выступает", "Почта участника", "Tелефон участника", "ФИО наставника",
        "Почта наставника", "Tелефон наставника"};
    const QList<double> widths {6, 15, 15, 15, 5, 12, 12, 15, 30, 10, 20, 10, 20, 20, 15, 30, 10, 20, 25, 20, 20, 20};
    // Holds the letters of the centred data columns: №, Пол, citizenship, class, result and the
    // class competed for.
    const QString centred = "AEGJLQ";
    // Within Математика, Петров's 25 comes before Иванов's 30. Column Q shows classPart, so Иванов
    // appears as 10 though he studies in class 9.
    const QList<QStringList> rows {
        {"1", "Петров", "Иван", "Иванович", "", "01.01.2009", "РФ", "", "МБОУ Средняя школа №1", "10",
            "Призер муниципального этапа", "25", "Вельтинский район", "Математика", "", "ул. Мира, 1", "10",
            "petrov@x.ru", "", "", "", ""},
        {"2", "Иванов", "Пётр", "Сергеевич", "М", "01.05.2010", "РФ", "Не имеются", "МБОУ Средняя школа №1", "9",
            "Победитель муниципального этапа", "30", "Вельтинский район", "Математика", "123-456-789 01", "ул. Мира, 1",
            "10", "ivanov@x.ru", "+7 900 111-22-33", "Сидорова Анна Петровна", "sid@x.ru", "+7 900 1"},
        {"3", "Ивашкин", "Олег", "Игоревич", "Ж", "03.02.2011", "РФ", "Имеются", "МАОУ Гимназия №2", "8",
            "Участник муниципального этапа", "20", "Вельтинский район", "Физика", "", "ул. Ленина, 2", "8",
            "ivashkin@x.ru", "", "", "", ""},
    };
    for (int c = 0; c < 22; ++c) {
        // QChar('A' + c) only works for single letters, which is enough for these 22 columns.
        const QString col(QChar('A' + c));
        SCOPED_TRACE(col.toStdString());
        const QJsonObject head = cellOf(x, col + "4");
        EXPECT_EQ(head.value("v").toString(), headers.at(c));
        EXPECT_TRUE(head.value("bold").toBool() && head.value("wrap").toBool());
        EXPECT_EQ(head.value("h").toString(), "center");
        EXPECT_NEAR(charWidth(x, col), widths.at(c), 0.01);
        for (int r = 0; r < rows.size(); ++r) {
            const QJsonObject cell = cellOf(x, col + QString::number(5 + r));
            const QJsonValue v = cell.value("v");
            // Numeric cells come back as doubles, so 25.0 is turned into "25" before the
            // comparison.
            EXPECT_EQ(v.isDouble() ? QString::number(v.toDouble()) : v.toString(), rows.at(r).at(c)) << "row " << 5 + r;
            EXPECT_EQ(cell.value("h").toString(), centred.contains(col) ? "center" : "");
            EXPECT_EQ(cell.value("vert").toString(), "top");
            EXPECT_EQ(cell.value("border").toString(), "thin");
        }
        // Row 8 is empty, which proves that the three entries are the only ones listed.
        EXPECT_TRUE(cellOf(x, col + "8").value("v").isUndefined());
    }
}

}   // namespace
