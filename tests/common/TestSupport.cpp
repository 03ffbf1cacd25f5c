#include "TestSupport.h"

#include <QCoreApplication>
#include <QDate>
#include <QEventLoop>
#include <QLocale>
#include <QSettings>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

int freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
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
        if (p.unsafeNoTls)
            ini.setValue("UnsafeNoTls", true);
        ini.endGroup();
    }
    ini.beginGroup("program");
    ini.setValue("OutputBase", s.outputBase);
    ini.endGroup();
    ini.sync();
}
