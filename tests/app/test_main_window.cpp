// Start-up, connection and the main window, driven as a user would.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "DialogRecorder.h"
#include "TestDb.h"
#include "app/MenuTree.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "data/AUnitDataMC.h"
#include "data/Errors.h"

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = new TestDb; }
    static void TearDownTestSuite() { delete db; db = nullptr; }
    void TearDown() override
    {
        delete main;
        main = nullptr;
        DataMC = nullptr;   // owned by the main window
    }
    static TestDb* db;
    TFormMainMC* main = nullptr;
};
TestDb* MainWindowTest::db = nullptr;

const char* kAlwaysOn[] = {"N1", "N2", "N3", "N10", "N146", "N22", "onLine1", "N137", "N139"};

// A loopback port nobody listens on: bound for a moment, then released.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

TEST_F(MainWindowTest, WrongPasswordShowsOneClassifiedErrorAndLimitedMenu)
{
    DialogRecorder rec;
    main = createMainWindow(db->writeConfig(QStringLiteral("not-the-password")));
    main->show();
    QApplication::processEvents();

    ASSERT_EQ(rec.count(), 1) << rec.texts().join("\n").toStdString();
    const QString text = rec.last().text;
    EXPECT_TRUE(text.startsWith("DBConnection Error. User name or password are incorrect\r\n\r\n"));
    EXPECT_TRUE(text.contains(" поднята ошибка, с сообщением : "));
    EXPECT_TRUE(text.contains("Access denied")) << text.toStdString();
    EXPECT_EQ(rec.last().title, "Velmora");
    EXPECT_EQ(main->lampPicture(), 0);
    EXPECT_FALSE(main->FindMnuItem(main->MainMenu1(), "N45")->isEnabled());
    EXPECT_TRUE(main->FindMnuItem(main->MainMenu1(), "N2")->isEnabled());
    EXPECT_EQ(DataMC->userID, -1);
    EXPECT_EQ(DataMC->areaID, 0);
}

TEST_F(MainWindowTest, UnreachableServerIsReportedAsNotAccessible)
{
    DialogRecorder rec;
    main = createMainWindow(db->writeConfig(QString(), closedPort()));
    ASSERT_EQ(rec.count(), 1);
    EXPECT_TRUE(rec.last().text.startsWith("DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n"))
        << rec.last().text.toStdString();
    EXPECT_EQ(main->lampPicture(), 0);
}

TEST_F(MainWindowTest, MissingSettingsFileIsAClearErrorNotACrash)
{
    DialogRecorder rec;
    main = createMainWindow(db->outputDir() + "/no-such.ini");
    ASSERT_EQ(rec.count(), 1);
    EXPECT_TRUE(rec.last().text.contains("no-such.ini"));
    EXPECT_EQ(main->lampPicture(), 0);
}

TEST_F(MainWindowTest, ConnectLightsTheLampAndDisconnectDarkensIt)
{
    DialogRecorder rec;
    main = createMainWindow(db->writeConfig());
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
    EXPECT_EQ(main->lampPicture(), 1);
    DataMC->disconnectDB();
    EXPECT_EQ(main->lampPicture(), 0);
    EXPECT_TRUE(DataMC->changeNET(0));
    EXPECT_EQ(main->lampPicture(), 1);
}

TEST_F(MainWindowTest, ProfilesGiveTheirEndpoints)
{
    main = createMainWindow(db->writeConfig());
    struct { int profile; QString http; int ftp; } cases[] = {
        {1, "http://127.0.0.1:80/", 21},
        {0, "http://127.0.0.1:17002/", 17003},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(DataMC->changeNET(c.profile));
        EXPECT_EQ(DataMC->hostGlobal, c.http);
        EXPECT_EQ(DataMC->FTPport, c.ftp);
        EXPECT_EQ(DataMC->FTPhost, "127.0.0.1");
        EXPECT_EQ(DataMC->FTPuserName, "ftpu");
    }
    EXPECT_EQ(DataMC->ConnectSRV[0].lines.at(0), "User_Name=" + TestDb::user());
    EXPECT_TRUE(DataMC->ConnectSRV[0].lines.at(4).startsWith("Port="));
}

TEST_F(MainWindowTest, MenuTreeMatchesTheDesign)
{
    main = createMainWindow(db->writeConfig());
    // Walk the real menu bar and compare each item with its definition, in order.
    QStringList seen;
    std::function<void(const QList<QAction*>&, const QString&)> walk = [&](const QList<QAction*>& items, const QString& parent) {
        for (QAction* a : items) {
            if (a->objectName().isEmpty())
                continue;
            seen << a->objectName();
            const auto& tree = menuTree();
            auto it = std::find_if(tree.begin(), tree.end(), [&](const MenuItemDef& d) { return d.name == a->objectName(); });
            ASSERT_NE(it, tree.end()) << a->objectName().toStdString();
            EXPECT_EQ(it->parent, parent) << it->name.toStdString();
            if (it->caption == "-") {
                EXPECT_TRUE(a->isSeparator()) << it->name.toStdString();
            } else {
                EXPECT_EQ(a->text(), it->caption) << it->name.toStdString();
                EXPECT_EQ(a->statusTip(), it->hint) << it->name.toStdString();
            }
            EXPECT_EQ(a->shortcut(), QKeySequence(it->shortcut)) << it->name.toStdString();
            if (a->menu())
                walk(a->menu()->actions(), a->objectName());
        }
    };
    walk(main->MainMenu1()->actions(), QString());
    QStringList expected;
    for (const auto& d : menuTree())
        expected << d.name;
    EXPECT_EQ(seen, expected);

    // A few exact texts, independent of the table above.
    EXPECT_EQ(main->FindMnuItem(main->MainMenu1(), "N116")->text(), QString("OO без учеников"));
    EXPECT_EQ(main->FindMnuItem(main->MainMenu1(), "N2")->shortcut(), QKeySequence("Alt+Z"));
    EXPECT_EQ(main->FindMnuItem(main->MainMenu1(), "N3")->shortcut(), QKeySequence("Alt+X"));
    EXPECT_EQ(main->windowTitle(),
              QString("Образовательный центр \"Тавелин\".  Автоматизированное пабочее место муниципального координатора"));
    EXPECT_EQ(main->statusPanel(0)->text(), QString("Не авторизованный пользователь"));
    EXPECT_EQ(main->statusPanel(1)->text(), QString("Здесь будут размещаться краткие подсказки"));
    EXPECT_TRUE(main->Panel1()->text().endsWith(QString::number(QDate::currentDate().year()) + ", v.5.0"));
}

TEST_F(MainWindowTest, SignedOutOnlyTheAlwaysOnItemsAreEnabled)
{
    main = createMainWindow(db->writeConfig());
    main->show();
    QApplication::processEvents();
    for (const auto& d : menuTree()) {
        const bool alwaysOn = std::any_of(std::begin(kAlwaysOn), std::end(kAlwaysOn),
                                          [&](const char* n) { return d.name == n; });
        EXPECT_EQ(main->FindMnuItem(main->MainMenu1(), d.name)->isEnabled(), alwaysOn) << d.name.toStdString();
    }
}

TEST_F(MainWindowTest, ArrangementWithoutChildrenDoesNothingAndChildrenArrange)
{
    main = createMainWindow(db->writeConfig());
    main->show();
    for (const char* item : {"N132", "N133", "N134", "N135", "N136"})
        main->trigger(item);
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());

    for (int i = 0; i < 2; ++i) {
        auto* w = new QWidget;
        w->setWindowTitle(QString("Окно %1").arg(i));
        main->addChild(w);
    }
    main->trigger("N135");
    for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
        EXPECT_TRUE(s->isMinimized());
    main->trigger("N134");
    const auto list = main->mdiArea()->subWindowList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0)->geometry().top(), list.at(1)->geometry().top());
    EXPECT_NE(list.at(0)->geometry().left(), list.at(1)->geometry().left());
    main->trigger("N136");
    QApplication::processEvents();
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, ExceptionFromMenuHandlerReachesTheGeneralHandler)
{
    DialogRecorder rec;
    main = createMainWindow(db->writeConfig());
    main->setHandler("N45", [] { throw AppError("сбой обработчика"); });
    QAction* a = main->FindMnuItem(main->MainMenu1(), "N45");
    a->setEnabled(true);
    QMetaObject::invokeMethod(a, "trigger", Qt::QueuedConnection);
    QApplication::processEvents();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, QString("сбой обработчика"));
    EXPECT_EQ(rec.last().title, QString("Velmora"));
    // The program goes on: the next action works.
    main->addChild(new QWidget);
    main->trigger("N136");
    QApplication::processEvents();
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(rec.count(), 1);
}

TEST_F(MainWindowTest, LogoStaysCentredOnResize)
{
    main = createMainWindow(db->writeConfig());
    main->show();
    main->resize(1000, 700);
    QApplication::processEvents();
    const QSize outer = main->frameGeometry().size();
    EXPECT_EQ(main->Image2()->x(), (outer.width() - main->Image2()->width()) / 2);
    EXPECT_EQ(main->Image2()->y(), (outer.height() - main->Image2()->height()) / 2);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, SameListTwiceOpensTwoWindowsAndClosingOneKeepsTheOther)
{
    db->execScript(
        "INSERT INTO tkz_areas (id, name) VALUES (1, 'Район')" ";\n"
        "INSERT INTO tkz_schools (id, area_id, name, isActive) VALUES (3, 1, 'Школа', 1)" ";\n"
        "INSERT INTO tkz_subjects (id, name) VALUES (1, 'Математика')" ";\n"
        "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, areaID, schoolID, isActive) VALUES "
        "(20, 10, 'SXZhbm92', 'SXZhbg==', 'SXZhbm92aWNo', '', 'e@x.ru', 1, 3, 1)" ";\n"
        "INSERT INTO tkz_userseducation (usersID, educationListID, classPart) VALUES (20, 1, 0)");
    DialogRecorder rec;
    main = createMainWindow(db->writeConfig());
    DataMC->userID = 1;
    DataMC->areaID = 1;
    main->trigger("N32");
    main->trigger("N32");
    auto list = main->mdiArea()->subWindowList();
    ASSERT_EQ(list.size(), 2);
    auto* grid0 = list.at(0)->widget()->findChild<QAbstractItemView*>("DBGrid1");
    auto* grid1 = list.at(1)->widget()->findChild<QAbstractItemView*>("DBGrid1");
    ASSERT_TRUE(grid0 && grid1);
    EXPECT_EQ(grid1->model()->rowCount(), grid0->model()->rowCount());
    EXPECT_GT(grid1->model()->rowCount(), 0);
    list.at(0)->close();
    QApplication::processEvents();
    list = main->mdiArea()->subWindowList();
    ASSERT_EQ(list.size(), 1);
    // The other window's own list is untouched.
    EXPECT_GT(list.at(0)->widget()->findChild<QAbstractItemView*>("DBGrid1")->model()->rowCount(), 0);
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("|").toStdString();
}

}  // namespace

namespace {

TEST_F(MainWindowTest, HintOfTheControlUnderTheMouseGoesToPanelOne)
{
    main = createMainWindow(db->writeConfig());
    main->show();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(main->Panel1(), &enter);
    EXPECT_EQ(main->statusPanel(1)->text(), QString("Открыть сайт \"Тавелин\" в браузере по умолчанию"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(main->Panel1(), &leave);
    EXPECT_EQ(main->statusPanel(1)->text(), QString());
    emit main->FindMnuItem(main->MainMenu1(), "N45")->hovered();
    EXPECT_EQ(main->statusPanel(1)->text(),
              QString("Выставление участникам баллов, набранных ими в ходе муниципального этапа олимпиад и построение рейтинга"));
}

}  // namespace
