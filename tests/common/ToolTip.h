#pragma once
// The tooltip a user gets by resting the mouse on a widget.
#include <QPoint>
#include <QString>

class QWidget;

// The tooltip shown when the mouse rests at pos of widget (a view's or a
// header's viewport), empty when none shows.  A tooltip still on screen from
// before is closed first, so the answer is this position's alone.
QString toolTipAt(QWidget* widget, const QPoint& pos);
