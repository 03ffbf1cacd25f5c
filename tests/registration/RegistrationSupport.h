#pragma once
// The small area the registration and account windows work in, and helpers
// shared by the suites of this folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include "DialogRecorder.h"
#include "Oracles.h"
#include "SignedInArea.h"
#include "WindowFixture.h"
#include "data/AUnitDataMC.h"

// Area 1 (signed in as coordinator 1) with two active schools and a closed
// one; area 2 with one school and an account whose login is taken.
// The roles are the schema's own.
inline QString registrationFixture()
{
    return QStringLiteral(
        "INSERT INTO tkz_areas (id, name) VALUES (1, 'Вельтинский район'), (2, 'Озёрный район');\n"
        "INSERT INTO tkz_schools (id, area_id, name, isActive) VALUES (1, 1, 'Гимназия №2', 1),"
        " (2, 1, 'МБОУ СОШ №1', 1), (3, 1, 'Закрытая школа', 0), (4, 2, 'Лицей', 1);\n"
        "INSERT INTO tkz_subjects (id, name) VALUES (1, 'Математика'), (2, 'Физика'), (3, 'Химия');\n"
        "INSERT INTO tkz_periods (id, name, active) VALUES (1, '2023-2024', 0), (2, '2024-2025', 1);\n"
        "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, phone, email, password, areaID, schoolID,"
        " dateCreate, dateLastEnter, isActive) VALUES"
        " (1, 3, '%1', '%2', '%3', '', 'mk@x.ru', 'h', 1, 1, NULL, NULL, 1),"
        " (5, 7, '%4', '%2', '%3', '', 'taken@x.ru', 'h', 2, 4, NULL, NULL, 1)")
        .arg(b64("Тестов"), b64("Тест"), b64("Тестович"), b64("Чужой"));
}

class RegistrationDbTest : public SignedInAreaTest {
protected:
    RegistrationDbTest() : SignedInAreaTest(registrationFixture()) { }
    static QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
    static QLineEdit* edit(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); }
    QString text(const QString& sql) const { return db->scalar(sql).toString(); }
    int number(const QString& sql) const { return db->scalar(sql).toInt(); }
};
