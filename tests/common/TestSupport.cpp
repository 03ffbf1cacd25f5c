/*
 * Helpers the suites call directly: GoogleTest printing of QString, today's date as the locale
 * writes it, running code from inside the event loop, choosing menu items as a user can, loopback
 * ports for servers, polling with timeouts, and writing the program's INI settings. Event-driven
 * helpers keep the Qt loop turning while they wait, so queued work of the windows runs between
 * checks.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QThread>
#include <QEventLoop>
#include <QLocale>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include <gtest/gtest.h>

#include "data/Settings.h"

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

QString today()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

void runAsMenuAction(const std::function<void()>& fn)
{
    QEventLoop loop;
    // The Quit guard ends the loop from its destructor, so the loop stops whether fn returns or
    // throws into the event loop.
    QTimer::singleShot(0, qApp, [&] {
        struct Quit {
            QEventLoop& loop;
            ~Quit() { loop.quit(); }
        } quit {loop};
        fn();
    });
    loop.exec();
    QCoreApplication::processEvents();
}

bool chooseFromMenu(QMenuBar* bar, const QString& item)
{
    // The path from the bar down to the item, depth-first as the user reads the menus.
    std::function<bool(const QList<QAction*>&, QList<QAction*>&)> find = [&](const QList<QAction*>& actions,
                                                                             QList<QAction*>& path) {
        for (QAction* a : actions) {
            path << a;
            if (a->objectName() == item || (a->menu() && find(a->menu()->actions(), path)))
                return true;
            path.removeLast();
        }
        return false;
    };
    QList<QAction*> path;
    if (!find(bar->actions(), path)) {
        ADD_FAILURE() << "no menu item " << item.toStdString();
        return false;
    }
    // Every action on the path is checked, the item included, so a disabled or hidden parent menu
    // fails the test.
    for (QAction* a : path)
        if (!a->isEnabled() || !a->isVisible()) {
            ADD_FAILURE() << "menu item " << a->objectName().toStdString() << " cannot be chosen on the way to "
                          << item.toStdString();
            return false;
        }
    path.last()->trigger();
    QCoreApplication::processEvents();
    return true;
}

namespace {

// A socket bound to a loopback port the system picks; -1 on failure.
int boundSocket(int* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 from the zeroed address lets the system pick a port; getsockname reads back which one
    // it chose.
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("no loopback port to be had");
    *port = ntohs(a.sin_port);
    return fd;
}

}   // namespace

int freeLoopbackPort()
{
    int port = 0;
    ::close(boundSocket(&port));
    return port;
}

int closedPort()
{
    static int port = 0;
    // Bound once, on first call, and never closed or put to listen, so a connect to it is refused
    // for the rest of the run.
    static const int fd = boundSocket(&port);   // kept open, never listening
    (void)fd;
    return port;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // done() is checked before any waiting, so a condition that already holds returns true at
    // once.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // Up to 10 ms of events, then a 1 ms sleep, so the loop neither spins nor stalls.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void writeSettingsFile(const Settings& s, const QString& path)
{
    QSettings ini(path, QSettings::IniFormat);
    for (int i = 0; i < 2; ++i) {
        const NetProfileSettings& p = s.profile[i];
        ini.beginGroup(QStringLiteral("profile%1").arg(i));
        ini.setValue("User_Name", p.userName);
        ini.setValue("Password", p.password);
        ini.setValue("Server", p.server);
        ini.setValue("Database", p.database);
        ini.setValue("Port", p.port);
        ini.setValue("HttpHost", p.httpHost);
        ini.setValue("HttpPort", p.httpPort);
        ini.setValue("FtpHost", p.ftpHost);
        ini.setValue("FtpPort", p.ftpPort);
        ini.setValue("FtpUser", p.ftpUser);
        ini.setValue("FtpPassword", p.ftpPassword);
        ini.setValue("CaFile", p.caFile);
        // Written only when true, and Site only when non-empty, so a missing key stands for the
        // default.
        if (p.unsafeNoTls)
            ini.setValue("UnsafeNoTls", true);
        ini.endGroup();
    }
    ini.beginGroup("program");
    ini.setValue("OutputBase", s.outputBase);
    if (!s.siteUrl.isEmpty())
        ini.setValue("Site", s.siteUrl);
    ini.endGroup();
    // Flushes to disk before returning, so a program started right after reads the complete file.
    ini.sync();
}
