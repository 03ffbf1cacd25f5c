// The lists of experts and school coordinators, driven as the coordinator
// works them: blocking, sorting, the new password and the export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "DialogRecorder.h"
#include "GridDriver.h"
#include "SignedInArea.h"
#include "StaffSupport.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WorkbookOracle.h"
#include "account/UnitPasswordEdit.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "security/Bcrypt.h"
#include "staff/UnitListExpertM.h"
#include "staff/UnitListExpertS.h"
#include "staff/UnitListSchool.h"
#include "ui/ProgressLabel.h"

namespace {

// Fixture for the three account-list windows, signed in on the staff fixture through
// SignedInAreaTest; its helpers read both the grid's model and the tkz_users table, so each test
// can check what the window shows and what reached the database.
class ListAccountsTest : public SignedInAreaTest {
protected:
    ListAccountsTest() : SignedInAreaTest(staffFixture()) { }
    // Looks a push button up by object name among all descendants of the window, since findChild
    // searches recursively.
    static QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
    // Returns the first row whose id matches, or -1 when none does; an expert can appear on
    // several rows (one per subject), and this gives only the first of them.
    static int rowOf(Dataset* ds, int id)
    {
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->value(r, "id").toInt() == id)
                return r;
        return -1;
    }
    // True when the model paints the first cell of the row with RGB 192,192,192, the grey of a
    // blocked account; only column 0 is read, so the grey of other cells is checked elsewhere
    // through the exported sheet.
    static bool silver(Dataset* ds, int row)
    {
        return DatasetModel::of(ds)->data(DatasetModel::of(ds)->index(row, 0), Qt::BackgroundRole).value<QColor>()
            == QColor(192, 192, 192);
    }
    // Reads isActive straight from tkz_users rather than from the grid, so a toggle that only
    // repainted the grid without an UPDATE would fail here.
    int activity(int id) const
    {
        return db->scalar(QString("SELECT isActive FROM tkz_users WHERE id=%1").arg(id)).toInt();
    }
};

// One sheet per list: merged title rows, headings, widths, numbered rows in
// the grid's order, the blocked account greyed across the table, borders.
TEST_F(ListAccountsTest, ExportLaysOutEachSheet)
{
    // One list window with everything its sheet must show: prefix is the file-name part before the
    // date, title the text of the third merged row, headers and widths one per column.
    struct Case {
        const char* name;
        std::function<ListWindow*()> open;
        QString prefix, title;
        QStringList headers;
        QList<int> widths;
        QString last;   // last column letter
        QList<QStringList> rows;   // expected rows (without the number), any order
        QString inactive;   // text in column B or C of the one greyed row
    };
    const QList<Case> cases = {
        {"municipal experts", [] { return new TFormListExpertM; }, "Муниципальные эксперты. Вельтинский район",
            "Список муниципальных экспертов. Вельтинский район",
            {"№ п/п", "Предметная область", "ФИО эксперта", "№ телефона", "E-Mail", "Образовательная организация",
                "Активность в АИС"},
            {5, 30, 40, 15, 30, 45, 11}, "G",
            {{"Математика", "Иванов Пётр Сергеевич", "+7 900 111-22-33", "ivanov@x.ru", "МБОУ СОШ №1", "Да"},
                {"Физика", "Иванов Пётр Сергеевич", "+7 900 111-22-33", "ivanov@x.ru", "МБОУ СОШ №1", "Да"},
                {"Химия", "Андреева Анна Ивановна", "8 (812) 000-00-01", "andreeva@x.ru", "Гимназия №2", "Нет"},
                {"Математика", "Борисов Борис Борисович", "", "borisov@x.ru", "МБОУ СОШ №1", "Нет"}},
            "Андреева Анна Ивановна"},
        {"school experts", [] { return new TFormListExpertS; }, "Школьные эксперты. Вельтинский район",
            "Список школьных экспертов. Вельтинский район",
            {"№ п/п", "Предметная область", "ФИО эксперта", "№ телефона", "E-Mail", "Образовательная организация",
                "Активность в АИС"},
            {5, 30, 40, 15, 30, 45, 11}, "G",
            {{"Физика", "Сидоров Олег Петрович", "+7 901 000-11-22", "sidorov@x.ru", "Гимназия №2", "Да"},
                {"Математика", "Кузнецова Анна Ивановна", "", "kuz@x.ru", "МБОУ СОШ №1", "Нет"}},
            "Кузнецова Анна Ивановна"},
        {"school coordinators", [] { return new TFormListSchool; }, "Школьные координаторы. Вельтинский район",
            "Список школьных координаторов. Вельтинский район",
            {"№ п/п", "Фамилия", "Имя", "Отчество", "№ телефона", "E-Mail", "Образовательная организация",
                "Дата регистрации", "Дата последнего входа в АИС", "Активн. в АИС"},
            {6, 20, 20, 20, 20, 40, 40, 12, 12, 8}, "J",
            {{"Петрова", "Мария", "Олеговна", "+7 902 333-44-55", "petrova@x.ru", "МБОУ СОШ №1", "01.09.2023",
                 "05.03.2024", "Да"},
                {"Смирнов", "Олег", "Игоревич", "", "smirnov@x.ru", "Гимназия №2", "15.01.2022", "", "Нет"}},
            "Смирнов"},
    };
    // Each case opens its own window through WindowFixture, so the recorded dialogs and desktop
    // requests start empty for every list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture<ListWindow> w(c.open);
        DialogRecorder& rec = w.dialogs();
        DesktopRecorder& desk = w.desktop();
        // BitBtn4 is the export button; the dialog, the desktop request and the file are all
        // checked right after the click, so the export has finished by the time click() returns.
        button(w.get(), "BitBtn4")->click();

        ASSERT_EQ(rec.count(), 1);
        // The first export into an emptied folder gets number (0), and the prefix runs straight
        // into the date, so the prefix must end with its own blank.
        const QString path = db->outputDir() + "/Списки/(0)" + c.prefix + today() + ".xlsx";
        EXPECT_EQ(rec.last().text, "Таблица сохранена в файле:\n\r" + path);
        ASSERT_EQ(desk.requests().size(), 1);
        const QJsonObject x = dumpWorkbook(path);
        const int cols = c.headers.size();
        // Rows 1 to 3 hold the titles and row 4 the headings, so data start at row 5; with the
        // four municipal experts the last data row is 8.
        const int lastRow = 4 + c.rows.size();

        QStringList merges;
        // Each title row is merged across all columns, e.g. A1:G1, A2:G2, A3:G3 for seven columns,
        // and the merges must come in that order.
        for (int r = 1; r <= 3; ++r)
            merges << "A" + QString::number(r) + ":" + c.last + QString::number(r);
        QStringList got;
        for (const QJsonValue& m : x.value("merges").toArray())
            got << m.toString();
        EXPECT_EQ(got, merges);
        EXPECT_EQ(cellOf(x, "A1").value("v").toString(), "Министерство образования Вельтинской области");
        EXPECT_EQ(cellOf(x, "A2").value("v").toString(), "Образовательный центр \"Тавелин\"");
        EXPECT_EQ(cellOf(x, "A3").value("v").toString(), c.title);
        for (int col = 1; col <= cols; ++col) {
            // Column letters come from 'A' + col - 1, which covers at most 26 columns; the widest
            // sheet here has ten, A to J.
            const QString letter = QString(QChar('A' + col - 1));
            EXPECT_EQ(cellOf(x, letter + "4").value("v").toString(), c.headers.at(col - 1)) << col;
            EXPECT_NEAR(charWidth(x, letter), c.widths.at(col - 1), 0.01) << letter.toStdString();
            // openpyxl shows the formats of a merged block on its first cell only.
            for (int r = col == 1 ? 1 : 4; r <= 4; ++r) {
                const QJsonObject cell = cellOf(x, letter + QString::number(r));
                EXPECT_TRUE(cell.value("bold").toBool() && cell.value("wrap").toBool()) << r << "," << col;
                EXPECT_EQ(cell.value("h").toString(), "center");
                EXPECT_EQ(cell.value("vert").toString(), "center");
            }
            // Thin borders must reach from the titles down to the last data row and stop there:
            // the row below the table must carry no border at all.
            for (int r = col == 1 ? 1 : 4; r <= lastRow; ++r)
                EXPECT_EQ(cellOf(x, letter + QString::number(r)).value("border").toString(), "thin") << r << "," << col;
            EXPECT_FALSE(cellOf(x, letter + QString::number(lastRow + 1)).contains("border"));
        }

        // Data: numbered from 1 in the grid's order; every expected row once.
        Dataset* ds = w->list();
        // The grid must hold exactly as many records as expected rows, so that each sheet row can
        // be paired with the grid row of the same position.
        ASSERT_EQ(ds->recordCount(), c.rows.size());
        QList<QStringList> seen;
        for (int i = 0; i < c.rows.size(); ++i) {
            const int r = 5 + i;
            EXPECT_EQ(cellOf(x, QString("A%1").arg(r)).value("v").toDouble(), i + 1);
            QStringList line;
            for (int col = 2; col <= cols; ++col)
                line << cellOf(x, QString(QChar('A' + col - 1)) + QString::number(r)).value("v").toString();
            seen << line;
            // The coordinators' list identifies a row by its surname column; the expert lists use
            // the full name fioCalc, and the sheet row must contain that value to prove it follows
            // the grid's order.
            const QString key = c.name == QString("school coordinators") ? ds->value(i, "surnameCalc").toString()
                                                                         : ds->value(i, "fioCalc").toString();
            EXPECT_TRUE(line.contains(key)) << "row " << r << " is not the grid's row " << i;
            // A row is greyed when it holds the inactive account's text; the grey must then cover
            // every column with fill C3C3C3, and every other row must have no fill.
            const bool grey = line.contains(c.inactive);
            for (int col = 1; col <= cols; ++col) {
                const QJsonObject cell = cellOf(x, QString(QChar('A' + col - 1)) + QString::number(r));
                EXPECT_EQ(cell.value("fill").toString(), grey ? "C3C3C3" : "") << r << "," << col;
                EXPECT_TRUE(cell.value("wrap").toBool());
                EXPECT_EQ(cell.value("vert").toString(), "top");
                // Only the last column, the activity, is centred horizontally; every data cell
                // wraps and aligns to the top.
                EXPECT_EQ(cell.value("h").toString(), col == cols ? "center" : "");
            }
        }
        // Each expected row must be seen exactly once, which catches both missing and duplicated
        // rows while allowing any order.
        for (const QStringList& row : c.rows)
            EXPECT_EQ(seen.count(row), 1) << row.join(" | ").toStdString();
    }
}

// Blocking acts on the account, not the grid row: Ivanov (id 10) shows on two rows, and a click on
// one must grey and relabel both.
TEST_F(ListAccountsTest, BlockingActsOnTheAccountAndPaintsAllItsRows)
{
    WindowFixture<TFormListExpertM> w;
    Dataset* ds = w->list();
    QPushButton* toggle = button(w.get(), "BitBtn2");
    auto rowsOf = [&](int id) {
        QList<int> rows;
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->value(r, "id").toInt() == id)
                rows << r;
        return rows;
    };
    const QList<int> ivanov = rowsOf(10);
    ASSERT_EQ(ivanov.size(), 2);
    for (int r : ivanov)
        EXPECT_FALSE(silver(ds, r));

    // Acting on the last of Ivanov's rows shows that the cursor returns to that very row after the
    // list reloads, not to his first one.
    const int row = ivanov.last();
    ds->setCurrent(row);
    toggle->click();
    EXPECT_EQ(activity(10), 0);
    for (int r : rowsOf(10)) {
        EXPECT_TRUE(silver(ds, r)) << r;
        EXPECT_EQ(ds->value(r, "isActiveCRT").toString(), "Нет");
    }
    // The cursor is back on the row that was acted on.
    EXPECT_EQ(ds->current(), row);
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), row);

    // Pressed again (here by a double click in the grid) the account is active again.
    GridDriver(w->DBGrid1).doubleClickRow(row);
    EXPECT_EQ(activity(10), 1);
    for (int r : rowsOf(10))
        EXPECT_FALSE(silver(ds, r));
    EXPECT_EQ(ds->current(), row);

    // An activity that is neither 0 nor 1 reads "Нет" and becomes 0.
    const int borisov = rowOf(ds, 12);
    EXPECT_EQ(ds->value(borisov, "isActiveCRT").toString(), "Нет");
    ds->setCurrent(borisov);
    toggle->click();
    EXPECT_EQ(activity(12), 0);
    // Only the acted-on account changes: 10 keeps the 1 restored above and 11 keeps its 0.
    EXPECT_EQ(activity(10), 1);
    EXPECT_EQ(activity(11), 0);
}

// The double click presses the toggle as the button does, guarded: a statement
// the server refuses is told in the error box and the list works on.
TEST_F(ListAccountsTest, ADoubleClickTheServerRefusesIsToldAndTheListWorksOn)
{
    // The trigger makes any update of tkz_users fail with a custom message, so the toggle's
    // statement is refused by the server and that message must reach the error box.
    db->exec("CREATE TRIGGER no_blocking BEFORE UPDATE ON tkz_users FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'blocking refused'");
    WindowFixture<TFormListExpertM> w;
    GridDriver grid(w->DBGrid1);
    grid.doubleClickCell(grid.rowOf(10), "fioCalc");
    ASSERT_EQ(w.dialogs().count(), 1);
    EXPECT_EQ(w.dialogs().last().kind, Dialogs::Kind::Error);
    EXPECT_TRUE(w.dialogs().last().text.contains("blocking refused")) << w.dialogs().last().text.toStdString();
    // The refused update left the account active, the window open and the toggle button usable.
    EXPECT_EQ(activity(10), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(button(w.get(), "BitBtn2")->isEnabled());

    // With the trigger dropped the same double click goes through; the dialog count staying at one
    // shows that a successful toggle raises no box.
    db->exec("DROP TRIGGER no_blocking");
    grid.doubleClickCell(grid.rowOf(10), "fioCalc");
    EXPECT_EQ(w.dialogs().count(), 1);
    EXPECT_EQ(activity(10), 0);
}

TEST_F(ListAccountsTest, AnEmptyAreaDisablesExportAndBlocking)
{
    // Signs in to an area without accounts, so each of the three lists opens empty; export and
    // blocking need a row and are disabled, while BitBtn1 stays enabled.
    db->signInAs({1, 3});
    const std::function<ListWindow*()> windows[] = {
        [] { return new TFormListExpertM; }, [] { return new TFormListExpertS; }, [] { return new TFormListSchool; }};
    for (const auto& open : windows) {
        WindowFixture<ListWindow> w(open);
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->list()->recordCount(), 0);
        EXPECT_FALSE(button(w.get(), "BitBtn4")->isEnabled());
        EXPECT_FALSE(button(w.get(), "BitBtn2")->isEnabled());
        EXPECT_TRUE(button(w.get(), "BitBtn1")->isEnabled());
    }
    // The same windows of a populated area can act.
    db->signInAs({1, 1});
    // Back in the populated area, the school list enables export, blocking and BitBtn3, the button
    // that opens the password dialog in the test below.
    WindowFixture<TFormListSchool> w;
    EXPECT_TRUE(button(w.get(), "BitBtn4")->isEnabled());
    EXPECT_TRUE(button(w.get(), "BitBtn2")->isEnabled());
    EXPECT_TRUE(button(w.get(), "BitBtn3")->isEnabled());
}

TEST_F(ListAccountsTest, TheCursorStaysOnItsRowThroughAnExport)
{
    WindowFixture<TFormListExpertS> w;
    DialogRecorder& rec = w.dialogs();
    // Row 1 is chosen first, so a cursor reset to row 0 by the export would show.
    w->list()->setCurrent(1);
    button(w.get(), "BitBtn4")->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    EXPECT_EQ(w->list()->current(), 1);
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), 1);
    EXPECT_TRUE(w->DBGrid1->isEnabled());
    EXPECT_TRUE(w->ProgressBar1->label()->isHidden());
}

TEST_F(ListAccountsTest, TitleClickSortsByTheStoredColumn)
{
    WindowFixture<TFormListSchool> w;
    Dataset* ds = w->list();
    struct Case {
        const char* field;
        const char* orderBy;
        const char* stored;
    };
    const Case cases[] = {
        {"surnameCalc", "ORDER BY surname", "surname"},
        {"email", "ORDER BY email", "email"},
        {"nameSchool", "ORDER BY nameSchool", "nameSchool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A title click must append an ORDER BY on the stored column: surnameCalc is sorted by
        // surname, while email and nameSchool sort by themselves.
        GridDriver(w->DBGrid1).clickTitle(c.field);
        EXPECT_EQ(ds->sql().last(), QString(c.orderBy));
        ASSERT_EQ(ds->recordCount(), 2);
        // The two rows must come back in ascending order, compared case-insensitively.
        EXPECT_LT(ds->value(0, c.stored).toString().compare(ds->value(1, c.stored).toString(), Qt::CaseInsensitive), 0);
    }
    // The expert list sorts its decoded name column by the stored surname; a
    // reload after blocking keeps the chosen order.
    WindowFixture<TFormListExpertM> e;
    GridDriver(e->DBGrid1).clickTitle("fioCalc");
    EXPECT_EQ(e->list()->sql().last(), QString("ORDER BY surname"));
    // The surnames as read back must already be in case-insensitive order, so the sorting comes
    // from the query, not from the grid.
    QStringList stored;
    for (int r = 0; r < e->list()->recordCount(); ++r)
        stored << e->list()->value(r, "surname").toString();
    QStringList sorted = stored;
    std::sort(sorted.begin(), sorted.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(stored, sorted);
    // The toggle reloads the list; the last SQL line staying ORDER BY surname shows the reload
    // keeps the chosen order.
    e->toggleButton->click();
    EXPECT_EQ(e->list()->sql().last(), QString("ORDER BY surname"));
}

// Fills the password dialog once it is up; returns what it saw.
struct PasswordDialogSeen {
    // What the password dialog showed before it was answered: window title, OK button text and
    // tooltip, and the Label1 heading.
    QString caption, ok, okHint, heading;
};
// Registers a handler for the next modal TFormPasswordEdit, so it must be called before the click
// that opens the dialog; the handler records what the dialog shows, types the text into Edit2 and
// presses BitBtn1 to accept or BitBtn2 to cancel. seen is captured as a pointer and must outlive
// the dialog.
void answerPasswordDialog(const QString& text, bool accept, PasswordDialogSeen* seen)
{
    ModalDialog::next<TFormPasswordEdit>([=](TFormPasswordEdit* dlg) {
        seen->caption = dlg->windowTitle();
        seen->ok = dlg->findChild<QPushButton*>("BitBtn1")->text();
        seen->okHint = dlg->findChild<QPushButton*>("BitBtn1")->toolTip();
        seen->heading = dlg->findChild<QLabel*>("Label1")->text();
        dlg->findChild<QLineEdit*>("Edit2")->setText(text);
        dlg->findChild<QPushButton*>(accept ? "BitBtn1" : "BitBtn2")->click();
    });
}

TEST_F(ListAccountsTest, NewPasswordOfACoordinatorIsStoredAsItsHash)
{
    WindowFixture<TFormListSchool> w;
    Dataset* ds = w->list();
    // Smirnov (id 31) is made current, so the dialog's heading shows his surname and the new
    // password goes to his account.
    const int smirnov = rowOf(ds, 31);
    ds->setCurrent(smirnov);
    auto stored = [&] { return db->scalar("SELECT password FROM tkz_users WHERE id=31").toString(); };

    struct Case {
        const char* name;
        QString typed;
        bool accept;
        const char* message;
    };
    // The typed text is trimmed: blanks alone count as no password, and "  Новый-пароль7 " is
    // stored as the hash of "Новый-пароль7".
    const Case cases[] = {
        {"cancelled", "secret", false, nullptr},
        {"blank", "   ", true, "Не введен новый пароль"},
        {"set", "  Новый-пароль7 ", true, "Новый пароль установлен."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        PasswordDialogSeen seen;
        answerPasswordDialog(c.typed, c.accept, &seen);
        button(w.get(), "BitBtn3")->click();
        EXPECT_EQ(seen.caption, "Установить новый пароль");
        EXPECT_EQ(seen.ok, "Установить");
        EXPECT_EQ(seen.okHint, "Установить выбранному школьному координатору новый пароль");
        EXPECT_EQ(seen.heading, "Смирнов");
        // Cancelling shows no box and leaves the stored value as the fixture set it.
        if (!c.message) {
            EXPECT_EQ(rec.count(), 0);
            EXPECT_EQ(stored(), "old-hash");
            continue;
        }
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().text, QString(c.message));
        // An error box means nothing was stored, so the old value must remain.
        if (rec.last().kind == Dialogs::Kind::Error) {
            EXPECT_EQ(stored(), "old-hash");
        } else {
            // The stored value must verify against the trimmed password, and account 30 must keep
            // its old value, showing that only the chosen account changed.
            EXPECT_TRUE(TBCrypt::CheckPassword("Новый-пароль7", stored()));
            EXPECT_EQ(db->scalar("SELECT password FROM tkz_users WHERE id=30").toString(), "old-hash");
        }
    }
}

}   // namespace
