/*
 * Each TestDb makes its own database on the shared server, with a unique name, and loads it
 * through the `mariadb` client: schema scripts first, in the order schemaScripts() gives. It then
 * opens a named QMYSQL connection for the test's own queries and runs the fixture on it.
 * settings() and writeConfig() point the program at that database. startDataModule() and signIn()
 * set up the global data module, which the destructor deletes before it drops the database.
 */
#include "TestDb.h"
#include "TestSupport.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <stdexcept>

#include "data/AUnitDataMC.h"
#include "data/Settings.h"

// Shared by database names and config file names, so within one process no two are alike; the pid
// in the name keeps parallel test processes apart.
static QAtomicInt g_counter;

// Base64 is ASCII, so Latin-1 reads it exactly; "é" is UTF-8 C3 A9 and comes out as "w6k=".
QString b64(const QString& s)
{
    return QString::fromLatin1(s.toUtf8().toBase64());
}

static void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// A variable that is set but empty counts as unset and takes the fallback.
static QString env(const char* name, const char* fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

QString TestDb::host()
{
    return env("VELMORA_DB_HOST", "127.0.0.1");
}
int TestDb::port()
{
    // A value that is not a number gives port 0.
    return env("VELMORA_DB_PORT", "23306").toInt();
}
QString TestDb::user()
{
    return env("VELMORA_DB_USER", "velmora");
}
QString TestDb::password()
{
    return env("VELMORA_DB_PASSWORD", "velmora");
}
QString TestDb::caFile()
{
    return qEnvironmentVariable("VELMORA_DB_CA");
}

// Only a named CA turns on TLS for the driver; without one the connection is unencrypted.
QString TestDb::connectOptions()
{
    return caFile().isEmpty() ? QString() : QStringLiteral("SSL_CA=") + caFile();
}

QString TestDb::clientOptionFile()
{
    // One file per server and account: a test may point the variables at
    // another server for a while.
    static QTemporaryDir dir;
    // Maps the whole file text to the file written for it, so the same server and account reuse
    // one file, and changed variables get a new one numbered by the map's size.
    static QHash<QString, QString> written;
    auto quoted = [](QString v) {
        return QLatin1Char('"')
            + v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""))
            + QLatin1Char('"');
    };
    QString text = QStringLiteral("[client]\nprotocol=tcp\nhost=%1\nport=%2\nuser=%3\npassword=%4\n")
                       .arg(host())
                       .arg(port())
                       .arg(quoted(user()), quoted(password()));
    if (!caFile().isEmpty())
        text += QStringLiteral("ssl-ca=%1\nssl-verify-server-cert\n").arg(quoted(caFile()));
    auto it = written.constFind(text);
    if (it != written.constEnd())
        return it.value();
    QFile f(dir.filePath(QStringLiteral("client-%1.cnf").arg(written.size())));
    // Permissions are narrowed before the password is written; any failure throws.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail(QStringLiteral("cannot write the client option file"));
    f.write(text.toUtf8());
    f.close();
    written.insert(text, f.fileName());
    return f.fileName();
}

QString TestDb::schemaForm()
{
    // Unset means "contract"; any other value than the three throws rather than loading a guessed
    // form.
    const QString form = env("VELMORA_TEST_SCHEMA", "contract");
    if (form != QLatin1String("demo") && form != QLatin1String("contract") && form != QLatin1String("strict"))
        fail(QStringLiteral("VELMORA_TEST_SCHEMA must be demo, contract or strict, not ") + form);
    return form;
}

// Order matters: contract.sql alters what schema.sql made, and "strict" loads contract.sql as well
// before strict.sql.
QStringList TestDb::schemaScripts()
{
    QStringList scripts {QStringLiteral("db/schema.sql")};
    const QString form = schemaForm();
    if (form != QLatin1String("demo"))
        scripts << QStringLiteral("db/forms/contract.sql");
    if (form == QLatin1String("strict"))
        scripts << QStringLiteral("db/forms/strict.sql");
    return scripts;
}

TestDb::TestDb(const QString& fixtureSql)
{
    // For example, the first database of process 4242 is vt_4242_0, on connection
    // testdb_vt_4242_0.
    m_name = QStringLiteral("vt_%1_%2").arg(QCoreApplication::applicationPid()).arg(g_counter.fetchAndAddRelaxed(1));
    m_conn = QStringLiteral("testdb_") + m_name;

    QProcess p;
    // The client takes --defaults-file only as its first option, so it leads every command line
    // here.
    const QStringList base {QStringLiteral("--defaults-file=") + clientOptionFile()};
    p.start(QStringLiteral("mariadb"),
        base
            + QStringList {QStringLiteral("-e"),
                QStringLiteral(
                    "DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                    .arg(m_name)});
    p.waitForFinished(60000);
    if (p.exitCode() != 0)
        fail(QStringLiteral("cannot create the test database: ") + QString::fromUtf8(p.readAllStandardError()));

    for (const QString& script : schemaScripts()) {
        QProcess load;
        // Each script goes in through stdin, with paths resolved against the source tree the build
        // names.
        load.setStandardInputFile(QStringLiteral(VELMORA_SOURCE_DIR "/") + script);
        load.start(QStringLiteral("mariadb"), base + QStringList {m_name});
        load.waitForFinished(120000);
        if (load.exitCode() != 0)
            fail(QStringLiteral("cannot load %1: ").arg(script) + QString::fromUtf8(load.readAllStandardError()));
    }

    // A connection name of its own keeps several live TestDb objects from sharing or replacing one
    // another's connection.
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_conn);
    d.setHostName(host());
    d.setPort(port());
    d.setUserName(user());
    d.setPassword(password());
    d.setDatabaseName(m_name);
    d.setConnectOptions(connectOptions());
    if (!d.open())
        fail(QStringLiteral("cannot connect to the test database: ") + d.lastError().text());
    // The references a strict database enforces bind what the program writes;
    // a test's own fixture may leave out the rows a statement never reads.
    exec(QStringLiteral("SET SESSION foreign_key_checks=0"));
    // The fixture runs on the connection with foreign key checks off, after the whole schema is
    // loaded.
    if (!fixtureSql.isEmpty())
        execScript(fixtureSql);
}

// The global data module goes first, so it is gone before its database is dropped.
TestDb::~TestDb()
{
    if (DataMC) {
        delete DataMC;
        DataMC = nullptr;
    }
    {
        // The inner block ends this handle before removeDatabase(), which Qt wants with no
        // QSqlDatabase still using the connection.
        QSqlDatabase d = QSqlDatabase::database(m_conn, false);
        if (d.isOpen()) {
            QSqlQuery q(d);
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(m_conn);
}

QSqlDatabase TestDb::db() const
{
    // Passing false returns the named connection without opening it again if it was closed.
    return QSqlDatabase::database(m_conn, false);
}

void TestDb::exec(const QString& sql) const
{
    QSqlQuery q(db());
    if (!q.exec(sql))
        fail(QStringLiteral("SQL failed: %1\n%2").arg(q.lastError().text(), sql));
}

void TestDb::execScript(const QString& statements) const
{
    // Pieces that are only whitespace, such as the one after a trailing ";\n", are skipped; the
    // last statement needs no semicolon.
    for (const QString& s : statements.split(QStringLiteral(";\n"))) {
        if (!s.trimmed().isEmpty())
            exec(s);
    }
}

QVariant TestDb::scalar(const QString& sql) const
{
    QSqlQuery q(db());
    if (!q.exec(sql))
        fail(QStringLiteral("SQL failed: %1\n%2").arg(q.lastError().text(), sql));
    // No row gives a null QVariant, which toInt() turns into 0 in count().
    return q.next() ? q.value(0) : QVariant();
}

int TestDb::count(const QString& sqlWhere) const
{
    // sqlWhere is a table with an optional WHERE, for example "pupil WHERE areaID=1".
    return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sqlWhere).toInt();
}

static QString e64(const QString& s)
{
    return QString::fromLatin1(s.toUtf8().toBase64());
}

Settings TestDb::settings() const
{
    Settings s;
    // Both profiles point at this database; they differ only in the HTTP and FTP ports
    // (17002/17003 for profile 0, 80/21 for profile 1).
    for (int i = 0; i < 2; ++i) {
        NetProfileSettings& p = s.profile[i];
        p.userName = e64(user());
        p.password = e64(password());
        p.server = e64(host());
        p.database = e64(m_name);
        p.port = e64(QString::number(port()));
        p.httpHost = e64(QStringLiteral("127.0.0.1"));
        p.httpPort = e64(i == 0 ? QStringLiteral("17002") : QStringLiteral("80"));
        p.ftpHost = e64(QStringLiteral("127.0.0.1"));
        p.ftpPort = e64(i == 0 ? QStringLiteral("17003") : QStringLiteral("21"));
        p.ftpUser = e64(QStringLiteral("ftpu"));
        p.ftpPassword = e64(QStringLiteral("ftp-secret"));
        p.caFile = caFile();
        // Without a CA named the test server is one without TLS.
        p.unsafeNoTls = caFile().isEmpty();
    }
    // Program output goes to this database's temporary folder, which is removed with the TestDb.
    s.outputBase = m_out.path();
    s.updater = QStringLiteral("Updrix.exe");
    s.noticePrefix = QStringLiteral("Образовательный центр \"Тавелин\", ");
    return s;
}

QString TestDb::writeConfig(const QString& dbPassword, int dbPort) const
{
    Settings s = settings();
    for (NetProfileSettings& p : s.profile) {
        // A null password and port 0 keep the values from settings(); anything else replaces them
        // in every profile.
        if (!dbPassword.isNull())
            p.password = e64(dbPassword);
        if (dbPort)
            p.port = e64(QString::number(dbPort));
    }
    // The shared counter gives each call a file of its own, so earlier configs stay as they were.
    const QString path = m_out.filePath(QStringLiteral("velmora-%1.ini").arg(g_counter.fetchAndAddRelaxed(1)));
    writeSettingsFile(s, path);
    return path;
}

void TestDb::startDataModule() const
{
    // Replaces any data module still left, so only one exists at a time.
    if (DataMC)
        delete DataMC;
    DataMC = new TDataMC(settings());
    DataMC->DataModuleCreate();
}

// Needs startDataModule() first: DataMC is used without a check.
void TestDb::signIn(int userID, int areaID, const QString& fio) const
{
    Session s;
    s.userID = userID;
    s.areaID = areaID;
    s.FIO = fio;
    DataMC->setSession(s);
}
