#pragma once
// Shared by the tests of the account lists and the export skeleton: the
// small area the lists are read from.
#include <QString>

#include "TestDb.h"
#include "WorkbookOracle.h"

// Area 1 has experts of both stages and school coordinators, area 2 one
// expert of its own, area 3 nobody.
//  - Иванов (10) is a municipal expert under two subjects;
//  - Андреева (11) is blocked; Борисов (12) holds an activity value that is neither 0 nor 1;
//  - Григорьев (14) has no subject and is therefore not listed.
inline QString staffFixture()
{
    return QStringLiteral(
        "INSERT INTO tkz_areas (id, name) VALUES (1, 'Вельтинский район'), (2, 'Озёрный район'), (3, 'Пустой район');\n"
        "INSERT INTO tkz_schools (id, area_id, name) VALUES (1, 1, 'МБОУ СОШ №1'), (2, 1, 'Гимназия №2'), (3, 2, 'Лицей');\n"
        "INSERT INTO tkz_subjects (id, name) VALUES (1, 'Математика'), (2, 'Физика'), (3, 'Химия');\n"
        "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, password, areaID, schoolID,"
        " dateCreate, dateLastEnter, isActive) VALUES"
        " (10, 10, '%1', '%2', '%3', '%4', 'ivanov@x.ru', 'h', 1, 1, NULL, NULL, 1),"
        " (11, 10, '%5', '%6', '%7', '%8', 'andreeva@x.ru', 'h', 1, 2, NULL, NULL, 0),"
        " (12, 10, '%9', '%10', '%11', '', 'borisov@x.ru', 'h', 1, 1, NULL, NULL, 5),"
        " (13, 10, '%12', '%2', '%3', '', 'other@x.ru', 'h', 2, 3, NULL, NULL, 1),"
        " (14, 10, '%13', '%2', '%3', '', 'nosubject@x.ru', 'h', 1, 1, NULL, NULL, 1),"
        " (20, 11, '%14', '%15', '%16', '%17', 'sidorov@x.ru', 'h', 1, 2, NULL, NULL, 1),"
        " (21, 11, '%18', '%6', '%7', '', 'kuz@x.ru', 'h', 1, 1, NULL, NULL, 0),"
        " (30, 7, '%19', '%20', '%21', '%22', 'petrova@x.ru', 'old-hash', 1, 1, '2023-09-01', '2024-03-05', 1),"
        " (31, 7, '%23', '%24', '%25', '', 'smirnov@x.ru', 'old-hash', 1, 2, '2022-01-15', NULL, 0);\n"
        "INSERT INTO tkz_userseducation (usersID, educationListID) VALUES"
        " (10, 1), (10, 2), (11, 3), (12, 1), (13, 1), (20, 2), (21, 1)")
        .arg(b64("Иванов"), b64("Пётр"), b64("Сергеевич"), b64("+7 900 111-22-33"), b64("Андреева"), b64("Анна"),
            b64("Ивановна"), b64("8 (812) 000-00-01"), b64("Борисов"))
        .arg(b64("Борис"), b64("Борисович"), b64("Чужой"), b64("Григорьев"), b64("Сидоров"), b64("Олег"),
            b64("Петрович"), b64("+7 901 000-11-22"), b64("Кузнецова"))
        .arg(b64("Петрова"), b64("Мария"), b64("Олеговна"), b64("+7 902 333-44-55"), b64("Смирнов"), b64("Олег"),
            b64("Игоревич"));
}
