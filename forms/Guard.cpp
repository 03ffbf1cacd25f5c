/*
 * Runs handlers guarded: run catches every exception, lets the nearest Restorable window restore
 * itself and then shows the error. press and pressOnDoubleClick send clicks through run, and Busy
 * holds a disabled control and the wait cursor for one scope.
 */
#include "forms/Guard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <exception>

#include "ui/Dialogs.h"

namespace Guard {

static void restore(QWidget* owner)
{
    // The search stops at the first Restorable found from owner upwards; with none, nothing is
    // restored.
    for (QWidget* w = owner; w; w = w->parentWidget())
        if (auto* r = dynamic_cast<Restorable*>(w)) {
            r->restoreAfterError();
            return;
        }
}

bool run(QWidget* owner, const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        restore(owner);
        Dialogs::showException(e, owner);
    } catch (...) {
        restore(owner);
        Dialogs::showErrorText(QStringLiteral("Неизвестная ошибка"), owner);
    }
    return false;
}

void press(QAbstractButton* button)
{
    // A null or disabled button is ignored, as a user could not press it.
    if (button && button->isEnabled())
        run(button, [button] { button->click(); });
}

void pressOnDoubleClick(QAbstractItemView* view, QAbstractButton* button)
{
    QPointer<QAbstractButton> b(button);
    QObject::connect(view, &QAbstractItemView::doubleClicked, button, [b](const QModelIndex& i) {
        // A double click that hits no row is ignored.
        if (i.isValid())
            press(b);
    });
}

Busy::Busy(QWidget* control) : m_control(control)
{
    if (m_control) {
        m_wasEnabled = m_control->isEnabled();
        m_control->setEnabled(false);
    }
    // Override cursors stack; the destructor pops exactly this one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Busy::~Busy()
{
    QApplication::restoreOverrideCursor();
    if (m_control)
        m_control->setEnabled(m_wasEnabled);
}

}   // namespace Guard
