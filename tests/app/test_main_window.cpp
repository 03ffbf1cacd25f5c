// Start-up, connection and the main window, driven as a user would.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "DialogRecorder.h"
#include "TestDb.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "account/UnitConnectionSettings.h"
#include "account/UpdateCheck.h"
#include "app/About.h"
#include "app/MenuTree.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "data/AUnitDataMC.h"
#include "data/Errors.h"

namespace {

// Fixture shared by every test below. One TestDb serves the whole suite: it is created in
// SetUpTestSuite and deleted in TearDownTestSuite. Each test builds its own main window through
// `main.open` and releases it in TearDown, so no window outlives its test. Rows that a test adds
// with `execScript` go into this shared database.
class MainWindowTest : public ::testing::Test {
protected:
    // Runs once, before the first test, so the tkz_updatearm row for roleID 3 is there for every
    // test in the suite.
    static void SetUpTestSuite()
    {
        // The program is up to date: no update offer when a window is first shown.
        db = new TestDb(
            QString("INSERT INTO tkz_updatearm (roleID, Version) VALUES (3, '%1')").arg(UpdateCheck::ownVersion()));
    }
    static void TearDownTestSuite()
    {
        // The suite owns the database, and every test's window has already been released by
        // TearDown before this runs.
        delete db;
        // Reset so the static pointer does not dangle if the suite is set up again in the same
        // process.
        db = nullptr;
    }
    // The window is released after each test, so the next test starts from a fresh
    // `createMainWindow` call.
    void TearDown() override { main.release(); }
    static TestDb* db;
    // Each test creates the window itself through `main.open` and a factory, so it can first write
    // the configuration it needs or arm handlers for dialogs.
    WindowFixture<TFormMainMC> main {openLater};
};
// Definition of the static member; it stays null outside the suite's set-up and tear-down.
TestDb* MainWindowTest::db = nullptr;

// Menu items that must be enabled while nobody is signed in; every other item of `menuTree()` must
// be disabled then. Example: N2 (sign in) is in this list and N45 is not, which is the pair the
// wrong-password test checks.
const char* kAlwaysOn[] = {"N1", "N2", "N3", "N10", "N146", "N22", "onLine1", "N137", "N139", "supportLog1"};

// A wrong password in the configuration: the start-up connection fails, exactly one box is shown,
// and the window stays in its signed-out, unconnected state.
TEST_F(MainWindowTest, WrongPasswordShowsOneClassifiedErrorAndLimitedMenu)
{
    // The recorder is created before the window is opened, so it captures boxes shown while
    // `createMainWindow` runs.
    DialogRecorder rec;
    // `writeConfig` is given a password that differs from the database's, and the path it returns
    // is what start-up reads.
    main.open([&] { return createMainWindow(db->writeConfig(QStringLiteral("not-the-password"))); });
    // Pending events are handled so that anything posted during start-up is done before the boxes
    // are counted.
    QApplication::processEvents();

    // On failure, every recorded text is printed, one per line, to show which extra box appeared.
    ASSERT_EQ(rec.count(), 1) << rec.texts().join("\n").toStdString();
    const QString text = rec.last().text;
    // Only the fixed parts of the message are checked: the classified headline with its blank
    // line, the connecting phrase, and the server's own words. The server text around them can
    // vary.
    EXPECT_TRUE(text.startsWith("DBConnection Error. User name or password are incorrect\r\n\r\n"));
    EXPECT_TRUE(text.contains(" поднята ошибка, с сообщением : "));
    EXPECT_TRUE(text.contains("Access denied")) << text.toStdString();
    EXPECT_EQ(rec.last().title, "Velmora");
    // Lamp picture 0 is the unconnected state; the connect test below pairs 0 with a disconnect
    // and 1 with a connect.
    EXPECT_EQ(main->lampPicture(), 0);
    // N45 is not in kAlwaysOn, so it stays disabled, while the sign-in item N2 is enabled.
    EXPECT_FALSE(main->FindMnuItem(main->MainMenu1(), "N45")->isEnabled());
    EXPECT_TRUE(main->FindMnuItem(main->MainMenu1(), "N2")->isEnabled());
    // No sign-in took place, so the data module keeps its unset user and area.
    EXPECT_EQ(DataMC->userID, -1);
    EXPECT_EQ(DataMC->areaID, 0);
}

// A missing settings file gives one box naming the path, then the connection settings dialog;
// cancelling it leaves the program running without a connection.
TEST_F(MainWindowTest, MissingSettingsFileIsAClearErrorNotACrash)
{
    // After the box the settings window is offered; cancelled, the program
    // goes on without settings.
    const QString path = db->outputDir() + "/no-such.ini";
    DialogRecorder rec;
    bool offered = false;
    // Armed before the window opens, because the settings dialog appears during start-up.
    ModalDialog::next<TFormConnectionSettings>([&](TFormConnectionSettings* w) {
        offered = true;
        // BitBtn2 is the button that dismisses the dialog without saving.
        w->BitBtn2->click();
    });
    main.open([&] { return createMainWindow(path); }, false);
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Не найден файл настроек: " + path);
    EXPECT_TRUE(offered);
    // Cancelling writes nothing: the file is still absent afterwards.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(main->lampPicture(), 0);
}

// Settings entered and confirmed at start-up, when no file exists, are saved and used for the
// connection straight away.
TEST_F(MainWindowTest, SettingsSavedAtStartWithoutAFileAreUsedAtOnce)
{
    // A new workstation: not even the configuration folder is there.
    QTemporaryDir home;
    // The path sits in a subfolder that the fresh temporary directory lacks, so this only passes
    // if saving creates the folder.
    const QString path = home.filePath("Velmora/velmora.ini");
    DialogRecorder rec;
    ModalDialog::next<TFormConnectionSettings>([&](TFormConnectionSettings* w) {
        // Each entry pairs a line edit's object name with the value it gets, taken from the test
        // database's connection parameters.
        const struct {
            const char* name;
            QString text;
        } fields[] = {{"EditServer0", TestDb::host()}, {"EditPort0", QString::number(TestDb::port())},
            {"EditDatabase0", db->name()}, {"EditUser0", TestDb::user()}, {"EditPassword0", TestDb::password()},
            {"EditCaFile0", TestDb::caFile()}};
        for (const auto& f : fields)
            w->findChild<QLineEdit*>(f.name)->setText(f.text);
        // TLS is switched off exactly when TestDb has no CA file, so the connection works in
        // either set-up.
        w->findChild<QCheckBox*>("CheckNoTls0")->setChecked(TestDb::caFile().isEmpty());
        // BitBtn1 confirms the dialog, which saves the file and connects with the new settings.
        w->BitBtn1->click();
    });
    main.open([&] { return createMainWindow(path); }, false);
    // The missing-file notice is the only box; a failed connection would add a second one.
    ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.last().text, "Не найден файл настроек: " + path);
    EXPECT_EQ(main->lampPicture(), 1);
    EXPECT_TRUE(DataMC->connected());
    // The data module now reads its settings from the newly written file.
    EXPECT_EQ(DataMC->settings().path, path);
    // Only the owner and the current user may read or write the saved file, which holds the
    // password typed above.
    EXPECT_EQ(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// The lamp follows the connection in both directions, without the window being reopened.
TEST_F(MainWindowTest, ConnectLightsTheLampAndDisconnectDarkensIt)
{
    DialogRecorder rec;
    main.open([&] { return createMainWindow(db->writeConfig()); }, false);
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("\n").toStdString();
    EXPECT_EQ(main->lampPicture(), 1);
    // Disconnecting turns the lamp off at once.
    DataMC->disconnectDB();
    EXPECT_EQ(main->lampPicture(), 0);
    // Switching to profile 0 reconnects, returns true and turns the lamp back on.
    EXPECT_TRUE(DataMC->changeNET(0));
    EXPECT_EQ(main->lampPicture(), 1);
}

// Switching profile changes the HTTP address and FTP port, while the FTP host and user stay the
// same.
TEST_F(MainWindowTest, ProfilesGiveTheirEndpoints)
{
    main.open([&] { return createMainWindow(db->writeConfig()); }, false);
    // Profile 1 uses the standard ports (HTTP 80, FTP 21); profile 0 uses 17002 and 17003. Profile
    // 1 is tried first, so the loop ends on profile 0.
    struct {
        int profile;
        QString http;
        int ftp;
    } cases[] = {
        {1, "http://127.0.0.1:80/", 21},
        {0, "http://127.0.0.1:17002/", 17003},
    };
    for (const auto& c : cases) {
        // Each switch must succeed before its endpoints are read.
        EXPECT_TRUE(DataMC->changeNET(c.profile));
        EXPECT_EQ(DataMC->hostGlobal, c.http);
        EXPECT_EQ(DataMC->FTPport, c.ftp);
        // Host and FTP user are shared by both profiles.
        EXPECT_EQ(DataMC->FTPhost, "127.0.0.1");
        EXPECT_EQ(DataMC->FTPuserName, "ftpu");
    }
    // The first line of server 0's connection block is the user name. The fifth line (index 4)
    // starts with `Port=`, and its value is not checked.
    EXPECT_EQ(DataMC->ConnectSRV[0].lines.at(0), "User_Name=" + TestDb::user());
    EXPECT_TRUE(DataMC->ConnectSRV[0].lines.at(4).startsWith("Port="));
}

// The menu as the coordinators know it, written out here on its own: a slip
// in the program's table shows up as a difference.  Name, parent, caption
// ("-" for a separator), hint, short-cut.
struct ExpectedItem {
    // Object name of the action, used to find it and to report mismatches.
    const char* name;
    // Object name of the containing menu; empty for the top-level menus.
    const char* parent;
    // Shown text, or "-" for a separator.
    const char* caption;
    // Status tip shown in status panel 1.
    const char* hint;
    // Text form of the key sequence; empty means no shortcut.
    const char* shortcut;
};
// Entries are in the order of a depth-first walk of the menu bar: each top-level menu, then its
// items. Separators are named like other items, since the walk skips unnamed actions.
const ExpectedItem kMenu[] = {
    {"N1", "", "Пользователь", "", ""},
    {"N2", "N1", "Авторизация", "Начать сеанс работы администратора. Нужны логин и пароль", "Alt+Z"},
    {"N146", "N1", "Сайт \"Тавелин\"", "Открыть сайт организации в браузере по умолчанию", ""},
    {"N101", "N1", "-", "", ""},
    {"N102", "N1", "Личные данные", "Просмотр, редактирование личных данных", ""},
    {"N103", "N1", "Место работы", "Редактирование места работы и должности", ""},
    {"N104", "N1", "Изменить пароль", "Изменить в БД пароль для входа в АИС", ""},
    {"N10", "N1", "Забыли пароль?", "Восстановить пароль", ""},
    {"N180", "N1", "Настройки подключения",
        "Серверы базы данных, файлов и почты, учётные записи; проверка подключения", ""},
    {"N112", "N1", "-", "", ""},
    {"N143", "N1", "Методические материалы", "Загрузка, просмотр, сохранение методических материалов", ""},
    {"N156", "N1", "-", "", ""},
    {"N3", "N1", "Завершение работы", "Завершение сеанса работы администратора. Закрытие приложения", "Alt+X"},
    {"N4", "", "Участники",
        "Работа с полномочиями участников (изменение паролей, выбранных олимпиад, удаление, блокировка,...)", ""},
    {"N18", "N4", "Экстренная регистрация",
        "Регистрация в БД участника, если он по каким-то причинам сам не смог зарегистрироваться", ""},
    {"N19", "N4", "Дополнительные сведения",
        "Изменение в БД дополнительных сведений об участнике, добавленного экстренно.", ""},
    {"N39", "N4", "Изменение основных личных данных",
        "Редактирование основных личных данных участников (ФИО,  ОО, № тел)", ""},
    {"N20", "N4", "Выбранные олимпиады (ВСОШ)", "Изменение заявок для участия в олимпиадах от школьников", ""},
    {"N38", "N4", "Наставники",
        "Редактирование сведений о наставниках участников в соответствии с выбранными олимпиадами (ВСОШ)", ""},
    {"N37", "N4", "Назначение участнику регионального мероприятия (не ВСОШ)",
        "Экстренное назначение участнику регионального мероприятия (не ВСОШ)", ""},
    {"N30", "N4", "-", "", ""},
    {"N23", "N4", "Удаление пользователей", "Удаление из БД пользователей", ""},
    {"N24", "N4", "Изменить роль", "Изменить роль пользователю АИС (например, при ошибочной регистрации)", ""},
    {"N25", "N4", "Не подавшие заявки",
        "Списки зарегистрированных в БД участников, но не подавших заявки для участия в общеобразовательных мероприятиях по у/г",
        ""},
    {"N26", "N4", "Подавшие заявки",
        "Списки зарегистрированных в БД участников, подавших заявки для участия в общеобразовательных мероприятиях по у/г",
        ""},
    {"N27", "N4", "Участники школьного этапа", "Участники школьного этапа по общеобразовательным мероприятиям", ""},
    {"N28", "N4", "Список участников",
        "Формирование списка участников всероссийской олимпиады школьников по у/г, этапам проведения, олимпиадам, образовательным организациям",
        ""},
    {"N16", "N4", "Списки зарегистрированных", "Списки зарегистрированных в БД вашего MО, их (де)блокировка, удаление",
        ""},
    {"N41", "N4", "Динамика успеха (ВСОШ)",
        "Формирование списка победителей (призеров) и их история участия по годам, этапам, олимпиадам", ""},
    {"N5", "", "Эксперты, координаторы", "Списки экспертов, регистрация экспертов школьного этапа", ""},
    {"N32", "N5", "Список муниципальных экспертов", "Список экспертов муниципального этапа", ""},
    {"N33", "N5", "Список школьных экспертов", "Список экспертов школьного этапа", ""},
    {"N34", "N5", "Список школьных координаторов", "Список школьных координаторов", ""},
    {"N12", "N5", "-", "", ""},
    {"N35", "N5", "Регистрация экспертов", "Регистрация экспертов школьного этапа", ""},
    {"N36", "N5", "Регистрация координаторов", "Регистрация школьных координаторов", ""},
    {"N6", "", "Образовательные организации",
        "Просмотр, редактирование реквизитов, экспорт списка образовательных организаций. Численность обучающихся", ""},
    {"N40", "N6", "Реестр ОО", "Просмотр, редактирование реквизитов, экспорт списка образовательных организаций", ""},
    {"N42", "N6", "Численность обучающихся",
        "Численность обучающихся муниципального образования по классам в том числе с ОВЗ", ""},
    {"N113", "N6", "Численность обучающихся детальная",
        "Детальная (по ОО и классам) численность обучающихся муниципального образования в том числе с ОВЗ", ""},
    {"N11", "N6", "Кол-во зарегистрированных", "Количество зарегистрированных активных участников по классам обучения",
        ""},
    {"N115", "N6", "ОО без координаторов",
        "Список образовательных организаций, в которых не назначен школьный координатор", ""},
    {"N116", "N6", "OO без учеников", "Список образовательных организаций, в которых вообще нет учеников в БД", ""},
    {"N164", "N6", "ОО без заявок",
        "Список образовательных организаций от которых не поступило ни одной заявки в активном периоде от участников для участия в общеобразовательных мероприятиях",
        ""},
    {"N29", "N6", "ОО без участников",
        "Список образовательных организаций от которых в текущем у/г не было участников в олимпиадах ни на одном этапе",
        ""},
    {"N7", "", "Участники муниципального этапа",
        "Формирование списков участников олимпиад, экстренное добавление, экспорт в MS Excel списков", ""},
    {"N43", "N7", "Контроль списка участников",
        "Котнтролирование формирования ШК списка участников олимпиад для муниципального этапа. СПИСОК ФОРМИРУЮТ ШК",
        ""},
    {"N44", "N7", "Таблица кодов", "Создать таблицу кодов", ""},
    {"N45", "N7", "Выставление баллов (Построение рейтинга)",
        "Выставление участникам баллов, набранных ими в ходе муниципального этапа олимпиад и построение рейтинга", ""},
    {"N48", "N7", "Проходные баллы", "Проходные баллы по общеобразовательным мероприятиям для Вашего МО", ""},
    {"N8", "", "Заявки на региональный этап",
        "Формирование и редактирование заявок на участие в общеобразовательных мероприятиях", ""},
    {"N51", "N8", "Сопровождающие", "Сформировать (редактировать) список сопровождающих", ""},
    {"N53", "N8", "Сформировать список заявки",
        "Сформировать список участников заявки на участие в региональном этапе олимпиад", ""},
    {"N54", "N8", "Редактировать (детализировать)",
        "Внести изменения в заявку регионального этапа в соответствии с сформированным списком участников", ""},
    {"N52", "N8", "Экспорт заявок", "Экспорт в MS Excel заявок регионального этапа", ""},
    {"N9", "", "Работы участников регионального этапа", "Загрузка, выгрузка,... работ участников регионального этапа",
        ""},
    {"N55", "N9", "Загрузить работы", "Загрузить на сервер отсканированные оригиналы работ участников", ""},
    {"N56", "N9", "Выгрузить работы", "Выгрузить (сохранить на локальном компьютере) работы участников в оригинале",
        ""},
    {"N31", "N9", "Загрузить проверенные работы", "Загрузить на сервер проверенные работы участников", ""},
    {"N13", "N9", "-", "", ""},
    {"N14", "N9", "Контроль файлов непроверенных работ",
        "Проверить наличие на сервере загруженных файлов-оригиналов (непроверенных работ)", ""},
    {"N15", "N9", "Контроль файлов проверенных работ", "Проверить наличие на сервере загруженных проверенных работ",
        ""},
    {"N21", "", "Окна", "Инструменты для упорядочивания размещения окон", ""},
    {"N132", "N21", "Каскадом", "Разместить все окна каскадом", ""},
    {"N133", "N21", "Горизонтально", "Разместить все окна горизонтально", ""},
    {"N134", "N21", "Вертикально", "Разместить все окна вертикально", ""},
    {"N135", "N21", "Минимизировать все", "Минимизировать все окна, но не закрывать", ""},
    {"N136", "N21", "Закрыть все", "Закрыть все окна", ""},
    {"N22", "", "Помощь", "Получить справку по АИС", ""},
    {"onLine1", "N22", "on-Line помощь", "Получение электронной справки АИС", ""},
    {"N137", "N22", "Инструкция пользователю", "Инструкция пользователю в формате PDF", ""},
    {"N138", "N22", "-", "", ""},
    {"N139", "N22", "О программе", "Основные сведения о программе", ""},
    {"N17", "N22", "Обновление АРМа", "Проверка наличия обновлений и их установка", ""},
    {"supportLog1", "N22", "Журнал работы", "Журнал работы программы для службы поддержки", ""},
};

// Walks the menu bar and compares every named action with kMenu in order, then checks the window
// title and the status bar texts.
TEST_F(MainWindowTest, MenuTreeIsTheCoordinatorsMenu)
{
    main.open([&] { return createMainWindow(db->writeConfig()); }, false);
    // Walk the real menu bar in order, as a user sees it.
    struct Seen {
        QString name, parent, caption, hint, shortcut;
        bool separator;
    };
    QList<Seen> seen;
    // A std::function, not a plain lambda, so that it can call itself for submenus.
    std::function<void(const QList<QAction*>&, const QString&)> walk = [&](const QList<QAction*>& items,
                                                                           const QString& parent) {
        for (QAction* a : items) {
            // Unnamed actions are left out of the comparison.
            if (a->objectName().isEmpty())
                continue;
            // A separator is recorded as "-" whatever text it carries, which matches the table's
            // convention.
            seen << Seen {a->objectName(), parent, a->isSeparator() ? QString("-") : a->text(), a->statusTip(),
                a->shortcut().toString(), a->isSeparator()};
            // A submenu's actions are recorded right after its own entry, so the result follows
            // kMenu's depth-first order.
            if (a->menu())
                walk(a->menu()->actions(), a->objectName());
        }
    };
    walk(main->MainMenu1()->actions(), QString());

    // A fatal check, so the loop never indexes kMenu out of range.
    ASSERT_EQ(seen.size(), int(std::size(kMenu)));
    for (int i = 0; i < seen.size(); ++i) {
        const ExpectedItem& e = kMenu[i];
        const Seen& a = seen.at(i);
        const std::string where = e.name;
        // The position is printed for the name check, because a shifted order shows up first as a
        // name mismatch.
        EXPECT_EQ(a.name, QString(e.name)) << "position " << i;
        EXPECT_EQ(a.parent, QString(e.parent)) << where;
        EXPECT_EQ(a.caption, QString(e.caption)) << where;
        // Catches an ordinary action that is captioned "-" and a separator with a different
        // caption.
        EXPECT_EQ(a.separator, QString(e.caption) == "-") << where;
        EXPECT_EQ(a.hint, QString(e.hint)) << where;
        // The expected text goes through QKeySequence so both sides use the same text form;
        // "Alt+Z" is compared as its round-tripped form, and "" stays empty.
        EXPECT_EQ(a.shortcut, QKeySequence(QString(e.shortcut)).toString()) << where;
    }
    // Look-alike letters: Latin "OO" in one caption, a Latin "M" in one hint.
    EXPECT_EQ(main->FindMnuItem(main->MainMenu1(), "N116")->text().left(2), QString("OO"));
    EXPECT_NE(main->FindMnuItem(main->MainMenu1(), "N115")->text().left(2), QString("OO"));
    EXPECT_TRUE(main->FindMnuItem(main->MainMenu1(), "N16")->statusTip().contains(QString("M") + QChar(0x041E)));

    // Compared character for character with the title set by the window.
    EXPECT_EQ(main->windowTitle(),
        QString("Образовательный центр \"Тавелин\".  Автоматизированное пабочее место муниципального координатора"));
    // Panel 0 holds the signed-out text, and panel 1 holds the placeholder hint.
    EXPECT_EQ(main->statusPanel(0)->text(), QString("Не авторизованный пользователь"));
    EXPECT_EQ(main->statusPanel(1)->text(), QString("Здесь будут размещаться краткие подсказки"));
    EXPECT_EQ(main->StatusBar1()->toolTip(), QString("Строка статуса"));
    // The year is read when the test runs, so the expected text follows the clock: prefix, then
    // the current year, then ", v.5.0".
    EXPECT_EQ(main->Panel1()->text(),
        QString("Образовательный центр \"Тавелин\", ") + QString::number(QDate::currentDate().year()) + ", v.5.0");
}

// The notice prefix in the panel comes from a `NoticePrefix` value in the `[program]` section of
// the settings file.
TEST_F(MainWindowTest, NoticeLineTakesTheDeploymentsPrefix)
{
    // Written by hand, as a deployment would: commas in a plain value are
    // text, and a quoted value keeps its escaped quotes.
    struct {
        const char* line;
        const char* prefix;
    } cases[] = {
        {"NoticePrefix=ГБУ ДО Центр одарённых детей, ", "ГБУ ДО Центр одарённых детей, "},
        {"NoticePrefix=\"Центр \\\"Тавелин\\\", \"", "Центр \"Тавелин\", "},
    };
    for (const auto& c : cases) {
        // Each case starts from a freshly written configuration, so the sections from earlier
        // cases do not pile up.
        const QString path = db->writeConfig();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append | QIODevice::Text));
        // The leading newline puts the section header on its own line even if the file does not
        // end in one.
        f.write(QByteArray("\n[program]\n") + c.line + "\n");
        f.close();
        main.open([&] { return createMainWindow(path); }, false);
        // The panel shows the prefix, the current year, then ", v.5.0".
        EXPECT_EQ(main->Panel1()->text(), QString(c.prefix) + QString::number(QDate::currentDate().year()) + ", v.5.0")
            << c.line;
    }
}

// The About box opens modally from N139, and its default button closes it.
TEST_F(MainWindowTest, AboutBoxOpensModallyAndClosesWithItsButton)
{
    main.open([&] { return createMainWindow(db->writeConfig()); });
    QString title, caption, hint;
    bool isDefault = false;
    // The handler reads the box while it is showing; the values are checked only after the menu
    // choice returns.
    ModalDialog::next<TAboutBox>([&](TAboutBox* box) {
        title = box->windowTitle();
        auto* ok = box->findChild<QPushButton*>("OKButton");
        // A failed check here returns from the handler only, so no click happens and the box is
        // not closed by it.
        ASSERT_NE(ok, nullptr);
        caption = ok->text();
        hint = ok->toolTip();
        isDefault = ok->isDefault();
        // Closing through the button is part of what is tested.
        ok->click();
    });
    chooseFromMenu(main->MainMenu1(), "N139");
    EXPECT_EQ(title, QString("О программе"));
    EXPECT_EQ(caption, QString("Закрыть"));
    EXPECT_EQ(hint, QString("Закрыть окно \"O программе\""));
    EXPECT_TRUE(isDefault);
    // No modal widget is left open once the button has been clicked.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The exit item works while signed out: it hides the main window and destroys its child windows.
TEST_F(MainWindowTest, ExitClosesTheWindowAndItsChildrenBeforeSignIn)
{
    // Closing the only window would end the test program's own event loop.
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    // The previous value was saved above and is restored at the end of the test.
    QApplication::setQuitOnLastWindowClosed(false);
    main.open([&] { return createMainWindow(db->writeConfig()); });
    QApplication::processEvents();
    // A QPointer becomes null when its widget is destroyed, which is how the test sees that the
    // child is gone.
    QPointer<QWidget> child = new QWidget;
    main->addChild(child);
    // N3 is in kAlwaysOn, so it must be enabled before anyone signs in.
    ASSERT_TRUE(main->FindMnuItem(main->MainMenu1(), "N3")->isEnabled());
    main->FindMnuItem(main->MainMenu1(), "N3")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(main->isVisible());
    // Closing the main window has destroyed the child as well.
    EXPECT_TRUE(child.isNull());
    QApplication::setQuitOnLastWindowClosed(quitOnClose);
}

// With nobody signed in, every item of the program's own menu table is enabled exactly when it is
// in kAlwaysOn.
TEST_F(MainWindowTest, SignedOutOnlyTheAlwaysOnItemsAreEnabled)
{
    main.open([&] { return createMainWindow(db->writeConfig()); });
    QApplication::processEvents();
    for (const auto& d : menuTree()) {
        // A linear search over the ten names is enough; `d.name` is compared with each C string.
        const bool alwaysOn =
            std::any_of(std::begin(kAlwaysOn), std::end(kAlwaysOn), [&](const char* n) { return d.name == n; });
        // The item's name is printed, so a single wrong item is easy to find.
        EXPECT_EQ(main->FindMnuItem(main->MainMenu1(), d.name)->isEnabled(), alwaysOn) << d.name.toStdString();
    }
}

// The five window-arranging items do nothing on an empty area. With two children, minimise, tile
// and close-all each do their job.
TEST_F(MainWindowTest, ArrangementWithoutChildrenDoesNothingAndChildrenArrange)
{
    main.open([&] { return createMainWindow(db->writeConfig()); });
    // Triggered with no children open: nothing may fail and no sub-window may appear.
    for (const char* item : {"N132", "N133", "N134", "N135", "N136"})
        main->trigger(item);
    // In particular, close-all on an empty area leaves it empty.
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());

    for (int i = 0; i < 2; ++i) {
        auto* w = new QWidget;
        w->setWindowTitle(QString("Окно %1").arg(i));
        // Each widget becomes a sub-window of the MDI area.
        main->addChild(w);
    }
    // N135 minimises every sub-window.
    main->trigger("N135");
    for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
        EXPECT_TRUE(s->isMinimized());
    // After N134 the two windows share a top edge and differ in left edge, so they sit side by
    // side.
    main->trigger("N134");
    const auto list = main->mdiArea()->subWindowList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0)->geometry().top(), list.at(1)->geometry().top());
    EXPECT_NE(list.at(0)->geometry().left(), list.at(1)->geometry().left());
    // Close-all; the events that follow let the closed sub-windows leave the list.
    main->trigger("N136");
    QApplication::processEvents();
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

// An exception thrown by a menu handler is shown as one box by the general handler, and the
// program goes on working.
TEST_F(MainWindowTest, ExceptionFromMenuHandlerReachesTheGeneralHandler)
{
    DialogRecorder rec;
    main.open([&] { return createMainWindow(db->writeConfig()); }, false);
    // The handler of N45 is replaced by one that throws.
    main->setHandler("N45", [] { throw AppError("сбой обработчика"); });
    QAction* a = main->FindMnuItem(main->MainMenu1(), "N45");
    // N45 is disabled while signed out, so it is enabled by hand to make the trigger take effect.
    a->setEnabled(true);
    // Queued, so the exception is thrown inside event processing, where the general handler
    // catches it, not in this test's own call.
    QMetaObject::invokeMethod(a, "trigger", Qt::QueuedConnection);
    QApplication::processEvents();
    ASSERT_EQ(rec.count(), 1);
    // The box carries only the exception's message, under the program's title.
    EXPECT_EQ(rec.last().text, QString("сбой обработчика"));
    EXPECT_EQ(rec.last().title, QString("Velmora"));
    // The program goes on: the next action works.
    main->addChild(new QWidget);
    main->trigger("N136");
    QApplication::processEvents();
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    // Still one box: the later action raised nothing.
    EXPECT_EQ(rec.count(), 1);
}

// After a resize, the logo sits in the middle of the window's outer frame.
TEST_F(MainWindowTest, LogoStaysCentredOnResize)
{
    main.open([&] { return createMainWindow(db->writeConfig()); });
    main->resize(1000, 700);
    QApplication::processEvents();
    const QSize outer = main->frameGeometry().size();
    // The centring uses the outer frame size, not the client area. For example, an outer width of
    // 1016 and a logo width of 400 give x = (1016 − 400) / 2 = 308, and integer division drops any
    // odd half pixel.
    EXPECT_EQ(main->Image2()->x(), (outer.width() - main->Image2()->width()) / 2);
    EXPECT_EQ(main->Image2()->y(), (outer.height() - main->Image2()->height()) / 2);
}

}   // namespace

namespace {

// Choosing the same list twice opens two independent windows, and closing one leaves the other's
// data in place.
TEST_F(MainWindowTest, SameListTwiceOpensTwoWindowsAndClosingOneKeepsTheOther)
{
    // One area (id 1), an active school in it, one subject, and user 20 linked to area 1 and
    // school 3, so that the list for area 1 has at least one row.
    db->execScript(
        "INSERT INTO tkz_areas (id, name) VALUES (1, 'Район')"
        ";\n"
        "INSERT INTO tkz_schools (id, area_id, name, isActive) VALUES (3, 1, 'Школа', 1)"
        ";\n"
        "INSERT INTO tkz_subjects (id, name) VALUES (1, 'Математика')"
        ";\n"
        "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, areaID, schoolID, isActive) VALUES "
        "(20, 10, 'SXZhbm92', 'SXZhbg==', 'SXZhbm92aWNo', '', 'e@x.ru', 1, 3, 1)"
        ";\n"
        "INSERT INTO tkz_userseducation (usersID, educationListID, classPart) VALUES (20, 1, 0)");
    DialogRecorder rec;
    main.open([&] { return createMainWindow(db->writeConfig()); }, false);
    // Area and user are set directly instead of signing in; area 1 matches the rows inserted
    // above.
    DataMC->userID = 1;
    DataMC->areaID = 1;
    // Two choices of N32 must give two sub-windows, not reuse the first.
    main->trigger("N32");
    main->trigger("N32");
    auto list = main->mdiArea()->subWindowList();
    ASSERT_EQ(list.size(), 2);
    // Each window has its own grid, named DBGrid1.
    auto* grid0 = list.at(0)->widget()->findChild<QAbstractItemView*>("DBGrid1");
    auto* grid1 = list.at(1)->widget()->findChild<QAbstractItemView*>("DBGrid1");
    ASSERT_TRUE(grid0 && grid1);
    // Both windows show the same non-empty list.
    EXPECT_EQ(grid1->model()->rowCount(), grid0->model()->rowCount());
    EXPECT_GT(grid1->model()->rowCount(), 0);
    // Closing the first window must not clear the list shown by the second.
    list.at(0)->close();
    QApplication::processEvents();
    list = main->mdiArea()->subWindowList();
    ASSERT_EQ(list.size(), 1);
    // The other window's own list is untouched.
    EXPECT_GT(list.at(0)->widget()->findChild<QAbstractItemView*>("DBGrid1")->model()->rowCount(), 0);
    // No box appeared at any point; if one did, the texts are printed joined by "|".
    EXPECT_EQ(rec.count(), 0) << rec.texts().join("|").toStdString();
}

}   // namespace

namespace {

// The hint of whatever is under the mouse appears in status panel 1 and is cleared when the mouse
// leaves.
TEST_F(MainWindowTest, HintOfTheControlUnderTheMouseGoesToPanelOne)
{
    main.open([&] { return createMainWindow(db->writeConfig()); });
    QEvent enter(QEvent::Enter);
    // sendEvent delivers the event at once, so the panel can be checked on the next line.
    QApplication::sendEvent(main->Panel1(), &enter);
    EXPECT_EQ(main->statusPanel(1)->text(), QString("Открыть сайт \"Тавелин\" в браузере по умолчанию"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(main->Panel1(), &leave);
    // Leaving the panel empties status panel 1.
    EXPECT_EQ(main->statusPanel(1)->text(), QString());
    // Emitting `hovered` on N45 shows its status tip even though the item is disabled; it is the
    // same text as N45's hint in kMenu.
    emit main->FindMnuItem(main->MainMenu1(), "N45")->hovered();
    EXPECT_EQ(main->statusPanel(1)->text(),
        QString(
            "Выставление участникам баллов, набранных ими в ходе муниципального этапа олимпиад и построение рейтинга"));
}

}   // namespace
