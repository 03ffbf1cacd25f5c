#pragma once
// The small area every list of these suites reads: pupils with and without
// choices, a blocked pupil, pupils without additional data or school, school
// coordinators (one blocked, one without school), the four schools of area 1
// and their pupil counts.
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "SignedInArea.h"
#include "WorkbookOracle.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"

// Area 1, school year 2025-2026 (id 2) active, 2024-2025 (id 1) before it.
//  Pupils:
//   100 Алексеев  school 1, class 5, registered 01.09.2025, chose Математика and Физика this year;
//                 school stage of Математика: 12,5, winner; also a municipal-stage entry and
//                 an entry for "Математика II", which the olympiad combo does not offer
//   101 Борисова  school 2, class 7, ОВЗ, registered 31.08.2025, chose only last year
//   102 Васильев  school 1, class 9, blocked, registered 10.10.2025, chose Математика,
//                 school stage 30
//   103 Григорьев school 2, no additional data
//   105 Егоров    no school, class 6, chose Физика and has a school-stage entry
//   106 Жукова    school 4, class unknown, registered 15.09.2025, no choice
//   107 Зуева     school 4, no additional data, chose Математика
//   104 Дмитриева area 2
//  Schools of area 1: 1 Гимназия №1 (coordinator 200), 2 Лицей №2 (no address, phone or
//  e-mail; coordinator 203; reported counts all 0), 3 Школа №3 (inactive, counts),
//  4 Школа №4 (rural; its coordinator 201 is blocked; no counts); coordinator 202 has no school.
inline QString listsFixture()
{
    QString users;
    struct U {
        int id, role, area;
        const char* school;
        const char* surname;
        const char* name;
        const char* patr;
        const char* created;
        int active;
    };
    const U us[] = {
        {100, 4, 1, "1", "Алексеев", "Антон", "Андреевич", "2025-09-01", 1},
        {101, 4, 1, "2", "Борисова", "Бэлла", "Борисовна", "2025-08-31", 1},
        {102, 4, 1, "1", "Васильев", "Виктор", "Викторович", "2025-10-10", 0},
        {103, 4, 1, "2", "Григорьев", "Глеб", "Глебович", "2025-10-01", 1},
        {104, 4, 2, "5", "Дмитриева", "Дарья", "Денисовна", "2025-10-01", 1},
        {105, 4, 1, "NULL", "Егоров", "Егор", "Егорович", "2025-10-02", 1},
        {106, 4, 1, "4", "Жукова", "Жанна", "Жоржевна", "2025-09-15", 1},
        {107, 4, 1, "4", "Зуева", "Зоя", "Захаровна", "2025-09-20", 1},
        {200, 7, 1, "1", "Иванов", "Иван", "Иванович", "2024-01-01", 1},
        {201, 7, 1, "4", "Ильина", "Инна", "Игоревна", "2024-01-01", 0},
        {202, 7, 1, "NULL", "Каров", "Карп", "Карпович", "2024-01-01", 1},
        {203, 7, 1, "2", "Лебедев", "Лев", "Львович", "2024-01-01", 1},
    };
    for (const U& u : us)
        users +=
            QStringLiteral("%1(%2, %3, '%4', '%5', '%6', '', 'x', 'h', %7, %8, '%9', NULL, %10)")
                .arg(users.isEmpty() ? "" : ",")
                .arg(u.id)
                .arg(u.role)
                .arg(b64(QString::fromUtf8(u.surname)), b64(QString::fromUtf8(u.name)), b64(QString::fromUtf8(u.patr)))
                .arg(u.area)
                .arg(QString::fromLatin1(u.school), QString::fromLatin1(u.created))
                .arg(u.active);
    return QStringLiteral(
        "INSERT INTO tkz_areas (id, name) VALUES (1, 'Вельтинский район'), (2, 'Озёрный район'), (3, 'Пустой район');\n"
        "INSERT INTO tkz_periods (id, name, active) VALUES (1, '2024-2025', 0), (2, '2025-2026', 1);\n"
        "INSERT INTO tkz_schools (id, area_id, name, fullname, adress, phone, email, schoolstatusID, isActive) VALUES"
        " (1, 1, 'Гимназия №1', 'МБОУ Гимназия №1', 'ул. Ленина, 1', '+7 900 000-00-01', 'g1@x.ru', 1, 1),"
        " (2, 1, 'Лицей №2', 'МБОУ Лицей №2', NULL, NULL, '', 1, 1),"
        " (3, 1, 'Школа №3', 'МБОУ СОШ №3', 'ул. Мира, 3', '3-33-33', 's3@x.ru', 1, 0),"
        " (4, 1, 'Школа №4', 'МКОУ СОШ №4', 'с. Луговое', '4-44-44', 's4@x.ru', 2, 1),"
        " (5, 2, 'Чужая школа', 'Чужая школа', 'где-то', '5', 's5@x.ru', 1, 1);\n"
        "INSERT INTO tkz_educationallist (id, nameEdu, ElementarySchool, isActive) VALUES"
        " (1, 'Математика', 0, 1), (2, 'Физика', 0, 1), (3, 'Математика II', 0, 1),"
        " (4, 'Русский язык (2 тур)', 0, 1), (5, 'Окружающий мир', 1, 1), (6, 'История', 0, 0);\n"
        "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, password, areaID, schoolID,"
        " dateCreate, dateLastEnter, isActive) VALUES %1;\n"
        "INSERT INTO tkz_users4add (usersID, classStudy, ovz) VALUES"
        " (100, 5, 0), (101, 7, 1), (102, 9, 0), (104, 5, 0), (105, 6, 0), (106, NULL, 0);\n"
        "INSERT INTO tkz_userseducation (usersID, educationListID, periodsID) VALUES"
        " (100, 1, 2), (100, 2, 2), (101, 1, 1), (102, 1, 2), (104, 1, 2), (105, 2, 2), (107, 1, 2);\n"
        "INSERT INTO tkz_application (userID, classStudy, educationlListID, levelolimpID, periodID, areaID,"
        " statusparticipantID, result) VALUES"
        " (100, 5, 1, 1, 2, 1, 5, 12.5), (102, 9, 1, 1, 2, 1, 1, 30), (100, 5, 1, 2, 2, 1, 3, 0),"
        " (100, 5, 3, 1, 2, 1, 1, 4), (101, 6, 1, 1, 1, 1, 1, 7), (105, 6, 2, 1, 2, 1, 1, 3);\n"
        "INSERT INTO tkz_studentsize (schoolID, class1, class2, class5, ovz5, class11, ovz11) VALUES"
        " (1, 0, 20, 30, 2, 15, 0), (2, 0, 0, 0, 0, 0, 0), (3, 0, 0, 7, 1, 0, 0), (5, 0, 0, 1000, 50, 0, 0)")
        .arg(users);
}

// The rows of a list as "field|field|..." in the list's order.
inline QStringList rowsOf(Dataset* ds, const QStringList& fields)
{
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r) {
        QStringList line;
        for (const QString& f : fields)
            line << ds->displayText(r, ds->fieldIndex(f));
        out << line.join('|');
    }
    return out;
}

// Signed in as the coordinator of area 1 on a fresh copy of the fixture.
class ListsTest : public SignedInAreaTest {
protected:
    ListsTest() : SignedInAreaTest(listsFixture()) { }
};
