#pragma once
// A small municipality for the rating window's tests: area 1 with one school,
// the active period 2 (period 1 is last year), the olympiads "Математика"
// (editable, regulated group of classes 9-11) and "Физика" (closed for
// editing, no group), and the pupils each test adds with pupil().
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "GridDriver.h"
#include "SignedInArea.h"
#include "WindowFixture.h"
#include "data/Dataset.h"
#include "municipal/StatusMenu.h"
#include "municipal/ThresholdPanel.h"
#include "municipal/UnitCreateRatingFinal.h"
#include "ui/ClassChecks.h"
#include "ui/DbGrid.h"
#include "ui/RadioGroup.h"

namespace rating {

constexpr int kMath = 1;
constexpr int kPhysics = 2;

inline QString baseFixture()
{
    return QStringLiteral(
        "INSERT INTO tkz_areas (id, name) VALUES (1, 'Тестовский район'), (2, 'Соседний район');\n"
        "INSERT INTO tkz_periods (id, name, active) VALUES (1, '2023-2024', 0), (2, '2024-2025', 1);\n"
        "INSERT INTO tkz_schools (id, area_id, name, fullname) VALUES "
        "(1, 1, 'СОШ 1', 'МБОУ \"Средняя школа №1\"'), (2, 1, 'Лицей', 'МАОУ \"Лицей №2\"');\n"
        "INSERT INTO tkz_educationallist (id, nameEdu, ElementarySchool, isActive, PrefixEncrypt) VALUES "
        "(1, 'Математика', 0, 1, 'MAT'), (2, 'Физика', 0, 1, 'PHY'), (3, 'Чтение', 1, 1, 'READ');\n"
        "INSERT INTO tkz_permission (educationlListID, levelMunicipal) VALUES (1, 1), (2, 0);\n"
        "INSERT INTO tkz_summingup (EduID, isActive, class9, class10, class11, gender, ovz) VALUES "
        "(1, 1, 1, 1, 1, -1, -1);\n"
        "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, areaID, schoolID, isActive) VALUES "
        "(1, 3, '%1', '%2', '%3', 1, NULL, 1)")
        .arg(b64("Координатов"), b64("Коорд"), b64("Коордович"));
}

// One pupil (tkz_users, role 4) with a municipal-stage entry of this period.
struct Pupil {
    int id;
    QString surname, name, patronymic;
    int classStudy;
    double result;
    int status;
    int edu = kMath;
    int gender = -2;   // -2: no tkz_users4add row
    int ovz = 0;
    int role = 4;
    int active = 1;
    int school = 1;
};

inline QString pupilSql(const Pupil& p)
{
    QString sql =
        QStringLiteral("INSERT INTO tkz_users (id, roleID, surname, name, patronymic, areaID, schoolID, isActive) "
                       "VALUES (%1, %2, '%3', '%4', '%5', 1, %6, %7);\n")
            .arg(p.id)
            .arg(p.role)
            .arg(b64(p.surname), b64(p.name), b64(p.patronymic))
            .arg(p.school)
            .arg(p.active);
    sql += QStringLiteral(
        "INSERT INTO tkz_application (id, userID, classStudy, classPart, educationlListID, levelolimpID, periodID, "
        "areaID, statusparticipantID, result) VALUES (%1, %1, %2, %2, %3, 2, 2, 1, %4, %5);\n")
               .arg(p.id)
               .arg(p.classStudy)
               .arg(p.edu)
               .arg(p.status)
               .arg(p.result, 0, 'g', 15);
    if (p.gender != -2)
        sql += QStringLiteral("INSERT INTO tkz_users4add (usersID, gender, ovz) VALUES (%1, %2, %3);\n")
                   .arg(p.id)
                   .arg(p.gender)
                   .arg(p.ovz);
    return sql;
}

inline QString fixture(const QList<Pupil>& pupils, const QString& extra = QString())
{
    QString sql = baseFixture() + QStringLiteral(";\n");
    for (const Pupil& p : pupils)
        sql += pupilSql(p);
    return sql + extra;
}

// The window as the coordinator of area 1 opens it (the test's SignedInArea
// made first), owned with its recorders.
class RatingUnderTest : public WindowFixture<TFormCreateRatingFinal> {
public:
    GridDriver grid() const { return GridDriver(get()->DBGrid1); }
};

// Names of the listed rows, in the list's order.
inline QStringList listed(const TFormCreateRatingFinal* w)
{
    QStringList out;
    for (int r = 0; r < w->rating()->recordCount(); ++r)
        out << w->rating()->value(r, QStringLiteral("fioCalc")).toString();
    return out;
}

inline int statusOf(const TestDb& db, int appId)
{
    return db.scalar(QStringLiteral("SELECT statusparticipantID FROM tkz_application WHERE id=%1").arg(appId)).toInt();
}

inline double resultOf(const TestDb& db, int appId)
{
    return db.scalar(QStringLiteral("SELECT result FROM tkz_application WHERE id=%1").arg(appId)).toDouble();
}

inline int rowOf(const TFormCreateRatingFinal* w, int appId)
{
    return GridDriver(w->DBGrid1).rowOf(appId);
}

inline void setClasses(TFormCreateRatingFinal* w, std::initializer_list<int> ticked)
{
    // Ticks first, so the list never passes through "no class at all".
    auto want = [&](int k) { return std::find(ticked.begin(), ticked.end(), k) != ticked.end(); };
    for (int k = 1; k <= 11; ++k)
        if (want(k) && !w->GroupBoxClass->box(k)->isChecked())
            w->GroupBoxClass->box(k)->click();
    for (int k = 1; k <= 11; ++k)
        if (!want(k) && w->GroupBoxClass->box(k)->isChecked())
            w->GroupBoxClass->box(k)->click();
}

}   // namespace rating
