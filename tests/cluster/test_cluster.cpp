// What a three-node cluster changes, on a real one: the suite starts its own
// (scripts/stack cluster up, in a folder of the build and on ports of its
// own) and stops it at the end.  A commit that loses to a write through
// another node; the writing node chosen from the profile's three (a node
// that is not synced skipped, the next taken when the writer stops); and two
// workstations registering one login at once, each given the three nodes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "TestDb.h"
#include "TestSupport.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/MariaDbDriver.h"
#include "data/Transaction.h"
#include "forms/Registration.h"
#include "security/Bcrypt.h"

namespace {

struct Cluster {
    QString dir;
    QString host;
    QList<int> ports;
    QString ca, user, password;
    QString skipped;   // why the suite cannot run here
};

Cluster& cluster()
{
    static Cluster c;
    return c;
}

QString stackScript()
{
    return QStringLiteral(VELMORA_SOURCE_DIR "/scripts/stack");
}

QProcessEnvironment clusterEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORA_CLUSTER_DIR", cluster().dir);
    const QString base = qEnvironmentVariable("VELMORA_TEST_CLUSTER_BASE_PORT", "23446");
    env.insert("VELMORA_CLUSTER_BASE_PORT", base);
    // Movable as a whole: the derived ports follow the base.
    for (const char* name : {"VELMORA_CLUSTER_GALERA_PORT", "VELMORA_CLUSTER_IST_PORT", "VELMORA_CLUSTER_SST_PORT"})
        env.remove(name);
    return env;
}

int runStack(const QStringList& args, QString* output)
{
    QProcess p;
    p.setProcessEnvironment(clusterEnvironment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("bash", QStringList {stackScript()} + args);
    p.waitForFinished(600000);
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Points TestDb and the connections below at one server for a while.
class ServerScope {
public:
    ServerScope(const QString& host, int port, const QString& ca, const QString& user, const QString& password)
    {
        const std::pair<const char*, QString> values[] = {{"VELMORA_DB_HOST", host},
            {"VELMORA_DB_PORT", QString::number(port)}, {"VELMORA_DB_CA", ca}, {"VELMORA_DB_USER", user},
            {"VELMORA_DB_PASSWORD", password}};
        for (const auto& [name, value] : values) {
            m_saved.emplace_back(name, qgetenv(name));
            qputenv(name, value.toUtf8());
        }
    }
    ~ServerScope()
    {
        for (const auto& [name, value] : m_saved)
            qputenv(name.c_str(), value);
    }

private:
    std::vector<std::pair<std::string, QByteArray>> m_saved;
};

QString connect(const QString& name, const QString& database, int port)
{
    QSqlDatabase d = QSqlDatabase::addDatabase("QMYSQL", name);
    d.setHostName(TestDb::host());
    d.setPort(port);
    d.setUserName(TestDb::user());
    d.setPassword(TestDb::password());
    d.setDatabaseName(database);
    d.setConnectOptions(TestDb::connectOptions());
    return d.open() ? QString() : d.lastError().text();
}

// A workstation's link: the first of the given servers that is a synced
// member (the single server qualifies by answering), chosen as the program
// chooses.  Returns the port taken, or the error's text.
std::pair<int, QString> connectWriter(const QString& name, const QString& database, const QList<int>& ports)
{
    QSqlDatabase d = MariaDb::addDatabase(name);
    d.setUserName(TestDb::user());
    d.setPassword(TestDb::password());
    d.setDatabaseName(database);
    MariaDbLink link;
    link.tls = !TestDb::caFile().isEmpty();
    link.caFile = TestDb::caFile();
    QList<DbHost> hosts;
    for (int port : ports)
        hosts << DbHost {TestDb::host(), port};
    try {
        return {hosts.at(TDataMC::openWriter(d, hosts, link)).port, QString()};
    } catch (const DbError& e) {
        return {0, e.message()};
    }
}

// A connection that reads and writes on what the whole cluster has committed
// (a causality wait before each statement: another workstation's change
// through it must meet the rows the test wrote elsewhere), as the checks
// need; the program's own do not wait.
QSqlDatabase observer(const QString& name, const QString& database, int port)
{
    const QString failed = connect(name, database, port);
    if (!failed.isEmpty())
        throw std::runtime_error(failed.toStdString());
    QSqlDatabase d = QSqlDatabase::database(name);
    QSqlQuery q(d);
    q.exec("SET SESSION wsrep_sync_wait=15");   // the single server has no cluster to wait for
    return d;
}

qlonglong value(const QSqlDatabase& d, const QString& sql)
{
    QSqlQuery q(d);
    if (!q.exec(sql) || !q.next())
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
    return q.value(0).toLongLong();
}

void run(const QSqlDatabase& d, const QString& sql)
{
    QSqlQuery q(d);
    if (!q.exec(sql))
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
}

class ClusterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Cluster& c = cluster();
        c.dir = QStringLiteral(VELMORA_BINARY_DIR "/cluster-test");
        QString out;
        const int rc = runStack({"cluster", "up"}, &out);
        if (rc == 3) {
            c.skipped = "galera-4 is not installed: " + out.trimmed();
            return;
        }
        ASSERT_EQ(rc, 0) << out.toStdString();
        QFile f(c.dir + "/cluster.env");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
            const QString key = line.section('=', 0, 0), v = line.section('=', 1);
            if (key == "VELMORA_CLUSTER_HOST")
                c.host = v;
            else if (key == "VELMORA_CLUSTER_PORTS")
                for (const QString& p : QString(v).remove('"').split(' ', Qt::SkipEmptyParts))
                    c.ports << p.toInt();
            else if (key == "VELMORA_CLUSTER_CA")
                c.ca = v;
            else if (key == "VELMORA_DB_USER")
                c.user = v;
            else if (key == "VELMORA_DB_PASSWORD")
                c.password = v;
        }
        ASSERT_EQ(c.ports.size(), 3) << out.toStdString();
    }
    static void TearDownTestSuite()
    {
        if (!cluster().skipped.isEmpty() || cluster().ports.isEmpty())
            return;
        QString out;
        EXPECT_EQ(runStack({"cluster", "down"}, &out), 0) << out.toStdString();
    }

    void SetUp() override
    {
        if (!cluster().skipped.isEmpty())
            GTEST_SKIP() << cluster().skipped.toStdString();
        const Cluster& c = cluster();
        m_scope = std::make_unique<ServerScope>(c.host, c.ports.at(0), c.ca, c.user, c.password);
        db = std::make_unique<TestDb>("INSERT INTO tkz_permission (educationlListID, levelMunicipal) VALUES (7, 0)");
        m_node1 = observer("watch-1", db->name(), c.ports.at(0));
        m_node2 = observer("watch-2", db->name(), c.ports.at(1));
    }
    void TearDown() override
    {
        m_node1 = m_node2 = QSqlDatabase();
        for (const QString& n : QSqlDatabase::connectionNames())
            if (n.startsWith("watch-") || n.startsWith("work-"))
                QSqlDatabase::removeDatabase(n);
        db.reset();
        m_scope.reset();
    }

    // Another workstation changes the row through node 2; returns once node 1
    // has applied it.
    void writeThroughNode2(int level)
    {
        run(m_node2, QString("UPDATE tkz_permission SET levelMunicipal=%1 WHERE educationlListID=7").arg(level));
        ASSERT_EQ(value(m_node1, "SELECT levelMunicipal FROM tkz_permission WHERE educationlListID=7"), level);
    }

    std::unique_ptr<ServerScope> m_scope;
    std::unique_ptr<TestDb> db;
    QSqlDatabase m_node1, m_node2;
};

// The program's work on node 1 reads the level and raises it by one; node 2
// changes the same row meanwhile.  Node 1 ends the work's transaction as a
// deadlock: run() runs the whole work again, which reads the new level.
TEST_F(ClusterTest, WorkRefusedForAWriteThroughAnotherNodeRunsAgainOnWhatWon)
{
    ASSERT_TRUE(connect("work-1", db->name(), cluster().ports.at(0)).isEmpty());
    int runs = 0;
    Transaction::run(
        [&] {
            ++runs;
            Dataset q(nullptr, "work-1");
            q.setSqlText("SELECT levelMunicipal FROM tkz_permission WHERE educationlListID=7");
            q.open();
            const int level = q.value(0, "levelMunicipal").toInt();
            q.setSqlText(
                QString("UPDATE tkz_permission SET levelMunicipal=%1 WHERE educationlListID=7").arg(level + 1));
            q.exec();
            if (runs == 1)
                writeThroughNode2(100);
        },
        2, "work-1");
    EXPECT_EQ(runs, 2);
    for (const QSqlDatabase& node : {m_node1, m_node2})
        EXPECT_EQ(value(node, "SELECT levelMunicipal FROM tkz_permission WHERE educationlListID=7"), 101);
}

// A transaction the caller commits itself is not run again: the refusal is
// reported in words a coordinator understands, and none of it is stored.
TEST_F(ClusterTest, RefusedCommitOfAnOwnTransactionIsReportedAndStoresNothing)
{
    ASSERT_TRUE(connect("work-1", db->name(), cluster().ports.at(0)).isEmpty());
    try {
        Transaction t("work-1");
        Dataset q(nullptr, "work-1");
        q.setSqlText("INSERT INTO tkz_permission (educationlListID, levelMunicipal) VALUES (8, 1)");
        q.exec();
        q.setSqlText("UPDATE tkz_permission SET levelMunicipal=5 WHERE educationlListID=7");
        q.exec();
        writeThroughNode2(50);
        t.commit();
        FAIL() << "the commit passed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), Transaction::kDeadlock);
        EXPECT_TRUE(e.message().startsWith("Изменения не сохранены: те же данные в это время изменены с другого "
                                           "рабочего места. Повторите действие."))
            << e.message().toStdString();
    }
    for (const QSqlDatabase& node : {m_node1, m_node2}) {
        EXPECT_EQ(value(node, "SELECT levelMunicipal FROM tkz_permission WHERE educationlListID=7"), 50);
        EXPECT_EQ(value(node, "SELECT COUNT(*) FROM tkz_permission WHERE educationlListID=8"), 0);
    }
}

// A node can end a transaction that lost to another node's and tell it only
// to a statement whose answer nobody reads (here the test's own).  What the
// work writes after that must not be stored on its own, and the commit must
// be refused as if the refusal had arrived.
TEST_F(ClusterTest, TransactionEndedWithoutWordStoresNothingOfWhatFollows)
{
    ASSERT_TRUE(connect("work-1", db->name(), cluster().ports.at(0)).isEmpty());
    try {
        Transaction t("work-1");
        Dataset q(nullptr, "work-1");
        q.setSqlText("UPDATE tkz_permission SET levelMunicipal=5 WHERE educationlListID=7");
        q.exec();
        writeThroughNode2(50);
        QSqlQuery(QSqlDatabase::database("work-1")).exec("SELECT 1");   // takes the refusal, unread
        q.setSqlText("INSERT INTO tkz_permission (educationlListID, levelMunicipal) VALUES (8, 1)");
        q.exec();
        t.commit();
        FAIL() << "the commit passed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), Transaction::kDeadlock) << e.message().toStdString();
    }
    for (const QSqlDatabase& node : {m_node1, m_node2}) {
        EXPECT_EQ(value(node, "SELECT levelMunicipal FROM tkz_permission WHERE educationlListID=7"), 50);
        EXPECT_EQ(value(node, "SELECT COUNT(*) FROM tkz_permission WHERE educationlListID=8"), 0);
    }
    // The link is usable again, each statement on its own.
    run(QSqlDatabase::database("work-1"),
        "INSERT INTO tkz_permission (educationlListID, levelMunicipal) VALUES (9, 1)");
    EXPECT_EQ(value(m_node2, "SELECT COUNT(*) FROM tkz_permission WHERE educationlListID=9"), 1);
}

// ---- the writing node

// Statements as the administrator of node n (1..3), through its socket.
void nodeRoot(int n, const QString& sql)
{
    QProcess p;
    p.start("mariadb",
        {"--no-defaults", QString("--socket=%1/node%2/mysqld.sock").arg(cluster().dir).arg(n), "-uroot", "-e", sql});
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            ("node " + QString::number(n) + ": " + sql + ": " + p.readAllStandardError()).toStdString());
}

// The data module on this test's database with the three nodes as the
// profile's servers, in order.
void startOnThreeNodes(const TestDb& db)
{
    Settings s = db.settings();
    QStringList servers;
    for (int port : cluster().ports)
        servers << QString("%1:%2").arg(cluster().host).arg(port);
    for (NetProfileSettings& p : s.profile)
        p.server = b64(servers.join(','));
    delete DataMC;
    DataMC = new TDataMC(s);
    DataMC->DataModuleCreate();
}

int serverPort()
{
    Dataset q;
    q.setSqlText("SELECT @@port AS p");
    q.open();
    return q.value(0, "p").toInt();
}

// A node that answers but is desynced from the cluster is passed over for
// the next; with none synced the one box names each node and why.
TEST_F(ClusterTest, ANodeThatIsNotSyncedIsSkippedForTheNext)
{
    const Cluster& c = cluster();
    struct Case {
        QList<int> desynced;   // nodes 1..3
        int taken;   // node index, -1: none
    };
    for (const Case& k : {Case {{}, 0}, Case {{1}, 1}, Case {{1, 2}, 2}, Case {{1, 2, 3}, -1}}) {
        SCOPED_TRACE(k.taken);
        for (int n : k.desynced)
            nodeRoot(n, "SET GLOBAL wsrep_desync=ON");
        QString error;
        try {
            startOnThreeNodes(*db);
        } catch (const DbError& e) {
            error = e.message();
        }
        for (int n : k.desynced)
            nodeRoot(n, "SET GLOBAL wsrep_desync=OFF");
        if (k.taken >= 0) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(DataMC->currentHost().port, c.ports.at(k.taken));
            EXPECT_EQ(serverPort(), c.ports.at(k.taken));
        } else {
            EXPECT_TRUE(error.startsWith("DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n"))
                << error.toStdString();
            for (int port : c.ports)
                EXPECT_TRUE(error.contains(QString("%1:%2: Сервер %1:%2 отвечает, но не является синхронизированным "
                                                   "узлом кластера")
                                               .arg(c.host)
                                               .arg(port)))
                    << error.toStdString();
            EXPECT_FALSE(DataMC->connected());
        }
        delete DataMC;
        DataMC = nullptr;
    }
}

// The writing node stops: the statement that meets the lost link reconnects
// to the next node and runs there, and the work goes on through it.  Once the
// first node is back, the next transaction goes back to it (after the few
// seconds between two looks for it).
TEST_F(ClusterTest, WhenTheWritingNodeStopsTheReconnectTakesTheNextAndComesBack)
{
    const Cluster& c = cluster();
    startOnThreeNodes(*db);
    ASSERT_EQ(DataMC->currentHost().port, c.ports.at(0));
    QString out;
    ASSERT_EQ(runStack({"cluster", "stop-node", "1"}, &out), 0) << out.toStdString();
    // Node 1 back whatever happens below; the test's database then goes
    // through node 2, as the link to node 1 that made it is gone.
    struct Restart {
        QString database;
        QSqlDatabase through;
        ~Restart()
        {
            QString out;
            EXPECT_EQ(runStack({"cluster", "start-node", "1"}, &out), 0) << out.toStdString();
            QSqlQuery(through).exec(QString("DROP DATABASE IF EXISTS `%1`").arg(database));
        }
    } restart {db->name(), m_node2};
    EXPECT_EQ(serverPort(), c.ports.at(1));
    EXPECT_EQ(DataMC->currentHost().port, c.ports.at(1));
    Registration::Account a;
    a.roleID = 7;
    a.person = {"Узлов", "Узел", "Узлович", "", "second-node@x.ru", "pw"};
    a.areaID = 1;
    a.schoolID = 1;
    const int id = Registration::insertAccount(a);
    EXPECT_GT(id, 0);
    EXPECT_EQ(DataMC->currentHost().port, c.ports.at(1));
    EXPECT_EQ(value(m_node2, "SELECT COUNT(*) FROM tkz_users WHERE email='second-node@x.ru'"), 1);
    EXPECT_EQ(value(m_node2, QString("SELECT COUNT(*) FROM tkz_users3add WHERE user_id=%1").arg(id)), 1);

    QElapsedTimer sinceLook;
    sinceLook.start();
    ASSERT_EQ(runStack({"cluster", "start-node", "1"}, &out), 0) << out.toStdString();
    QThread::msleep(quint64(qMax<qint64>(0, 10500 - sinceLook.elapsed())));
    a.person.login = "first-node-again@x.ru";
    EXPECT_GT(Registration::insertAccount(a), 0);
    EXPECT_EQ(DataMC->currentHost().port, c.ports.at(0));
    EXPECT_EQ(serverPort(), c.ports.at(0));
    EXPECT_EQ(value(m_node2, "SELECT COUNT(*) FROM tkz_users WHERE email='first-node-again@x.ru'"), 1);
}

// ---- one login registered twice at the same moment

struct Attempt {
    int id = -1;
    int port = 0;   // the server the workstation wrote through
    QString error;
    double ms = 0;
};

// Two threads, each a workstation with its own link to the first synced of
// its servers, pass a barrier and register the same login.
std::pair<Attempt, Attempt> registerTwice(
    const QString& database, const QList<int>& servers, const QString& login, int roleID, int round)
{
    Attempt results[2];
    QSemaphore ready, go;
    QList<QThread*> threads;
    for (int t = 0; t < 2; ++t) {
        threads << QThread::create([&, t] {
            const QString conn = QString("reg-%1-%2").arg(round).arg(t);
            QString failed;
            std::tie(results[t].port, failed) = connectWriter(conn, database, servers);
            ready.release();
            go.acquire();
            if (!failed.isEmpty()) {
                results[t].error = failed;
            } else {
                Registration::Account a;
                a.roleID = roleID;
                a.person = {"Дубль", "Дубль", "Дубль", "", login, "pw"};
                a.areaID = 1;
                a.schoolID = 1;
                a.classStudy = 7;
                QElapsedTimer timer;
                timer.start();
                try {
                    results[t].id = Registration::insertAccount(a, conn);
                } catch (const std::exception& e) {
                    results[t].error = errorText(e);
                }
                results[t].ms = timer.nsecsElapsed() / 1e6;
            }
            QSqlDatabase::removeDatabase(conn);
        });
    }
    for (QThread* th : threads)
        th->start();
    ready.acquire(2);
    go.release(2);
    for (QThread* th : threads) {
        th->wait();
        delete th;
    }
    return {results[0], results[1]};
}

double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// What the password's hash alone takes of a registration's time.
double hashMs()
{
    QList<double> ms;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        TBCrypt::HashPassword("pw");
        ms << timer.nsecsElapsed() / 1e6;
    }
    return median(ms);
}

struct Figures {
    std::map<QString, int> paths;
    QList<double> winner, loser;
    QString line(const QString& where, int rounds) const
    {
        QString paths_;
        for (const auto& [name, n] : paths)
            paths_ += QString(" %1=%2").arg(name).arg(n);
        return QString("%1 registrations of one login: rounds=%2%3 winner_ms_p50=%4 loser_ms_p50=%5 loser_ms_max=%6 "
                       "hash_ms_p50=%7")
            .arg(where)
            .arg(rounds)
            .arg(paths_)
            .arg(median(winner), 0, 'f', 1)
            .arg(median(loser), 0, 'f', 1)
            .arg(loser.isEmpty() ? 0 : *std::max_element(loser.begin(), loser.end()), 0, 'f', 1)
            .arg(hashMs(), 0, 'f', 1);
    }
};

qlonglong counter(const QSqlDatabase& d, const char* name)
{
    QSqlQuery q(d);
    if (!q.exec(QString("SHOW GLOBAL STATUS LIKE '%1'").arg(name)) || !q.next())
        return 0;
    return q.value(1).toLongLong();
}

// Rounds of two registrations of one login, both workstations given the same
// servers: both write through the first of them, one account with its
// dependent rows results, the other is told the login is taken, and nothing
// of it remains.  Which way the loser lost is read from the servers'
// counters: refused at commit by certification, aborted by the winner's rows
// arriving while it ran, or (as on one server) its check found the account.
Figures registrationRounds(const QString& database, const QList<int>& servers, const QList<QSqlDatabase>& watch,
    const QString& tag, int rounds)
{
    Figures f;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const QString login = QString("%1-same%2@x.ru").arg(tag).arg(round);
        const int roleID = round % 2 ? 4 : 7;
        qlonglong cert = 0, aborted = 0;
        for (const QSqlDatabase& d : watch)
            cert -= counter(d, "wsrep_local_cert_failures"), aborted -= counter(d, "wsrep_local_bf_aborts");
        const auto [a, b] = registerTwice(database, servers, login, roleID, round);
        for (const QSqlDatabase& d : watch)
            cert += counter(d, "wsrep_local_cert_failures"), aborted += counter(d, "wsrep_local_bf_aborts");

        EXPECT_TRUE(a.error.isEmpty() && b.error.isEmpty()) << a.error.toStdString() << b.error.toStdString();
        EXPECT_EQ(a.port, servers.first());
        EXPECT_EQ(b.port, servers.first());
        EXPECT_TRUE((a.id > 0) != (b.id > 0)) << a.id << " " << b.id;
        EXPECT_EQ(std::min(a.id, b.id), 0);
        if (std::max(a.id, b.id) <= 0)
            break;
        const int id = std::max(a.id, b.id);
        f.winner << (a.id > 0 ? a.ms : b.ms);
        f.loser << (a.id > 0 ? b.ms : a.ms);
        f.paths[cert > 0 ? "certification" : aborted > 0 ? "aborted" : "found_account"]++;
        const QString dependent = roleID == 4 ? "tkz_users4add WHERE usersID=%1" : "tkz_users3add WHERE user_id=%1";
        for (const QSqlDatabase& d : watch) {
            EXPECT_EQ(value(d, QString("SELECT COUNT(*) FROM tkz_users WHERE email='%1'").arg(login)), 1);
            EXPECT_EQ(value(d, QString("SELECT id FROM tkz_users WHERE email='%1'").arg(login)), id);
            EXPECT_EQ(value(d, "SELECT COUNT(*) FROM " + dependent.arg(id)), 1);
        }
    }
    // Nothing of a loser: no dependent row without its account (none of an
    // account that never exists, either).
    for (const QSqlDatabase& d : watch) {
        EXPECT_EQ(value(d,
                      "SELECT COUNT(*) FROM tkz_users3add A LEFT JOIN tkz_users U ON U.id=A.user_id"
                      " WHERE U.id IS NULL"),
            0);
        EXPECT_EQ(value(d,
                      "SELECT COUNT(*) FROM tkz_users4add A LEFT JOIN tkz_users U ON U.id=A.usersID"
                      " WHERE U.id IS NULL"),
            0);
        EXPECT_EQ(value(d, "SELECT COUNT(*) FROM tkz_users WHERE email LIKE '" + tag + "-same%'"), rounds);
    }
    return f;
}

int roundsToRun()
{
    return qEnvironmentVariableIntValue("VELMORA_CLUSTER_ROUNDS") > 0
        ? qEnvironmentVariableIntValue("VELMORA_CLUSTER_ROUNDS")
        : 50;
}

TEST_F(ClusterTest, SameLoginFromTwoWorkstationsOfTheClusterAtOnceMakesOneAccount)
{
    const int rounds = roundsToRun();
    const Figures f = registrationRounds(db->name(), cluster().ports, {m_node1, m_node2}, "cluster", rounds);
    std::printf("%s\n", qPrintable(f.line("cluster", rounds)));
}

// The same rounds on the single server of the stack, when it runs, for the
// figures beside the cluster's.
TEST_F(ClusterTest, SameLoginTwiceAtOnceOnTheSingleServer)
{
    m_scope.reset();   // back to the stack's server
    if (qEnvironmentVariableIntValue("VELMORA_DB_PORT") == 0)
        GTEST_SKIP() << "no single server named (VELMORA_DB_PORT)";
    TestDb single;
    const int rounds = roundsToRun();
    {
        const QSqlDatabase watch = observer("watch-single", single.name(), TestDb::port());
        const Figures f = registrationRounds(single.name(), {TestDb::port()}, {watch}, "single", rounds);
        std::printf("%s\n", qPrintable(f.line("single server", rounds)));
    }
}

}   // namespace
