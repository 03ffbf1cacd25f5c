// The pupil-count windows, opened from the menu one after another, lie
// wholly inside the main window's MDI area, however large their charts ask
// to be; a plain window beside the main one lies inside the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include "TestDb.h"
#include "WindowFixture.h"
#include "account/UpdateCheck.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"

namespace {

TEST(WindowPlacement, PupilCountWindowsOpenInsideTheMdiArea)
{
    // The program is up to date: no update offer when the window is first shown.
    TestDb db(QString("INSERT INTO tkz_areas (id, name) VALUES (1, 'Вельтинский район');\n"
                      "INSERT INTO tkz_updatearm (roleID, Version) VALUES (3, '%1')")
                  .arg(UpdateCheck::ownVersion()));
    WindowFixture<TFormMainMC> main([&] { return createMainWindow(db.writeConfig()); });
    main->showMaximized();
    QApplication::processEvents();
    db.signIn(1, 1);

    // Twice each: the area places a second window beside the first.
    for (const char* item : {"N42", "N11", "N113", "N42", "N11", "N113"})
        main->trigger(item);
    QApplication::processEvents();
    const QRect viewport(QPoint(0, 0), main->mdiArea()->viewport()->size());
    const auto subs = main->mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 6);
    for (QMdiSubWindow* s : subs)
        EXPECT_TRUE(viewport.contains(s->geometry()))
            << s->widget()->objectName().toStdString() << " at " << s->x() << "," << s->y() << " " << s->width() << "x"
            << s->height() << " in " << viewport.width() << "x" << viewport.height();

    // The success dynamics open as a window of their own.
    main->trigger("N41");
    QApplication::processEvents();
    QWidget* plain = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FormPrizeWinner01") && w->isVisible())
            plain = w;
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(main->screen()->availableGeometry().contains(plain->frameGeometry()));
    delete plain;
    QApplication::processEvents();
    main->trigger("N136");   // close all
}

}   // namespace
