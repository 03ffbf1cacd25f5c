#pragma once
// Owns a window under test together with the recorders that answer its boxes,
// file choosers and desktop requests.  The recorders are in place before the
// window is made (its constructor may already show a box) and stay until it
// is gone; the window is released however the test ends, a failed ASSERT
// included, and a window that deleted itself on close is not deleted twice.
//
//     WindowFixture<TFormListSchool> w;          // made, shown, owned
//     w->findChild<QPushButton*>("BitBtn4")->click();
//     EXPECT_EQ(w.dialogs().last().text, ...);
//
// A test fixture that opens its window in SetUp (or later, in the test)
// declares WindowFixture<W> w {openLater} and calls w.open().  A dialog the
// test runs with exec() is made but not shown: WindowFixture<D> d {notShown}.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

#include "DialogRecorder.h"
#include "ModalDialog.h"

// Tag: the fixture's window is made later, by open().
struct OpenLater { };
inline constexpr OpenLater openLater {};
// Tag: the window is made now but not shown.
struct NotShown { };
inline constexpr NotShown notShown {};

template <class Window>
class WindowFixture {
public:
    using Make = std::function<Window*()>;

    // make creates the window (after whatever it needs, such as the data module).
    explicit WindowFixture(const Make& make = defaultMake(), bool show = true) { open(make, show); }
    explicit WindowFixture(OpenLater) { }
    explicit WindowFixture(NotShown) { open(defaultMake(), false); }
    ~WindowFixture() { release(); }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    // Makes (and shows) the window; one made before is released first.
    void open(const Make& make = defaultMake(), bool show = true)
    {
        release();
        m_window = make();
        if (show && m_window) {
            m_window->show();
            QApplication::processEvents();
        }
    }
    // Deletes the window now, unless it is already gone.
    void release() { delete m_window.data(); }

    // The window; null once it deleted itself (closed with WA_DeleteOnClose).
    Window* get() const { return m_window.data(); }
    Window* operator->() const { return m_window.data(); }
    Window& operator*() const { return *m_window.data(); }
    DialogRecorder& dialogs() { return m_dialogs; }
    DesktopRecorder& desktop() { return m_desktop; }

private:
    static Make defaultMake()
    {
        return [] { return new Window; };
    }

    DialogRecorder m_dialogs;
    DesktopRecorder m_desktop;
    QPointer<Window> m_window;
};

// Makes the window as a menu item of the main window does: a child of the MDI
// area that deletes itself, frame and all, when closed.
template <class W>
std::function<W*()> mdiChild(QMdiArea& area)
{
    return [&area] {
        auto* w = new W;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = area.addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        return w;
    };
}

// A window of class W the program opened itself (from a menu item or another
// window) and that is still there, nullptr when none is.
template <class W>
W* openWindow()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* found = dynamic_cast<W*>(w))
            return found;
    return nullptr;
}

// Whether such a window is still there.
template <class W>
bool isOpen()
{
    return openWindow<W>() != nullptr;
}
