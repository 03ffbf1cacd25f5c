#pragma once
// The small area the participant windows of these tests work on.
//
// Area 1 (school 1 "Школа №1", school 2 "Гимназия №2"), area 2 elsewhere.
// Years: 1 "2024-2025" (past), 2 "2025-2026" (current).
// Olympiads offered: 1 Математика, 2 Физика, 3 Химия; not offered: 4 "Английский II",
// 5 Окружающий мир (elementary school).
// Pupils of area 1: 100 Иванов (class 9, school 1), 101 Ивашкин (class 8, school 2),
// 102 Петров (class 10, school 1); 103 Иванцов of area 2.
// Иванов chose Математика (in class 10) and Физика this year, with a mentor
// Сидорова for Математика and an empty mentor row for Физика; last year he
// chose Химия (with its mentor row).
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "SignedInArea.h"

inline QString participantsFixture()
{
    return QStringLiteral(
        "INSERT INTO tkz_areas (id, name) VALUES (1, 'Вельтинский район'), (2, 'Озёрный район');\n"
        "INSERT INTO tkz_schools (id, area_id, name, fullname, adress, isActive) VALUES"
        " (1, 1, 'Школа №1', 'МБОУ Средняя школа №1', 'ул. Мира, 1', 1),"
        " (2, 1, 'Гимназия №2', 'МАОУ Гимназия №2', 'ул. Ленина, 2', 1),"
        " (3, 2, 'Лицей', 'МБОУ Лицей', 'ул. Озёрная, 3', 1);\n"
        "INSERT INTO tkz_periods (id, name, active) VALUES (1, '2024-2025', 0), (2, '2025-2026', 1);\n"
        "INSERT INTO tkz_educationallist (id, nameEdu, ElementarySchool, isActive) VALUES"
        " (1, 'Математика', 0, 1), (2, 'Физика', 0, 1), (3, 'Химия', 0, 1),"
        " (4, 'Английский II', 0, 1), (5, 'Окружающий мир', 1, 1);\n"
        "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, areaID, schoolID, isActive) VALUES"
        " (100, 4, '%1', '%2', '%3', '%4', 'ivanov@x.ru', 1, 1, 1),"
        " (101, 4, '%5', '%6', '%7', '', 'ivashkin@x.ru', 1, 2, 1),"
        " (102, 4, '%8', '%9', '%10', '', 'petrov@x.ru', 1, 1, 1),"
        " (103, 4, '%11', '%2', '%3', '', 'other@x.ru', 2, 3, 1);\n"
        "INSERT INTO tkz_users4add (usersID, classStudy, gender, birthday, citizenship, snils, ovz) VALUES"
        " (100, 9, 1, '2010-05-01', 'РФ', '%12', 0), (101, 8, 0, '2011-02-03', 'РФ', '', 1),"
        " (102, 10, 1, '2009-01-01', 'РФ', '', 0), (103, 9, 1, '2010-01-01', 'РФ', '', 0);\n"
        "INSERT INTO tkz_userseducation (usersID, educationListID, periodsID, classPart) VALUES"
        " (100, 1, 2, 10), (100, 2, 2, 9), (100, 3, 1, 8), (101, 2, 2, 8);\n"
        "INSERT INTO tkz_usersmentor (id, usersID, educationListID, periodsID, usersmentortypeID, surname, name,"
        " patronymic, placeOfwork, postWork, phone, email) VALUES"
        " (500, 100, 1, 2, 2, 'Сидорова', 'Анна', 'Петровна', 'МБОУ Средняя школа №1', 'Учитель', '+7 900 1', 'sid@x.ru'),"
        " (501, 100, 2, 2, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
        " (502, 100, 3, 1, 1, 'Прошлогодний', 'Наставник', '', '', '', '', ''),"
        " (503, 101, 2, 2, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL)")
        .arg(b64("Иванов"), b64("Пётр"), b64("Сергеевич"), b64("+7 900 111-22-33"), b64("Ивашкин"), b64("Олег"),
            b64("Игоревич"), b64("Петров"), b64("Иван"))
        .arg(b64("Иванович"), b64("Иванцов"), b64("123-456-789 01"));
}

// A fresh database of the fixture above (plus extra statements), the data
// module on it and the coordinator of area 1 signed in.
class AreaTest : public SignedInAreaTest {
protected:
    explicit AreaTest(const QString& extra = QString())
        : SignedInAreaTest(extra.isEmpty() ? participantsFixture() : participantsFixture() + ";\n" + extra)
    { }
};
