#pragma once
// The database of the works suites: one active period, two olympiads (one
// closed for uploads, one with a name that cannot be a folder name), pupils
// of the regional stage of area 1 with the name pairs the rules care about,
// and a pupil of another area.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>

#include "DialogRecorder.h"
#include "SignedInArea.h"
#include "WindowFixture.h"
#include "WorksServers.h"
#include "ui/DbGrid.h"

namespace workstest {

inline QString user(int id, int role, int area, const QString& s, const QString& n, const QString& p)
{
    return QStringLiteral("(%1,%2,'%3','%4','%5',%6)").arg(id).arg(role).arg(b64(s), b64(n), b64(p)).arg(area);
}

inline QString worksFixture()
{
    QStringList users {
        user(101, 4, 1, "Иванов", "Иван", "Иванович"),
        user(102, 4, 1, "Ким", "Анна", "Сергеевна"),
        user(103, 4, 1, "Кимов", "Олег", "Петрович"),
        user(104, 4, 1, "Петров", "Пётр", ""),
        user(105, 4, 1, "Сидорова", "Мария", "Ивановна"),
        user(106, 4, 1, "Смирнов", "Алексей", "Ильич"),
        user(107, 4, 1, "Смирнов", "Алексей", "Ильич"),
        user(201, 3, 1, "Координатор", "Центр", "Тестович"),
        user(301, 4, 2, "Орлов", "Олег", "Олегович"),
    };
    QStringList apps;
    for (int id : {101, 102, 103, 104, 105, 106, 107})
        apps << QStringLiteral("(%1,5,3,2,1)").arg(id);
    apps << QStringLiteral("(301,5,3,2,2)");
    return QStringLiteral(
               "INSERT INTO `tkz_periods` (`id`,`name`,`active`) VALUES (1,'2023-2024',0),(2,'2024-2025',1);\n"
               "INSERT INTO `tkz_areas` (`id`,`name`) VALUES (1,'Центральный'),(2,'Заречный'),(10,'Прочие');\n"
               "INSERT INTO `tkz_educationallist` (`id`,`nameEdu`,`PrefixEncrypt`,`permission`) VALUES "
               "(5,'Математика: 9/11 кл.','MAT',1),(6,'Физика','PHY',0);\n"
               "INSERT INTO `tkz_users` (`id`,`roleID`,`surname`,`name`,`patronymic`,`areaID`) VALUES ")
        + users.join(',')
        + QStringLiteral(
            ";\nINSERT INTO `tkz_application` (`userID`,`educationlListID`,`levelolimpID`,`periodID`,`areaID`) VALUES ")
        + apps.join(',');
}

// The database with the fixture, the data module on it and the coordinator
// of area 1 signed in.
inline std::unique_ptr<SignedInArea> worksDb(const QString& extraSql = QString())
{
    return std::make_unique<SignedInArea>(
        worksFixture() + (extraSql.isEmpty() ? QString() : ";\n" + extraSql), Coordinator {201, 1});
}

// Where the works of the fixture's olympiad 5 are downloaded to, and the
// files there (sorted).
inline QString downloadFolder(const TestDb& db)
{
    return db.outputDir() + "/Математика_ 9_11 кл";
}
inline QStringList filesIn(const QString& folder)
{
    QStringList l = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    l.sort();
    return l;
}

// Runs the event loop until the condition holds (or a generous limit passes,
// so a broken window fails its assertions instead of hanging the suite).
template <class Cond>
bool waitUntil(Cond cond, int limitMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return cond();
}

// Clicks the button once the window is inside a running transfer (its cancel
// button shows), from the event loop the transfer keeps turning.
inline void clickWhenTransferRuns(QWidget* window, const char* buttonName, std::function<void()> check = {})
{
    auto* timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, window, [window, buttonName, check, timer] {
        auto* cancel = window->findChild<QPushButton*>("BitBtnCancel");
        if (!cancel || !cancel->isVisible())
            return;
        timer->stop();
        if (check)
            check();
        if (QByteArray(buttonName) == "close")
            window->close();
        else
            window->findChild<QPushButton*>(buttonName)->click();
    });
    timer->start(20);
}

}   // namespace workstest
