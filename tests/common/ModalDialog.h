#pragma once
// Answers the next modal dialog of a class, as the user does once it is on
// screen.  The program opens its dialogs with exec(), so the answer is armed
// before the action that opens one:
//
//     ModalDialog::next<TFormSchoolMO>([](TFormSchoolMO* d) { d->BitBtn1->click(); });
//     w->BitBtn3->click();
//
// Nothing waits for ctest's limit: a dialog of another class, or none at all
// within the time-out, fails the test that armed it and the modal window in
// the way is closed; a dialog the answer leaves open fails the test and is
// closed once the time-out has passed (a test that keeps it open on purpose
// closes it itself before then).  An answer armed but never met fails its
// test when the test ends.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ModalDialog {

constexpr int kTimeoutMs = 15000;

using Match = std::function<bool(QWidget*)>;

// The untyped core: match picks the dialog, answer acts on it.
void arm(const char* className, Match match, std::function<void(QWidget*)> answer, int timeoutMs);

template <class D>
void next(std::function<void(D*)> answer, int timeoutMs = kTimeoutMs)
{
    arm(
        D::staticMetaObject.className(), [](QWidget* w) { return qobject_cast<D*>(w) != nullptr; },
        [answer = std::move(answer)](QWidget* w) { answer(qobject_cast<D*>(w)); }, timeoutMs);
}

// How many answers are armed and not yet met.
int pending();

// For the test program's main: fails the ending test for each answer it
// armed but never met, and for a modal window it left open (closed then).
void endOfTest();

// For the test program's main: a modal window that no armed answer claims
// and that stays up for the time-out fails the test and is closed.
void watchUnexpected(int timeoutMs = kTimeoutMs);

}   // namespace ModalDialog
