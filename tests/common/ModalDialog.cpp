#include "ModalDialog.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <list>
#include <string>

namespace ModalDialog {

namespace {

struct Armed {
    std::string className;
    Match match;
    std::function<void(QWidget*)> answer;
    int timeoutMs = kTimeoutMs;
    QElapsedTimer clock;   // since armed, then since answered
    QPointer<QWidget> dialog;   // the dialog met, while it is up
    std::string test;   // the test that armed it
};

std::list<Armed> g_waiting;   // armed, dialog not yet met
std::list<Armed> g_answered;   // met; watched until the dialog is gone
int g_watchMs = 0;   // time-out for a modal window nobody expects; 0: not watched
QPointer<QWidget> g_stranger;   // that window
QElapsedTimer g_strangerClock;

std::string currentTest()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("(no test)");
}

std::string describe(QWidget* w)
{
    return std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\"";
}

// As the user's Escape or the window's close box would.
void closeWindow(QWidget* w)
{
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

QWidget* modalUp()
{
    QWidget* w = QApplication::activeModalWidget();
    return w && w->isVisible() ? w : nullptr;
}

bool answeredAndUp(QWidget* w)
{
    for (const Armed& a : g_answered)
        if (a.dialog == w)
            return true;
    return false;
}

void poll()
{
    // Dialogs answered and left open past their time.
    for (auto it = g_answered.begin(); it != g_answered.end();) {
        if (!it->dialog || !it->dialog->isVisible()) {
            it = g_answered.erase(it);
            continue;
        }
        if (it->clock.elapsed() > it->timeoutMs) {
            ADD_FAILURE() << "the dialog " << describe(it->dialog) << " armed by " << it->test
                          << " was still open " << it->timeoutMs << " ms after its answer; closed now";
            QPointer<QWidget> d = it->dialog;
            it = g_answered.erase(it);
            if (d)
                closeWindow(d);
            continue;
        }
        ++it;
    }

    QWidget* up = modalUp();
    if (!g_waiting.empty()) {
        Armed& first = g_waiting.front();
        if (up && !answeredAndUp(up) && first.match(up)) {
            Armed met = std::move(first);
            g_waiting.pop_front();
            met.dialog = up;
            met.clock.restart();
            auto answer = met.answer;
            g_answered.push_back(std::move(met));
            // From a posted call, not from this timer: an answer that opens
            // the next dialog runs that dialog's loop, in which the timer
            // must fire again.
            QPointer<QWidget> target = up;
            QTimer::singleShot(0, up, [answer, target] {
                if (target)
                    answer(target);
            });
            return;
        }
        if (first.clock.elapsed() > first.timeoutMs) {
            if (up && !answeredAndUp(up))
                ADD_FAILURE() << "expected the dialog " << first.className << " (armed by " << first.test
                              << "), but " << describe(up) << " opened; closed it";
            else
                ADD_FAILURE() << "the dialog " << first.className << " (armed by " << first.test
                              << ") did not open within " << first.timeoutMs << " ms";
            g_waiting.pop_front();
            if (up && !answeredAndUp(up))
                closeWindow(up);
        }
        return;
    }

    // A modal window that nobody armed an answer for.
    if (!g_watchMs || !up || answeredAndUp(up)) {
        g_stranger = nullptr;
        return;
    }
    if (g_stranger != up) {
        g_stranger = up;
        g_strangerClock.restart();
        return;
    }
    if (g_strangerClock.elapsed() > g_watchMs) {
        ADD_FAILURE() << "unexpected modal window " << describe(up) << " stayed open " << g_watchMs
                      << " ms with nobody to answer it; closed it";
        g_stranger = nullptr;
        closeWindow(up);
    }
}

void ensurePolling()
{
    static QTimer* timer = nullptr;
    if (timer)
        return;
    timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, poll);
    timer->start();
}

}   // namespace

void arm(const char* className, Match match, std::function<void(QWidget*)> answer, int timeoutMs)
{
    Armed a;
    a.className = className;
    a.match = std::move(match);
    a.answer = std::move(answer);
    a.timeoutMs = timeoutMs;
    a.clock.start();
    a.test = currentTest();
    g_waiting.push_back(std::move(a));
    ensurePolling();
}

int pending()
{
    return int(g_waiting.size());
}

void endOfTest()
{
    for (const Armed& a : g_waiting)
        ADD_FAILURE() << "the dialog " << a.className << " was expected but never opened";
    g_waiting.clear();
    for (const Armed& a : g_answered)
        if (a.dialog && a.dialog->isVisible()) {
            ADD_FAILURE() << "the dialog " << describe(a.dialog) << " was left open at the end of the test; closed it";
            closeWindow(a.dialog);
        }
    g_answered.clear();
}

void watchUnexpected(int timeoutMs)
{
    g_watchMs = timeoutMs;
    ensurePolling();
}

}   // namespace ModalDialog
