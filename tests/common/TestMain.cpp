// main() of every test executable: an offscreen application with the general
// error handler, the Russian locale pinned, and GoogleTest.
#include <gtest/gtest.h>

#include <QLocale>

#include "ui/Dialogs.h"
#include "ui/GuardedApplication.h"

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    GuardedApplication app(argc, argv);
    // A box nobody expected must never wait for a user that is not there:
    // it is printed and answered with the cautious button.
    Dialogs::setRecorder([](const Dialogs::Record& r) {
        std::fprintf(stderr, "unexpected message box [%s]: %s\n", qPrintable(r.title), qPrintable(r.text));
        if (r.buttons & QMessageBox::No)
            return QMessageBox::No;
        if (r.buttons & QMessageBox::Cancel)
            return QMessageBox::Cancel;
        return QMessageBox::Ok;
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
