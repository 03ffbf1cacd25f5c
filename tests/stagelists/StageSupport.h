/*
 * Builds the SQL text and read helpers the stage-list tests share: baseSql() gives areas, periods,
 * schools, the two olympiads and one area coordinator per area, and tests append pupil() and
 * entry() statements to it before creating the database. Names go through b64 both for
 * coordinators and pupils, so tests pass plain text. names(), column() and rowOfName() read a
 * PairGrid top to bottom, and entries() counts a pupil's applications in the active period.
 */
#pragma once
// Two areas for the stage-list tests: area 1 (the coordinator's, schools 1
// and 2) and area 2 (school 3); three school years, the last one active;
// the olympiads "Математика" (1) and "Физика" (2).  Tests add pupils and
// their stage entries with pupil() and entry().
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QSqlQuery>
#include <QString>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "DialogRecorder.h"
#include "SignedInArea.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "WorkbookOracle.h"
#include "data/AUnitDataMC.h"
#include "forms/PairList.h"
#include "ui/DbLookupCombo.h"

namespace stage {

constexpr int kMath = 1;
constexpr int kPhysics = 2;
// The period that baseSql marks active; entry() and entries() default to it.
constexpr int kNow = 3;   // the active period

inline QString baseSql()
{
    return QStringLiteral(
        "INSERT INTO tkz_areas (id, name) VALUES (1, 'Тестовский район'), (2, 'Соседний район');\n"
        "INSERT INTO tkz_periods (id, name, active) VALUES (1, '2022-2023', 0), (2, '2023-2024', 0), "
        "(3, '2024-2025', 1);\n"
        "INSERT INTO tkz_schools (id, area_id, name, fullname) VALUES (1, 1, 'СОШ 1', 'СОШ 1'), "
        "(2, 1, 'Лицей', 'Лицей'), (3, 2, 'Гимназия', 'Гимназия');\n"
        "INSERT INTO tkz_educationallist (id, nameEdu, ElementarySchool, isActive, PrefixEncrypt, passingScore) VALUES "
        "(1, 'Математика', 0, 1, 'MAT', 0), (2, 'Физика', 0, 1, 'PHY', 0);\n"
        "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, areaID, schoolID, isActive) VALUES "
        "(1, 3, '%1', '%2', '%3', 1, NULL, 1), (2, 3, '%1', '%2', '%3', 2, NULL, 1);\n")
        .arg(b64(QStringLiteral("Координатов")), b64(QStringLiteral("Коорд")), b64(QStringLiteral("Коордович")));
}

// A pupil (role 4) with the additional row that carries the gender (1 boy, 0 girl).
inline QString pupil(int id, const QString& surname, const QString& name, int area = 1, int school = 1, int gender = 1)
{
    // The pupil row and its tkz_users4add row share the id, and the patronymic is always
    // "Иванович".
    return QStringLiteral("INSERT INTO tkz_users (id, roleID, surname, name, patronymic, areaID, schoolID, isActive) "
                          "VALUES (%1, 4, '%2', '%3', '%4', %5, %6, 1);\n"
                          "INSERT INTO tkz_users4add (usersID, gender) VALUES (%1, %7);\n")
        .arg(id)
        .arg(b64(surname), b64(name), b64(QStringLiteral("Иванович")))
        .arg(area)
        .arg(school)
        .arg(gender);
}

// Fields in declaration order allow positional braces, e.g. {3011, 301, 2, 8, 8, 80, 6, 2} gives
// id 3011, user 301, level 2, class 8, part 8, result 80, status 6, period 2, leaving area 1,
// olympiad kMath and the default registration date.
struct Entry {
    int id;
    int user;
    int level;
    int classStudy;
    int classPart;
    double result = 0;
    int status = 3;
    int period = kNow;
    int area = 1;
    int edu = kMath;
    QString dateReg = QStringLiteral("2024-10-01 10:00:00");
};

inline QString entry(const Entry& e)
{
    // koordID 99, actionareaID 5, hotel 1 and maintainerID 7 are the same for every entry; the
    // result is printed in 'g' format with 15 significant digits, so 80 becomes 80 and 72.5 stays
    // 72.5.
    return QStringLiteral(
        "INSERT INTO tkz_application (id, userID, classStudy, classPart, educationlListID, levelolimpID, periodID, "
        "areaID, koordID, actionareaID, hotel, maintainerID, statusparticipantID, result, dateReg) VALUES "
        "(%1, %2, %3, %4, %5, %6, %7, %8, 99, 5, 1, 7, %9, %10, '%11');\n")
        .arg(e.id)
        .arg(e.user)
        .arg(e.classStudy)
        .arg(e.classPart)
        .arg(e.edu)
        .arg(e.level)
        .arg(e.period)
        .arg(e.area)
        .arg(e.status)
        .arg(e.result, 0, 'g', 15)
        .arg(e.dateReg);
}

// The full names shown by a grid, top to bottom.
inline QStringList names(const PairGrid* g)
{
    QStringList out;
    for (int r = 0; r < g->rows(); ++r)
        out << g->text(r, 0);
    return out;
}

inline QStringList column(const PairGrid* g, int c)
{
    QStringList out;
    for (int r = 0; r < g->rows(); ++r)
        out << g->text(r, c);
    return out;
}

// Requires a space after the surname, so "Иванов" does not match "Иванова …"; returns -1 when no
// row matches.
inline int rowOfName(const PairGrid* g, const QString& surname)
{
    for (int r = 0; r < g->rows(); ++r)
        if (g->text(r, 0).startsWith(surname + QLatin1Char(' ')))
            return r;
    return -1;
}

// Entries of a pupil at a level in the active period.
inline int entries(const TestDb& db, int user, int level, int edu = kMath)
{
    // Counts only the active period, whatever period an entry() was given.
    return db.count(QStringLiteral("tkz_application WHERE userID=%1 AND levelolimpID=%2 AND periodID=%3 "
                                   "AND educationlListID=%4")
                        .arg(user)
                        .arg(level)
                        .arg(kNow)
                        .arg(edu));
}

}   // namespace stage
