#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

QRect fitted(const QRect& window, const QRect& area)
{
    if (area.isEmpty())
        return window;
    QRect r(window.topLeft(), window.size().boundedTo(area.size()));
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

namespace {

bool isPlacedWindow(const QWidget* w)
{
    // Menus, tool tips, combo box lists and the like place themselves.
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

}   // namespace

QRect areaOf(const QWidget* w)
{
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(w)) {
        const QMdiArea* mdi = sub->mdiArea();
        return mdi ? QRect(QPoint(0, 0), mdi->viewport()->size()) : QRect();
    }
    if (!isPlacedWindow(w))
        return {};
    const QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : w;
    const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void fit(QWidget* w)
{
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QRect area = areaOf(w);
    if (area.isEmpty())
        return;
    // The frame (title bar, borders) must be inside too; a window not shown
    // yet has no frame known, and the desktop adds it outside the given size.
    const QRect frame = w->frameGeometry();
    const QSize border = frame.size() - w->size();
    const QRect want = fitted(frame, area);
    if (want == frame)
        return;
    const QSize inner = want.size() - border;
    // A minimum larger than the area would keep the window off the desktop:
    // the layout compresses instead.
    w->setMinimumSize(w->minimumSize().boundedTo(inner));
    w->resize(inner);
    w->move(want.topLeft());
}

namespace {

class Placer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
                fit(w);
        }
        return false;
    }
};

}   // namespace

void install(QObject* application)
{
    application->installEventFilter(new Placer(application));
}

}   // namespace WindowPlacement
