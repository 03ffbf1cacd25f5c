#include "ToolTip.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

QString toolTipAt(QWidget* widget, const QPoint& pos)
{
    // A hidden tooltip lingers a moment before it goes: close it now.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel"))
            w->hide();
    QHelpEvent e(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QCoreApplication::sendEvent(widget, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
