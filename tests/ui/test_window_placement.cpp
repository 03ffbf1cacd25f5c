// Windows open inside the visible desktop: a top-level window inside the
// available area of its screen, an MDI child inside its area's viewport;
// a window larger than that is shrunk to it, even below its layout's minimum.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A window whose layout asks for at least `least`.
QWidget* windowNeeding(const QSize& least, QWidget* parent = nullptr)
{
    auto* w = parent ? new QDialog(parent) : new QWidget;
    auto* content = new QFrame(w);
    content->setMinimumSize(least);
    (new QVBoxLayout(w))->addWidget(content);
    return w;
}

TEST(WindowPlacement, TopLevelWindowsOpenInsideTheScreen)
{
    const QRect area = screenArea();
    QWidget owner;
    owner.setGeometry(area.adjusted(50, 50, -50, -50));
    owner.show();
    struct Case {
        const char* what;
        QSize least;   // the layout's minimum
        QSize size;
        QPoint offset;   // from the area's top left corner
        bool dialog;
        bool shrunk;   // to the whole area, frame included; else kept at size
    };
    const QSize big = area.size() + QSize(300, 200);
    const QSize small(300, 200), least(100, 100);
    const Case cases[] = {
        {"larger than the screen", big, big, {100, 100}, false, true},
        {"partly past the right and bottom edges", least, small, {area.width() - 100, area.height() - 50}, false,
            false},
        {"dialog larger than the screen", big, big, {}, true, true},
        {"dialog that fits", least, small, {}, true, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> w(windowNeeding(c.least, c.dialog ? &owner : nullptr));
        w->resize(c.size);
        if (!c.dialog)
            w->move(area.topLeft() + c.offset);
        w->show();
        QApplication::processEvents();
        EXPECT_TRUE(area.contains(w->frameGeometry())) << c.what;
        EXPECT_EQ(c.shrunk ? w->frameGeometry().size() : w->size(), c.shrunk ? area.size() : c.size) << c.what;
        EXPECT_TRUE(w->minimumSize().width() <= area.width() && w->minimumSize().height() <= area.height()) << c.what;
    }
}

TEST(WindowPlacement, MdiChildOpensInsideTheViewport)
{
    QMdiArea mdi;
    mdi.resize(800, 500);
    mdi.show();
    QApplication::processEvents();
    const QRect viewport(QPoint(0, 0), mdi.viewport()->size());
    struct Case {
        const char* what;
        QRect asked;
        QSize shown;
    };
    const Case cases[] = {
        {"larger than the area", QRect(200, 100, 1200, 900), viewport.size()},
        {"past the right and bottom edges", QRect(700, 450, 300, 200), QSize(300, 200)},
    };
    for (const Case& c : cases) {
        auto* sub = mdi.addSubWindow(windowNeeding(c.asked.size()));
        sub->setGeometry(c.asked);
        sub->show();
        QApplication::processEvents();
        EXPECT_TRUE(viewport.contains(sub->geometry())) << c.what;
        EXPECT_EQ(sub->size(), c.shown) << c.what;
        delete sub;
    }
}

}   // namespace
