// Every item of the main menu, chosen as the user chooses it by a signed-in
// coordinator, opens its own window in its own way: an MDI child (a new one
// at each choice), a modal dialog, or a plain window; the rest open an
// address, tell the version is current, arrange the windows or end the
// program.  The table covers the whole menu, so a handler wired to the
// wrong item fails here.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <functional>

#include "TestDb.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "account/UnitChangePassword.h"
#include "account/UnitCheckauthorization.h"
#include "account/UnitConnectionSettings.h"
#include "account/UnitForgotPassword.h"
#include "account/UnitGeneralData.h"
#include "account/UnitMethod.h"
#include "account/UnitWorkPost.h"
#include "account/UpdateCheck.h"
#include "app/About.h"
#include "app/MenuTree.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "app/UnitSupportLog.h"
#include "data/AUnitDataMC.h"
#include "data/Settings.h"
#include "municipal/UnitAppCreateFederal.h"
#include "municipal/UnitCreateRatingFinal.h"
#include "municipal/UnitEncodeWorkTable.h"
#include "municipal/UnitPassingScore.h"
#include "participants/UnitChangeGenData.h"
#include "participants/UnitEmergencyAdd.h"
#include "participants/UnitEmergencyAppend.h"
#include "participants/UnitListPartRegion.h"
#include "participants/UnitMentors.h"
#include "participants/UnitParticipantApp.h"
#include "participants/UnitParticipantNoApp.h"
#include "participants/UnitParticipantSchool.h"
#include "participants/UnitPrizeWinner01.h"
#include "participants/UnitSetEduUser.h"
#include "participants/UnitSetEventUser.h"
#include "participants/UnitStatistic7M.h"
#include "regional/UnitAppCreateEditReg.h"
#include "regional/UnitAppCreateRegion.h"
#include "regional/UnitAppExport.h"
#include "regional/UnitMaintainer.h"
#include "schools/UnitListSchoolAdmin.h"
#include "schools/UnitSchoolNotBoss.h"
#include "schools/UnitSchoolNotPart.h"
#include "schools/UnitSchoolNotSubject.h"
#include "schools/UnitSchoolNotUser.h"
#include "schools/UnitSizeDetail.h"
#include "schools/UnitSizeUsersClass.h"
#include "schools/UnitStudentSize.h"
#include "security/Bcrypt.h"
#include "staff/UnitChangeRole.h"
#include "staff/UnitDeleteUser.h"
#include "staff/UnitListExpertM.h"
#include "staff/UnitListExpertS.h"
#include "staff/UnitListSchool.h"
#include "staff/UnitRegistrCoord.h"
#include "staff/UnitRegistrExpert.h"
#include "tests/lists/ListsSupport.h"
#include "works/UnitUploadCheckWork.h"
#include "works/UnitUploadWork.h"
#include "works/UnitWorkCheckControl.h"
#include "works/UnitWorkLoadOriginal.h"
#include "works/UnitWorkOriginalControl.h"

namespace {

// How a menu item is expected to open its window.
enum class Kind { MdiChild, Modal, Plain };

// One row of the table of windows. It holds the item's name, the class name used only in messages,
// a predicate that recognises the window, how it opens, and the exact box texts expected while it
// opens.
struct Opens {
    const char* item;
    const char* window;   // the class, for messages
    std::function<bool(QWidget*)> is;
    Kind kind;
    QStringList boxes;   // what the window tells as it opens on this area's data
};

// The predicate uses dynamic_cast, so a subclass of W also counts as a match. An empty `boxes`
// list means no box is expected.
template <class W>
Opens opens(const char* item, const char* window, Kind kind, const QStringList& boxes = {})
{
    return {item, window, [](QWidget* w) { return dynamic_cast<W*>(w) != nullptr; }, kind, boxes};
}

// Written into the settings as the site address, so N146 must open exactly this address.
const char* const kSite = "https://tavelin.example/";
// The exact text of the information box shown by N17 when the installed version is current.
const char* const kLatest = "У Вас установлена последняя версии программы.\n\rОбновление не требуется";

// Unlike MainWindowTest, each test here gets a fresh database and a window with coordinator 1
// already signed in.
class MenuItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lists' area, its coordinator 1 able to sign in, and the
        // program up to date.
        db = std::make_unique<TestDb>(listsFixture()
            + QString(";\nINSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, password,"
                      " areaID, isActive) VALUES (1, 3, '%1', '%2', '%3', '', 'coord@x.ru', '%4', 1, 1);\n"
                      "INSERT INTO tkz_updatearm (roleID, Version) VALUES (3, '%5')")
                  .arg(b64("Сидорова"), b64("Анна"), b64("Петровна"), TBCrypt::HashPassword("Secret-1", 4),
                      UpdateCheck::ownVersion()));
        // The test database's settings plus the site address are written to a file of their own,
        // which start-up then reads.
        Settings s = db->settings();
        s.siteUrl = kSite;
        const QString config = db->outputDir() + "/menu.ini";
        writeSettingsFile(s, config);
        // The path is captured by value, so the factory does not refer to a local variable.
        main.open([config] { return createMainWindow(config); });

        // Armed before N2 is chosen, because the sign-in dialog is modal. The e-mail and password
        // match the inserted user.
        ModalDialog::next<TFormCheckauthorization>([](TFormCheckauthorization* d) {
            d->Edit1->setText("coord@x.ru");
            d->Edit2->setText("Secret-1");
            d->BitBtn1->click();
        });
        chooseFromMenu(main->MainMenu1(), "N2");
        // A fatal check in SetUp stops the test if sign-in failed, since every item below assumes
        // a signed-in coordinator.
        ASSERT_EQ(DataMC->userID, 1);
    }
    void TearDown() override
    {
        // The window is released before the database it uses is reset.
        main.release();
        db.reset();
    }

    // The widgets inside the MDI sub-windows, in the area's list order.
    QList<QWidget*> children() const
    {
        QList<QWidget*> list;
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
            list << s->widget();
        return list;
    }
    void closeChildren()
    {
        // Deferred deletes are delivered at once, so the closed sub-windows are really gone before
        // the next count.
        main->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TestDb> db;
    WindowFixture<TFormMainMC> main {openLater};
};

// Chooses every item of the menu once (twice for MDI children) and checks what it opens or does.
// It then checks that the set of items covered equals the set of items a user can choose.
TEST_F(MenuItemsTest, EveryItemDoesItsOwnWork)
{
    const Opens windows[] = {
        opens<TFormCheckauthorization>("N2", "TFormCheckauthorization", Kind::Modal),
        opens<TFormGeneralData>("N102", "TFormGeneralData", Kind::Modal),
        opens<TFormWorkPost>("N103", "TFormWorkPost", Kind::Modal),
        opens<TFormChangePassword>("N104", "TFormChangePassword", Kind::Modal),
        opens<TFormForgotPassword>("N10", "TFormForgotPassword", Kind::Modal),
        opens<TFormConnectionSettings>("N180", "TFormConnectionSettings", Kind::Modal),
        opens<TFormMethod>("N143", "TFormMethod", Kind::MdiChild),
        opens<TFormEmergencyAppend>("N18", "TFormEmergencyAppend", Kind::MdiChild),
        opens<TFormEmergencyAdd>("N19", "TFormEmergencyAdd", Kind::MdiChild),
        opens<TFormChangeGenData>("N39", "TFormChangeGenData", Kind::MdiChild),
        opens<TFormSetEduUser>("N20", "TFormSetEduUser", Kind::MdiChild),
        opens<TFormMentors>("N38", "TFormMentors", Kind::MdiChild),
        opens<TFormSetEventUser>("N37", "TFormSetEventUser", Kind::MdiChild,
            {"Отсутствуют зарегистрированные региональные мероприятия"}),
        opens<TFormDeleteUser>("N23", "TFormDeleteUser", Kind::MdiChild),
        opens<TFormChangeRole>("N24", "TFormChangeRole", Kind::MdiChild),
        opens<TFormParticipantNoApp>("N25", "TFormParticipantNoApp", Kind::MdiChild),
        opens<TFormParticipantApp>("N26", "TFormParticipantApp", Kind::MdiChild),
        opens<TFormParticipantSchool>("N27", "TFormParticipantSchool", Kind::MdiChild),
        opens<TFormStatistic7M>("N28", "TFormStatistic7M", Kind::MdiChild),
        opens<TFormListPartRegion>("N16", "TFormListPartRegion", Kind::MdiChild),
        opens<TFormPrizeWinner01>("N41", "TFormPrizeWinner01", Kind::Plain),
        opens<TFormListExpertM>("N32", "TFormListExpertM", Kind::MdiChild),
        opens<TFormListExpertS>("N33", "TFormListExpertS", Kind::MdiChild),
        opens<TFormListSchool>("N34", "TFormListSchool", Kind::MdiChild),
        opens<TFormRegistrExpert>("N35", "TFormRegistrExpert", Kind::MdiChild),
        opens<TFormRegistrCoord>("N36", "TFormRegistrCoord", Kind::MdiChild),
        opens<TFormListSchoolAdmin>("N40", "TFormListSchoolAdmin", Kind::MdiChild),
        opens<TFormStudentSize>("N42", "TFormStudentSize", Kind::MdiChild),
        opens<TFormSizeDetail>("N113", "TFormSizeDetail", Kind::MdiChild),
        opens<TFormSizeUsersClass>("N11", "TFormSizeUsersClass", Kind::MdiChild),
        opens<TFormSchoolNotBoss>("N115", "TFormSchoolNotBoss", Kind::MdiChild),
        opens<TFormSchoolNotUser>("N116", "TFormSchoolNotUser", Kind::MdiChild),
        opens<TFormSchoolNotSubject>("N164", "TFormSchoolNotSubject", Kind::MdiChild),
        opens<TFormSchoolNotPart>("N29", "TFormSchoolNotPart", Kind::MdiChild),
        opens<TFormAppCreateFederal>("N43", "TFormAppCreateFederal", Kind::MdiChild),
        opens<TFormEncodeWorkTable>("N44", "TFormEncodeWorkTable", Kind::MdiChild),
        opens<TFormCreateRatingFinal>("N45", "TFormCreateRatingFinal", Kind::MdiChild),
        opens<TFormPassingScore>("N48", "TFormPassingScore", Kind::MdiChild),
        opens<TFormMaintainer>("N51", "TFormMaintainer", Kind::MdiChild),
        opens<TFormAppCreateRegion>("N53", "TFormAppCreateRegion", Kind::MdiChild),
        opens<TFormAppCreateEditReg>("N54", "TFormAppCreateEditReg", Kind::MdiChild),
        opens<TFormAppExport>("N52", "TFormAppExport", Kind::MdiChild),
        opens<TFormUploadWork>("N55", "TFormUploadWork", Kind::MdiChild),
        opens<TFormWorkLoadOriginal>("N56", "TFormWorkLoadOriginal", Kind::MdiChild),
        opens<TFormUploadCheckWork>("N31", "TFormUploadCheckWork", Kind::MdiChild),
        opens<TFormWorkOriginalControl>("N14", "TFormWorkOriginalControl", Kind::MdiChild),
        opens<TFormWorkCheckControl>("N15", "TFormWorkCheckControl", Kind::MdiChild),
        opens<TAboutBox>("N139", "TAboutBox", Kind::Modal),
        opens<TFormSupportLog>("supportLog1", "TFormSupportLog", Kind::Modal),
    };
    // Items that open something of the desktop's: the address it is given.
    const QString base = DataMC->hostGlobal;
    // Items that ask the desktop to open an address: the site from the settings, and the help
    // index and PDF under the current `hostGlobal`.
    const struct {
        const char* item;
        QString address;
    } addresses[] = {
        {"N146", kSite},
        {"onLine1", base + "help3v3/index.htm"},
        {"N137", base + "help3v3/help3v3.pdf"},
    };
    // Items that arrange two open windows: what each leaves them as.
    using Layout = std::function<bool(QMdiSubWindow*, QMdiSubWindow*)>;
    // Each predicate gets the two windows as they are after the item has run; a window that was
    // closed and deleted arrives as null.
    const struct {
        const char* item;
        Layout done;
    } arrangements[] = {
        {"N133", [](QMdiSubWindow* a, QMdiSubWindow* b) { return a && b && a->x() == b->x() && a->y() != b->y(); }},
        {"N134", [](QMdiSubWindow* a, QMdiSubWindow* b) { return a && b && a->y() == b->y() && a->x() != b->x(); }},
        {"N132", [](QMdiSubWindow* a, QMdiSubWindow* b) { return a && b && a->x() != b->x() && a->y() != b->y(); }},
        {"N135", [](QMdiSubWindow* a, QMdiSubWindow* b) { return a && b && a->isMinimized() && b->isMinimized(); }},
        {"N136", [](QMdiSubWindow* a, QMdiSubWindow* b) { return !a && !b; }},
    };

    // The fixture's box recorder; it is cleared after each check so every item is judged on its
    // own boxes.
    DialogRecorder& rec = main.dialogs();
    // Every item exercised below is added here and compared with the menu at the end.
    QSet<QString> covered;
    for (const Opens& o : windows) {
        SCOPED_TRACE(o.item);
        covered << o.item;
        // The top-level windows that exist before the choice, so that a newly opened plain window
        // can be told apart.
        const QWidgetList windowsBefore = QApplication::topLevelWidgets();
        const QSet<QWidget*> before(windowsBefore.cbegin(), windowsBefore.cend());
        switch (o.kind) {
        case Kind::Modal: {
            bool shown = false;
            // The handler runs when a matching dialog appears and rejects it. If no such dialog
            // appears before the timeout, `shown` stays false and the check fails.
            ModalDialog::arm(
                o.window, o.is,
                [&shown](QWidget* d) {
                    shown = true;
                    qobject_cast<QDialog*>(d)->reject();
                },
                ModalDialog::kTimeoutMs);
            chooseFromMenu(main->MainMenu1(), o.item);
            EXPECT_TRUE(shown) << o.window;
            EXPECT_EQ(rec.texts(), o.boxes);
            rec.clear();
            // A modal dialog must not also leave an MDI child behind.
            EXPECT_TRUE(children().isEmpty());
            break;
        }
        case Kind::MdiChild:
            // The count must be 1 after the first choice and 2 after the second, so a handler that
            // reused an open window would fail.
            for (int click = 1; click <= 2; ++click) {   // a new window at each choice
                chooseFromMenu(main->MainMenu1(), o.item);
                EXPECT_EQ(rec.texts(), o.boxes);
                rec.clear();
                const QList<QWidget*> open = children();
                ASSERT_EQ(open.size(), click);
                // On a mismatch, the class that actually opened is printed next to the expected
                // one.
                EXPECT_TRUE(o.is(open.last())) << open.last()->metaObject()->className() << ", not " << o.window;
            }
            // Cleared, so that the next item starts with an empty area.
            closeChildren();
            break;
        case Kind::Plain: {
            chooseFromMenu(main->MainMenu1(), o.item);
            EXPECT_EQ(rec.texts(), o.boxes);
            rec.clear();
            EXPECT_TRUE(children().isEmpty());
            // Only a new, visible top-level window of the expected class counts.
            QPointer<QWidget> plain;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!before.contains(w) && w->isVisible() && o.is(w))
                    plain = w;
            ASSERT_NE(plain, nullptr) << o.window;
            EXPECT_TRUE(plain->isWindow());
            // A plain window is a separate, non-modal window.
            EXPECT_FALSE(plain->isModal());
            plain->close();
            // It belongs to no MDI area, so the test deletes it itself; the QPointer gives the raw
            // pointer.
            delete plain.data();
            break;
        }
        }
    }
    for (const auto& a : addresses) {
        SCOPED_TRACE(a.item);
        covered << a.item;
        // Cleared, so exactly one request, the one from this item, is expected.
        main.desktop().clear();
        chooseFromMenu(main->MainMenu1(), a.item);
        ASSERT_EQ(main.desktop().requests().size(), 1);
        EXPECT_EQ(main.desktop().requests().first().target, a.address);
    }
    for (const auto& a : arrangements) {
        SCOPED_TRACE(a.item);
        covered << a.item;
        // Two list windows are opened to be arranged, then given the same fixed size.
        chooseFromMenu(main->MainMenu1(), "N32");
        chooseFromMenu(main->MainMenu1(), "N33");
        main->mdiArea()->subWindowList().first()->resize(300, 200);
        main->mdiArea()->subWindowList().last()->resize(300, 200);
        QPointer<QMdiSubWindow> first = main->mdiArea()->subWindowList().first();
        QPointer<QMdiSubWindow> second = main->mdiArea()->subWindowList().last();
        chooseFromMenu(main->MainMenu1(), a.item);
        // Deferred deletes are delivered, so close-all has nulled the QPointers before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(a.done(first, second));
        // Safe after close-all too, because closing an empty area does nothing.
        closeChildren();
    }
    {
        // The update row holds the program's own version, so N17 gives one information box and
        // nothing else.
        covered << "N17";
        chooseFromMenu(main->MainMenu1(), "N17");
        ASSERT_EQ(rec.count(), 1) << rec.texts().join(" | ").toStdString();
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
        EXPECT_EQ(rec.last().text, kLatest);
        rec.clear();
    }
    {
        // The last one: it ends the program, which here is only its window.
        covered << "N3";
        // Exit closes the only window, which must not end the test program's event loop; the flag
        // is restored afterwards.
        const bool quitOnClose = QApplication::quitOnLastWindowClosed();
        QApplication::setQuitOnLastWindowClosed(false);
        // A child window is opened so that exit can be seen to destroy it.
        chooseFromMenu(main->MainMenu1(), "N32");
        // `value(0)` gives null instead of failing if no child opened; the check below would then
        // pass trivially.
        QPointer<QWidget> child = children().value(0);
        chooseFromMenu(main->MainMenu1(), "N3");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(main->isVisible());
        EXPECT_TRUE(child.isNull());
        QApplication::setQuitOnLastWindowClosed(quitOnClose);
    }
    // No box was left unaccounted for by any of the steps above.
    EXPECT_EQ(rec.count(), 0) << rec.texts().join(" | ").toStdString();

    // Every item a user can choose is in one of the tables above.
    QSet<QString> items;
    // Only items with a parent that are not separators can be chosen; the top-level menus
    // themselves are left out.
    for (const MenuItemDef& d : menuTree())
        if (!d.parent.isEmpty() && d.caption != "-")
            items << d.name;
    // Set equality fails both for an item missing from the tables and for a table entry that is
    // not in the menu.
    EXPECT_EQ(covered, items);
}

}   // namespace
