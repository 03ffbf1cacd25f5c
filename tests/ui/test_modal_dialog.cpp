// What the tests take from the user's place must fail a test that meets the
// unexpected: a message box nobody records or nobody looked at, a modal
// dialog its answer leaves open or of another class than armed (closed after
// the time-out, so the run never waits).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>

#include "DialogRecorder.h"
#include "ModalDialog.h"

namespace {

TEST(ModalDialogAnswer, AnsweredDialogCloses)
{
    QDialog d;
    bool answered = false;
    ModalDialog::next<QDialog>([&](QDialog* shown) {
        answered = shown == &d;
        shown->accept();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_TRUE(answered);
}

TEST(ModalDialogAnswer, ADialogLeftOpenIsClosedAndFails)
{
    QDialog d;
    EXPECT_NONFATAL_FAILURE(
        {
            ModalDialog::next<QDialog>([](QDialog*) { }, 200);
            EXPECT_EQ(d.exec(), QDialog::Rejected);
        },
        "still open");
}

TEST(ModalDialogAnswer, ADialogOfAnotherClassIsClosedAndFails)
{
    QDialog d;
    EXPECT_NONFATAL_FAILURE(
        {
            ModalDialog::next<QMessageBox>([](QMessageBox* o) { o->accept(); }, 200);
            EXPECT_EQ(d.exec(), QDialog::Rejected);
        },
        "expected the dialog QMessageBox");
}

TEST(UnexpectedBox, FailsTheTestThatMetIt)
{
    EXPECT_NONFATAL_FAILURE(Dialogs::information(QStringLiteral("nobody records this")), "unexpected message box");
    EXPECT_NONFATAL_FAILURE(
        {
            DialogRecorder rec;
            Dialogs::warning(QStringLiteral("recorded, never looked at"));
        },
        "did not look at");
    DialogRecorder rec;
    Dialogs::warning(QStringLiteral("looked at"));
    EXPECT_EQ(rec.texts(), QStringList {"looked at"});
}

}   // namespace
