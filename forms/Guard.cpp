#include "forms/Guard.h"

#include <QApplication>
#include <exception>

#include "ui/Dialogs.h"

namespace Guard {

static void restore(QWidget* owner)
{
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

Busy::Busy(QWidget* control) : m_control(control)
{
    if (m_control) {
        m_wasEnabled = m_control->isEnabled();
        m_control->setEnabled(false);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Busy::~Busy()
{
    QApplication::restoreOverrideCursor();
    if (m_control)
        m_control->setEnabled(m_wasEnabled);
}

}   // namespace Guard
