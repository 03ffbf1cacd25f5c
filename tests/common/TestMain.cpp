// main() of every test executable: an offscreen application with the general
// error handler, the Russian locale pinned, and GoogleTest.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>

#include "ModalDialog.h"
#include "data/SupportLog.h"
#include "ui/Dialogs.h"
#include "ui/GuardedApplication.h"

namespace {

// What every test gets around it: the modal dialogs it armed answers for
// are settled when it ends, and it never starts in the last minutes of a
// day, so that the date it reads before and after the program's action is
// one day (file names and titles carry the date the program read).
class AroundEachTest : public ::testing::EmptyTestEventListener {
public:
    static constexpr int kDayEndMarginSec = 120;

    void OnTestStart(const ::testing::TestInfo&) override
    {
        const QDateTime now = QDateTime::currentDateTime();
        const qint64 toMidnight = now.secsTo(QDateTime(now.date().addDays(1), QTime(0, 0)));
        if (toMidnight < kDayEndMarginSec)
            QThread::msleep(static_cast<unsigned long>((toMidnight + 1) * 1000));
    }
    void OnTestEnd(const ::testing::TestInfo&) override { ModalDialog::endOfTest(); }
};

}   // namespace

int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    GuardedApplication app(argc, argv);
    // The program's log goes to a folder of this run, not the user's own.
    QTemporaryDir logDir;
    SupportLog::setFolder(logDir.path());
    // A box no recorder of the test captures is one the test did not
    // expect: it fails the test, and is answered with the cautious button so
    // that nothing waits for a user who is not there.
    Dialogs::setRecorder([](const Dialogs::Record& r) {
        ADD_FAILURE() << "unexpected message box [" << r.title.toStdString() << "]: " << r.text.toStdString();
        if (r.buttons & QMessageBox::No)
            return QMessageBox::No;
        if (r.buttons & QMessageBox::Cancel)
            return QMessageBox::Cancel;
        return QMessageBox::Ok;
    });
    ::testing::InitGoogleTest(&argc, argv);
    // Appended after the printer: its OnTestEnd runs first, so what it
    // reports still belongs to the ending test.
    ::testing::UnitTest::GetInstance()->listeners().Append(new AroundEachTest);
    ModalDialog::watchUnexpected();
    return RUN_ALL_TESTS();
}
