/*
 * Supplies regionalFixture(), one SQL script of inserts plus one update, which RegionalTest hands
 * to SignedInAreaTest so every regional test starts from the same rows. User names and phones go
 * through b64 before being quoted, while all other tables take literal values. The export tests
 * read their expected names, counts, flags and addresses straight from these rows, so changing or
 * adding a row changes what those tests must expect.
 */
#pragma once
// A small area for the regional windows.  Area 1 is the coordinator's.
//  - Persons: 146 the placeholder; 1 Андреев (hotel, active), 2 Белова (hotel,
//    inactive), 3 Волков (named by nobody), 4 of another area, 5 Дмитриев
//    (named only by an entry of the earlier period).
//  - Regional entries of the active period: 1001 Петров and 1002 Сидорова
//    (two mentor records) for Математика; 1003 Кузнецов (no additional data)
//    and 1004 Ким<b>&"/Ли中 for Химия; 1005 names a missing person, 1006 has
//    no venue; 1008 Лебедев for Математика with the person 1.
//  - Municipal entries for the code table (level 2).
#include <QApplication>
#include <QString>
#include <QTimer>
#include <functional>

#include "DialogRecorder.h"
#include "SignedInArea.h"
#include "WindowFixture.h"
#include "WorkbookOracle.h"
#include "data/Dataset.h"

inline QString regionalFixture()
{
    // Builds one tkz_users VALUES tuple with roleID fixed at 4; the four text fields go through
    // b64 and are quoted. The first arg fills %1, the four-string arg fills %2 to %5, then area
    // and school fill %6 and %7, so user(100, 1, ...) gives "(100, 4, '…', '…', '…', '…', 1, 1)".
    auto user = [](int id, int area, const QString& s, const QString& n, const QString& p, const QString& phone,
                    int school) {
        return QStringLiteral("(%1, 4, '%2', '%3', '%4', '%5', %6, %7)")
            .arg(id)
            .arg(b64(s), b64(n), b64(p), b64(phone))
            .arg(area)
            .arg(school);
    };
    // User 103's surname holds markup characters and a double quote and its name a character
    // outside windows-1251, which the HTML tests check for escaping; user 107 belongs to area 2;
    // users 104 to 106 have no phone.
    QStringList users = {
        user(100, 1, "Петров", "Иван", "Сергеевич", "+7 900 100-00-00", 1),
        user(101, 1, "Сидорова", "Анна", "Олеговна", "+7 900 101-00-00", 2),
        user(102, 1, "Кузнецов", "Олег", "Игоревич", "+7 900 102-00-00", 1),
        user(103, 1, QStringLiteral("Ким<b>&\""), QStringLiteral("Ли") + QChar(0x4E2D), "Ан", "+7 900 103-00-00", 1),
        user(104, 1, "Павлов", "Павел", "Павлович", "", 1),
        user(105, 1, "Орлов", "Олег", "Олегович", "", 1),
        user(106, 1, "Зайцев", "Захар", "Захарович", "", 1),
        user(107, 2, "Чужой", "Чек", "Чекович", "", 4),
        user(108, 1, "Лебедев", "Лев", "Львович", "", 2),
    };
    // Olympiad 4 is for the elementary school, which the export combo leaves out. Only users 100,
    // 101, 103 and 108 get tkz_users4add rows, so entry 1003 of user 102 is the one lacking
    // additional data. User 101 has two mentor records, so the full form shows two rows for that
    // entry. Entry 1007 and 2005 fall in the inactive period, and 2004 is of area 2.
    return QStringLiteral(
               "INSERT INTO tkz_areas (id, name) VALUES (1, 'Вельтинский район'), (2, 'Озёрный район'), (3, 'Лесной район');\n"
               "INSERT INTO tkz_periods (id, name, active) VALUES (1, '2024-2025', 0), (2, '2025-2026', 1);\n"
               "INSERT INTO tkz_educationallist (id, nameEdu, ElementarySchool, isActive, PrefixEncrypt) VALUES"
               " (1, 'Математика', 0, 1, 'МАТ'), (2, 'Физика/Астрономия', 0, 1, NULL), (3, 'Химия', 0, 1, ''),"
               " (4, 'Окружающий мир', 1, 1, 'ОМ');\n"
               "INSERT INTO tkz_schools (id, area_id, name, fullname, adress, isActive) VALUES"
               " (1, 1, 'СОШ №1', 'Муниципальное бюджетное общеобразовательное учреждение СОШ №1', 'ул. Ленина, 1', 1),"
               " (2, 1, 'Гимназия №2', 'Муниципальное автономное учреждение Гимназия №2', NULL, 1),"
               " (3, 1, 'Закрытая школа', 'Закрытая школа полностью', '', 0),"
               " (4, 2, 'Лицей', 'Лицей Озёрного района', '', 1),"
               " (5, 1, 'Альфа-школа', 'Частная Альфа-школа', '', 1);\n"
               "UPDATE tkz_maintainer SET areaID=1, isActive=1 WHERE id=146;\n"
               "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, areaID, schoolID) VALUES ")
        + users.join(QStringLiteral(", "))
        + QStringLiteral(
            ";\n"
            "INSERT INTO tkz_users4add (usersID, classStudy, birthday, citizenship, gender, ovz) VALUES"
            " (100, 9, '2010-05-04', 'РФ', 1, 1), (101, 10, '2009-01-02', 'РФ', 0, 0), (103, 11, '2008-03-03', 'РФ', 1, 2),"
            " (108, 9, '2010-07-07', 'РФ', 1, 0);\n"
            "INSERT INTO tkz_usersmentor (id, usersID, educationListID, periodsID, usersmentortypeID, surname, name, patronymic, placeOfwork, postWork) VALUES"
            " (10, 100, 1, 2, 1, 'Учителев', 'Иван', 'Иванович', 'СОШ №1', 'учитель'),"
            " (11, 101, 1, 2, 1, 'Первая', 'Мария', 'Петровна', 'Гимназия №2', 'учитель'),"
            " (12, 101, 1, 2, 1, 'Вторая', 'Ольга', 'Ивановна', 'Гимназия №2', 'методист'),"
            " (13, 102, 3, 2, 1, 'Химиков', 'Пётр', 'Петрович', 'СОШ №1', 'учитель'),"
            " (14, 103, 3, 2, 1, 'Химиков', 'Пётр', 'Петрович', 'СОШ №1', 'учитель'),"
            " (15, 108, 1, 2, 1, 'Учителев', 'Иван', 'Иванович', 'СОШ №1', 'учитель');\n"
            "INSERT INTO tkz_maintainer (id, areaID, surname, name, patronymic, post, educationalOrg, eMail, phone, hotel, dateIn, dateOut, isActive) VALUES"
            " (1, 1, 'Андреев', 'Андрей', 'Андреевич', 'учитель', 'СОШ №1', 'a@x.ru', '+7 911 000-00-01', 1, '2026-03-01', '2026-03-05', 1),"
            " (2, 1, 'Белова', 'Бэла', 'Борисовна', 'завуч', 'Гимназия №2', 'b@x.ru', '+7 911 000-00-02', 1, '2026-03-02', '2026-03-04', 0),"
            " (3, 1, 'Волков', 'Виктор', 'Викторович', 'учитель', 'СОШ №1', '', '+7 911 000-00-03', 0, NULL, NULL, 1),"
            " (4, 2, 'Громов', 'Глеб', 'Глебович', 'учитель', 'Лицей', '', '', 0, NULL, NULL, 1),"
            " (5, 1, 'Дмитриев', 'Дмитрий', 'Дмитриевич', 'учитель', 'СОШ №1', '', '', 0, NULL, NULL, 1);\n"
            "INSERT INTO tkz_application (id, userID, classStudy, classPart, educationlListID, levelolimpID, periodID, areaID,"
            " actionareaID, hotel, dateIn, dateOut, maintainerID, statusparticipantID, result) VALUES"
            " (1001, 100, 9, 10, 1, 3, 2, 1, 2, 1, '2026-03-01', '2026-03-05', 1, 4, 35),"
            " (1002, 101, 10, 10, 1, 3, 2, 1, 2, 0, NULL, NULL, 1, 4, 30),"
            " (1003, 102, 9, 9, 3, 3, 2, 1, 2, 0, NULL, NULL, 1, 4, 20),"
            " (1004, 103, 11, 11, 3, 3, 2, 1, 1, 1, '2026-03-02', '2026-03-03', 1, 4, 25),"
            " (1005, 104, 9, 9, 1, 3, 2, 1, 2, 0, NULL, NULL, 999, 4, 0),"
            " (1006, 105, 9, 9, 1, 3, 2, 1, NULL, 0, NULL, NULL, 1, 4, 0),"
            " (1007, 100, 8, 8, 1, 3, 1, 1, 2, 0, NULL, NULL, 5, 4, 0),"
            " (1008, 108, 9, 9, 1, 3, 2, 1, 2, 0, NULL, NULL, 1, 4, 28),"
            " (2001, 100, 9, 9, 1, 2, 2, 1, NULL, 0, NULL, NULL, 146, 4, 0),"
            " (2002, 101, 10, 10, 1, 2, 2, 1, NULL, 0, NULL, NULL, 146, 4, 0),"
            " (2003, 107, 9, 9, 1, 2, 2, 1, NULL, 0, NULL, NULL, 146, 4, 0),"
            " (2004, 108, 9, 9, 1, 2, 2, 2, NULL, 0, NULL, NULL, 146, 4, 0),"
            " (2005, 106, 9, 9, 1, 2, 1, 1, NULL, 0, NULL, NULL, 146, 4, 0),"
            " (2006, 100, 9, 9, 2, 2, 2, 1, NULL, 0, NULL, NULL, 146, 4, 0),"
            " (2007, 102, 9, 9, 3, 2, 2, 1, NULL, 0, NULL, NULL, 146, 4, 0)");
}

// A fresh database with the fixture, the data module on it and coordinator 1 of area 1 signed in.
class RegionalTest : public SignedInAreaTest {
protected:
    // gtest builds one object per test, so each test gets its own database from this script and
    // rows one test adds do not reach the next.
    RegionalTest() : SignedInAreaTest(regionalFixture()) { }
};
