#pragma once
// A fresh database on the real test server, loaded from db/schema.sql, for one
// test suite (or one test).  The server is named by the VELMORA_DB_*
// environment variables that scripts/stack writes to .run/stack.env.
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include "TestSupport.h"

struct Settings;

class TestDb {
public:
    // Creates the database and loads the schema; then runs fixtureSql (statements
    // separated by ";\n") if given.
    explicit TestDb(const QString& fixtureSql = QString());
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    QString name() const { return m_name; }
    QSqlDatabase db() const;   // a connection of the test's own
    void exec(const QString& sql) const;   // throws on error
    void execScript(const QString& statements) const;   // ";\n"-separated
    QVariant scalar(const QString& sql) const;
    int count(const QString& sqlWhere) const;   // SELECT COUNT(*) FROM <sqlWhere>

    // Settings whose profile 0 points at this database; output under a temp folder.
    Settings settings() const;
    QString outputDir() const { return m_out.path(); }
    // Writes those settings to an INI file and returns its path.
    QString writeConfig(const QString& dbPassword = QString(), int dbPort = 0) const;
    // Creates the global data module on this database, connected, nobody signed in.
    void startDataModule() const;
    // As a successful sign-in would: identity of the given user.
    void signIn(int userID, int areaID, const QString& fio = QStringLiteral("Тестов Тест Тестович")) const;

    // The form of the schema every test database is loaded in
    // (VELMORA_TEST_SCHEMA): "demo" is db/schema.sql as the demo stack has
    // it; "contract" (the default) drops the unique keys a region's database
    // need not have; "strict" adds foreign keys for the references between
    // tables.  schemaScripts() are the files loaded, relative to the sources.
    static QString schemaForm();
    static QStringList schemaScripts();

    static QString host();
    static int port();
    static QString user();
    static QString password();
    // The CA of the test server's certificate (VELMORA_DB_CA; empty: the
    // server offers no TLS and the settings say so explicitly), and the
    // driver's options for an encrypted link to it.
    static QString caFile();
    static QString connectOptions();
    // A client option file (mode 0600) with the account, the server and its
    // CA: `mariadb --defaults-file=<this>` takes the password from it, not
    // from its command line.
    static QString clientOptionFile();

private:
    QString m_name;
    QString m_conn;
    QTemporaryDir m_out;
};

// Base64 of the UTF-8 bytes, as personal text is stored.
QString b64(const QString& s);
