#pragma once
// Every window opens where the user can see all of it: an MDI child inside
// the viewport of its MDI area, a top-level window inside the available area
// of its screen (the screen of the window it belongs to).  A window larger
// than that area is shrunk to it; its layout then compresses rather than
// keeping the window partly off the desktop.
#include <QRect>

class QObject;
class QWidget;

namespace WindowPlacement {

// window moved, and shrunk where it is larger, so that it lies wholly inside
// area; a window already inside is returned unchanged.
QRect fitted(const QRect& window, const QRect& area);

// The area w must lie in: the viewport of its MDI area (in the viewport's
// coordinates) for a sub-window, the available geometry of its screen (of its
// parent's window when it has one) for a top-level window; an empty rectangle
// for anything else, or for an area not laid out yet.
QRect areaOf(const QWidget* w);

// Fits w into areaOf(w).  Maximized, minimized and full-screen windows are
// left alone.
void fit(QWidget* w);

// Fits every window and MDI sub-window of the application as it is shown.
void install(QObject* application);

}   // namespace WindowPlacement
