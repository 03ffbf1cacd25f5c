#pragma once
// The small area the registration and account windows work in, and helpers
// shared by the suites of this folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

#include "DialogRecorder.h"
#include "TestDb.h"
#include "data/AUnitDataMC.h"

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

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

class RegistrationDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDb>(registrationFixture());
        db->startDataModule();
        db->signIn(1, 1);
    }
    void TearDown() override
    {
        delete DataMC;
        DataMC = nullptr;
        db.reset();
    }
    static QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
    static QLineEdit* edit(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); }
    QString text(const QString& sql) const { return db->scalar(sql).toString(); }
    int number(const QString& sql) const { return db->scalar(sql).toInt(); }

    std::unique_ptr<TestDb> db;
};

inline QString today()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

// The record file's lines, read back from windows-1251 by python.
inline QStringList cp1251Lines(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
            QStringLiteral("import sys, json\n"
                           "data = open(sys.argv[1], 'rb').read()\n"
                           "assert data.endswith(b'\\r\\n'), 'no CR LF at the end'\n"
                           "text = data.decode('cp1251')\n"
                           "assert '\\n' not in text.replace('\\r\\n', ''), 'a bare line feed'\n"
                           "json.dump(text[:-2].split('\\r\\n'), sys.stdout)\n"),
            path});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList out;
    for (const QJsonValue& v : QJsonDocument::fromJson(p.readAllStandardOutput()).array())
        out << v.toString();
    return out;
}

// Whether python's bcrypt accepts the password for the stored hash.
inline bool bcryptAccepts(const QString& password, const QString& hash)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
            QStringLiteral("import bcrypt, sys\n"
                           "print(bcrypt.checkpw(sys.argv[1].encode(), sys.argv[2].encode()))\n"),
            password, hash});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().trimmed() == "True";
}
