#pragma once
// Owns a window under test together with the recorders that answer its boxes,
// file choosers and desktop requests.  The recorders are in place before the
// window is made (its constructor may already show a box) and stay until it
// is gone; the window is released however the test ends, a failed ASSERT
// included, and a window that deleted itself on close is not deleted twice.
#include <QApplication>
#include <QPointer>
#include <functional>

#include "DialogRecorder.h"

template <class Window>
class WindowFixture {
public:
    // make creates the window (after whatever it needs, such as the data module).
    explicit WindowFixture(
        const std::function<Window*()>& make = [] { return new Window; }, bool show = true)
    {
        m_window = make();
        if (show) {
            m_window->show();
            QApplication::processEvents();
        }
    }
    ~WindowFixture() { delete m_window.data(); }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    Window* get() const { return m_window.data(); }
    Window* operator->() const { return m_window.data(); }
    DialogRecorder& dialogs() { return m_dialogs; }
    DesktopRecorder& desktop() { return m_desktop; }

private:
    DialogRecorder m_dialogs;
    DesktopRecorder m_desktop;
    QPointer<Window> m_window;
};
