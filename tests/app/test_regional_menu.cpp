// The regional-application items and the code table open their windows from
// the menu, one new window per choice, freed (and their references cleared)
// when closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "DialogRecorder.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "account/UpdateCheck.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "data/AUnitDataMC.h"
#include "municipal/UnitEncodeWorkTable.h"
#include "regional/UnitAppCreateEditReg.h"
#include "regional/UnitAppExport.h"
#include "regional/UnitMaintainer.h"

namespace {

TEST(RegionalMenu, ItemsOpenTheirWindows)
{
    // The program is up to date: no update offer when the window is first shown.
    TestDb db(QString("INSERT INTO tkz_areas (id, name) VALUES (1, 'Вельтинский район');\n"
                      "INSERT INTO tkz_updatearm (roleID, Version) VALUES (3, '%1')")
                  .arg(UpdateCheck::ownVersion()));
    WindowFixture<TFormMainMC> main([&] { return createMainWindow(db.writeConfig()); });
    DialogRecorder& rec = main.dialogs();
    db.signIn(1, 1);
    struct Item {
        const char* name;
        const char* objectName;
        QString caption;
        std::function<bool()> referenced;
    };
    const Item items[] = {
        {"N51", "FormMaintainer", "Формирование списка сопровождающих", isOpen<TFormMaintainer>},
        {"N54", "FormAppCreateEditReg", "Заявка на участие (проживание) в региональном этапе",
            isOpen<TFormAppCreateEditReg>},
        {"N52", "FormAppExport", "Экспорт заявок", isOpen<TFormAppExport>},
        {"N44", "FormEncodeWorkTable", "Формирование таблицы кодирования работ участников",
            isOpen<TFormEncodeWorkTable>},
    };
    for (const Item& it : items) {
        main->trigger(it.name);
        main->trigger(it.name);   // a new window at each choice
        const auto subs = main->mdiArea()->subWindowList();
        ASSERT_EQ(subs.size(), 2) << it.name;
        for (QMdiSubWindow* s : subs) {
            EXPECT_EQ(s->widget()->objectName(), QString(it.objectName)) << it.name;
            EXPECT_EQ(s->widget()->windowTitle(), it.caption) << it.name;
        }
        EXPECT_TRUE(it.referenced()) << it.name;
        main->trigger("N136");   // close all
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty()) << it.name;
        EXPECT_FALSE(it.referenced()) << it.name;
    }
    EXPECT_EQ(rec.count(), 0) << rec.texts().join(" | ").toStdString();
}

}   // namespace
