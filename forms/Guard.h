#pragma once
// Handlers never let an exception unwind through Qt's signal frames.  Every
// handler a control or a menu item calls runs inside Guard::run: an error is
// shown in the general error box and the window puts itself back (grid
// enabled, busy state and progress cleared), and the program goes on.
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QAbstractItemView;

namespace Guard {

// A window that can restore its controls after a handler failed.
class Restorable {
public:
    virtual ~Restorable() = default;
    virtual void restoreAfterError() = 0;
};

// Runs fn.  When it throws, the error box is shown over owner and the nearest
// Restorable among owner and its parents restores itself.  False when fn threw.
bool run(QWidget* owner, const std::function<void()>& fn);

// A slot for a signal without arguments that runs fn guarded.
inline std::function<void()> slot(QWidget* owner, std::function<void()> fn)
{
    QPointer<QWidget> o(owner);
    return [o, fn = std::move(fn)] { run(o, fn); };
}

// Presses button as the user would: not while it is disabled, and guarded
// (its handler may throw).
void press(QAbstractButton* button);
// A double click on a row of view presses button.
void pressOnDoubleClick(QAbstractItemView* view, QAbstractButton* button);

// Disables a control and shows the busy cursor for as long as it lives; the
// destructor gives both back however the work ended.
class Busy {
public:
    explicit Busy(QWidget* control = nullptr);
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    QPointer<QWidget> m_control;
    bool m_wasEnabled = true;
};

}   // namespace Guard
