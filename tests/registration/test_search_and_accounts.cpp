// The surname search over encoded surnames, the limits of the user search
// windows, deleting accounts and changing roles through the procedures.
#include <QComboBox>
#include <QLabel>
#include <QSqlQuery>
#include <QTimer>

#include "GridDriver.h"
#include "RegistrationSupport.h"
#include "WindowFixture.h"
#include "data/Dataset.h"
#include "forms/SurnameSearch.h"
#include "participants/UnitChangeGenData.h"
#include "participants/UnitEmergencyAdd.h"
#include "staff/UnitChangeRole.h"
#include "staff/UnitDeleteUser.h"
#include "staff/UnitSetNewRole.h"
#include "ui/DbLookupCombo.h"

namespace {

// Pupils of area 1: Иванов and Иванова, Smith, Петров (blocked), Сидоров
// (without additional row); a pupil of area 2; staff of area 1 to act on.
QString searchFixture()
{
    // Names, patronymics, phones and surnames are stored Base64-encoded through b64 and filled
    // into %1..%9. Rows 20–25 have role 4 and row 24 gets no tkz_users4add row. Row 23 has
    // isActive 0 and row 25 lies in area 2. Rows 30 and 31 share one surname, so one search lists
    // both. The application row of 30 is there to show that deleting 30 also clears it.
    return QStringLiteral(
        "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, areaID, schoolID, isActive) VALUES"
        " (20, 4, '%1', '%6', '%7', '%8', 'ivanov@x.ru', 1, 1, 1),"
        " (21, 4, '%2', '%6', '%7', '', 'ivanova@x.ru', 1, 2, 1),"
        " (22, 4, '%3', '%6', '%7', '', 'smith@x.ru', 1, 1, 1),"
        " (23, 4, '%4', '%6', '%7', '', 'petrov@x.ru', 1, 1, 0),"
        " (24, 4, '%5', '%6', '%7', '', 'sidorov@x.ru', 1, 1, 1),"
        " (25, 4, '%1', '%6', '%7', '', 'other@x.ru', 2, 4, 1),"
        " (30, 7, '%9', '%6', '%7', 'KzcgMQ==', 'rolev@x.ru', 1, 1, 1),"
        " (31, 54279, '%9', '%6', '%7', '', 'service@x.ru', 1, 1, 1);\n"
        "INSERT INTO tkz_users4add (usersID, classStudy) VALUES (20, 8), (21, 9), (22, 10), (23, 8), (25, 7);\n"
        "INSERT INTO tkz_application (userID, classStudy, classPart, educationlListID, levelolimpID, periodID, areaID)"
        " VALUES (30, 8, 8, 1, 1, 2, 1)")
        .arg(b64("Иванов"), b64("Иванова"), b64("Smith"), b64("Петров"), b64("Сидоров"), b64("Пётр"), b64("Петрович"),
            b64("+7 900"), b64("Ролев"));
}

class SearchAndAccountsTest : public RegistrationDbTest {
protected:
    void SetUp() override
    {
        RegistrationDbTest::SetUp();
        db->execScript(searchFixture());
    }
    // Each row becomes "surname/id", e.g. "Иванов/20", and the list is sorted so that expectations
    // ignore row order. QString ordering puts Latin before Cyrillic, which is why "Smith/22" comes
    // first in the expected lists.
    static QStringList surnames(Dataset* ds)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, "surnameCalc").toString() + "/" + ds->value(r, "id").toString();
        out.sort();
        return out;
    }
    // Many accounts of one surname in area 1.
    void addNamesakes(int count, int firstId)
    {
        // All accounts go in one multi-row INSERT with ids firstId..firstId+count-1, role 7 and
        // area 1.
        QStringList values;
        for (int i = 0; i < count; ++i)
            values << QString("(%1, 7, '%2', 'x', 1, 1)").arg(firstId + i).arg(b64("Массовый"));
        db->exec("INSERT INTO tkz_users (id, roleID, surname, email, areaID, schoolID) VALUES " + values.join(","));
    }
};

TEST(SurnameSearch, FragmentIsTheEncodedTextWithoutItsLastTwoCharacters)
{
    // Trimming comes first, then encoding, then dropping two characters. "Ива" is 6 UTF-8 bytes,
    // which encode to 8 Base64 characters; the fragment keeps the first 6.
    EXPECT_EQ(surnameSearchFragment("  Ива "), b64("Ива").chopped(2));
    EXPECT_EQ(surnameSearchFragment(""), "");
    EXPECT_EQ(surnameSearchFragment("   "), "");
    // The pattern wraps the fragment in % for a LIKE match anywhere in the stored surname.
    EXPECT_EQ(UserSearchWindow::pattern("Ива"), "%" + b64("Ива").chopped(2) + "%");
}

// A prefix finds longer surnames only when its UTF-8 length leaves no single
// byte in the last Base64 group; the whole surname always finds itself.
TEST_F(SearchAndAccountsTest, SearchFindsByEncodedFragment)
{
    struct Case {
        QString typed;
        QStringList found;
    };
    // Worked through the rule: "Ивано" is 10 bytes, which encode as three full groups plus one
    // byte, giving 16 characters ending in "==". The 14 kept characters end with one that mixes
    // the last byte with zero padding bits, so it differs from the text of "Иванов". "Иван" is 8
    // bytes; its 10 kept characters hold only bits of real bytes, so it matches.
    const QList<Case> cases = {
        {"Ив", {}},
        {"Ива", {"Иванов/20", "Иванова/21"}},
        {"Иван", {"Иванов/20", "Иванова/21"}},
        {"Ивано", {}},
        {" Иванов ", {"Иванов/20", "Иванова/21"}},
        {"Иванова", {"Иванова/21"}},
        {"Smith", {"Smith/22"}},
        // Letter case is ignored on the encoded text, not on the name.
        {"smith", {}},
        {"Петров", {}},   // blocked
        {"Сидоров", {}},   // no additional row
        {"", {"Smith/22", "Иванов/20", "Иванова/21"}},
    };
    // One window serves all cases; each click reruns the search with the new text.
    WindowFixture<TFormEmergencyAdd> w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        w->EditSurName->setText(c.typed);
        button(w.get(), "BitBtn2")->click();
        EXPECT_EQ(surnames(w->list()), c.found);
    }
    // The same rule in the correction window's search.
    WindowFixture<TFormChangeGenData> g;
    g->EditSurName->setText("Иван");
    button(g.get(), "BitBtn2")->click();
    EXPECT_EQ(surnames(g->list()), QStringList({"Иванов/20", "Иванова/21"}));
    // Row 0 is Иванова, of school 2.
    EXPECT_EQ(g->list()->value(0, "name").toString(), "Гимназия №2");   // ordered by school
}

TEST_F(SearchAndAccountsTest, UserSearchLimits)
{
    struct Case {
        int accounts;   // namesakes in the area
        bool deleteListed;   // the delete window lists them (below 998)
        bool roleListed;   // the role window lists them (below 2000)
    };
    // The limits sit between these counts: 997 is listed everywhere, 998 only in the role window,
    // and 2000 in neither.
    const QList<Case> cases = {{997, true, true}, {998, false, true}, {2000, false, false}};
    int have = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accounts);
        // Accounts accumulate across cases, and have avoids duplicate ids. The inserts are ids
        // 1000–1996, then 1997, then 1998–2999.
        addNamesakes(c.accounts - have, 1000 + have);
        have = c.accounts;
        for (bool deleting : {true, false}) {
            // The factory picks the concrete window, so one set of assertions checks both windows
            // through UserSearchWindow.
            WindowFixture<UserSearchWindow> w([deleting]() -> UserSearchWindow* {
                if (deleting)
                    return new TFormDeleteUser;
                return new TFormChangeRole;
            });
            DialogRecorder& rec = w.dialogs();
            w->Edit1->setText("Массовый");
            w->BitBtn2->click();
            const bool listed = deleting ? c.deleteListed : c.roleListed;
            if (listed) {
                EXPECT_EQ(rec.count(), 0);
                EXPECT_EQ(w->list()->recordCount(), c.accounts);
                EXPECT_TRUE(w->BitBtn3->isEnabled());
            } else {
                // Over the limit, the window shows one information box with the count. The list
                // stays empty and BitBtn3 stays disabled.
                ASSERT_EQ(rec.count(), 1);
                EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
                EXPECT_EQ(rec.last().text,
                    QString("Результат поиска содержит %1 записей.\n\rЭто очень много.\n\r"
                            "Измените условия поиска (увеличьте количество символов в строке для поиска)")
                        .arg(c.accounts));
                EXPECT_EQ(w->list()->recordCount(), 0);
                EXPECT_FALSE(w->BitBtn3->isEnabled());
            }
        }
    }
}

TEST_F(SearchAndAccountsTest, SearchButtonNeedsText)
{
    WindowFixture<TFormDeleteUser> w;
    DialogRecorder& rec = w.dialogs();
    // The search button is enabled only while the text has a non-blank character.
    EXPECT_FALSE(w->BitBtn2->isEnabled());
    w->Edit1->setText("   ");
    EXPECT_FALSE(w->BitBtn2->isEnabled());
    // Calling the handler directly shows that the handler checks the text itself, not only the
    // button state.
    w->BitBtn2Click();   // reached without the button
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Поиск не возможен\n\rСтрока для поиска пуста");
    w->Edit1->setText("Ролев");
    EXPECT_TRUE(w->BitBtn2->isEnabled());
}

TEST_F(SearchAndAccountsTest, DeleteAsksThenRemovesThroughTheProcedure)
{
    WindowFixture<TFormDeleteUser> w;
    w->Edit1->setText("Ролев");
    w->BitBtn2->click();
    // Every role of the area is listed (the service account too).
    EXPECT_EQ(surnames(w->list()), QStringList({"Ролев/30", "Ролев/31"}));
    // The question names the current row, so id 30 is located before pressing delete.
    ASSERT_TRUE(w->list()->locate("id", 30));
    EXPECT_EQ(w->list()->text("nameRole"), "Школьный координатор");
    EXPECT_EQ(w->list()->text("nameA"), "Вельтинский район");
    EXPECT_EQ(w->list()->text("phoneCalc"), "+7 1");
    const QString question =
        "Пользователь\n\rРолев Пётр Петрович\n\rБудет удален из БД. Восстановление будет не возможным."
        "\n\rПродолжить?";
    {
        DialogRecorder& rec = w.dialogs();
        // Clearing the recorder lets the count below describe only this press.
        rec.clear();
        rec.answer(QMessageBox::Cancel);
        w->BitBtn3->click();
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Warning);
        EXPECT_EQ(rec.last().text, question);
        EXPECT_EQ(rec.last().buttons, QMessageBox::Yes | QMessageBox::Cancel);
        // Cancel leaves the account in place.
        EXPECT_EQ(db->count("tkz_users WHERE id=30"), 1);
    }
    {
        DialogRecorder& rec = w.dialogs();
        rec.clear();
        rec.answer(QMessageBox::Yes);
        ASSERT_TRUE(w->list()->locate("id", 30));
        // A double-click on a grid cell starts the same deletion and asks the same question as
        // BitBtn3.
        GridDriver(w->DBGrid1).doubleClickCell(w->list()->current(), "surnameCalc");
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().text, question);
        EXPECT_EQ(db->count("tkz_users WHERE id=30"), 0);
        EXPECT_EQ(db->count("tkz_application WHERE userID=30"), 0);   // the procedure's work
        // After deletion the list is refreshed and only 31 remains.
        EXPECT_EQ(surnames(w->list()), QStringList({"Ролев/31"}));
    }
}

TEST_F(SearchAndAccountsTest, OwnAccountIsNeitherDeletedNorGivenAnotherRole)
{
    for (bool deleting : {true, false}) {
        SCOPED_TRACE(deleting);
        WindowFixture<UserSearchWindow> w([deleting]() -> UserSearchWindow* {
            if (deleting)
                return new TFormDeleteUser;
            return new TFormChangeRole;
        });
        DialogRecorder& rec = w.dialogs();
        // The row with id 1 is the account the windows treat as the user's own; both windows
        // refuse it with an error box.
        w->Edit1->setText("Тестов");
        w->BitBtn2->click();
        ASSERT_EQ(w->list()->recordCount(), 1);
        EXPECT_EQ(w->list()->value(0, "id").toInt(), 1);
        w->BitBtn3->click();
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
        EXPECT_EQ(rec.last().text,
            deleting ? "Нельзя удалить собственную учетную запись."
                     : "Нельзя изменить роль собственной учетной записи.");
        // The role of account 1 is checked after either window, showing that nothing was written.
        EXPECT_EQ(number("SELECT roleID FROM tkz_users WHERE id=1"), 3);
    }
}

TEST_F(SearchAndAccountsTest, RoleChangeOffersOtherActiveRolesAndCallsTheProcedure)
{
    WindowFixture<TFormChangeRole> w;
    w->Edit1->setText("Ролев");
    w->BitBtn2->click();
    // The service role's account is never shown here.
    EXPECT_EQ(surnames(w->list()), QStringList({"Ролев/30"}));

    struct Seen {
        QString caption, heading;
        QStringList roles;
    } seen;
    // The handler must be queued before BitBtn3 is pressed, because the role dialog opens modally
    // inside that click. roleID and accept are copied because the handler runs after answer has
    // returned. seen lives for the whole test, so it is captured by reference.
    const auto answer = [&](int roleID, bool accept) {
        ModalDialog::next<TFormSetNewRole>([&, roleID, accept](TFormSetNewRole* dlg) {
            seen.caption = dlg->windowTitle();
            seen.heading = dlg->Label1->text();
            seen.roles.clear();
            for (int i = 0; i < dlg->DBLookupComboBox1->count(); ++i)
                seen.roles << dlg->DBLookupComboBox1->itemText(i);
            dlg->DBLookupComboBox1->setKeyValue(roleID);
            // BitBtn1 confirms the chosen role and BitBtn2 dismisses the dialog.
            dlg->findChild<QPushButton*>(accept ? "BitBtn1" : "BitBtn2")->click();
        });
    };
    answer(10, false);
    w->BitBtn3->click();
    EXPECT_EQ(seen.caption, "Назначение новой роли пользователю");
    EXPECT_EQ(seen.heading, "Школьный координатор: Ролев Пётр Петрович");
    // Active roles but 2, 5, 6, 8, 9 and the current one, by name.
    EXPECT_EQ(seen.roles,
        QStringList(
            {"Муниципальный координатор", "Участник", "Эксперт муниципального этапа", "Эксперт школьного этапа"}));
    // Declining leaves role 7 unchanged.
    EXPECT_EQ(number("SELECT roleID FROM tkz_users WHERE id=30"), 7);

    DialogRecorder& rec = w.dialogs();
    answer(10, true);
    w->BitBtn3->click();
    // An accepted change shows no box.
    EXPECT_EQ(rec.count(), 0);
    EXPECT_EQ(number("SELECT roleID FROM tkz_users WHERE id=30"), 10);
    // The list is re-read and stays on account 30, now showing the new role's name.
    EXPECT_EQ(w->list()->text("roleCRT"), "Эксперт муниципального этапа");
    EXPECT_EQ(w->list()->value("id").toInt(), 30);
}

}   // namespace
