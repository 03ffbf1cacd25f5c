/*
 * Runs SQL statements as a second, concurrent session. The constructor starts a thread that opens
 * its own connection, runs the statements inside one transaction and reports the outcome through a
 * promise. The thread then keeps the transaction open while it polls the server's process list. It
 * commits once another session of the same database is seen running a statement that starts with
 * the awaited text. written() returns as soon as the statements have run, while sawWait() and the
 * destructor join the thread, so they return only after the commit.
 */
#include "ConcurrentWriter.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <chrono>

#include "TestDb.h"

ConcurrentWriter::ConcurrentWriter(const TestDb& db, const QStringList& statements, const QString& waitingFor)
    : m_writtenFuture(m_written.get_future())
{
    // std::thread copies the name and lists, so the caller's TestDb need not outlive the
    // constructor.
    m_thread = std::thread(&ConcurrentWriter::run, this, db.name(), statements, waitingFor);
}

ConcurrentWriter::~ConcurrentWriter()
{
    if (m_thread.joinable())
        m_thread.join();
}

// A std::future gives its value once, so call this at most once per writer.
bool ConcurrentWriter::written()
{
    return m_writtenFuture.get();
}

bool ConcurrentWriter::sawWait()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_sawWait;
}

void ConcurrentWriter::run(QString database, QStringList statements, QString waitingFor)
{
    // Qt connections are kept by name and used from the thread that made them, so each writer adds
    // and removes one of its own.
    const QString name = QStringLiteral("concurrent-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = true;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        c.setHostName(TestDb::host());
        c.setPort(TestDb::port());
        c.setUserName(TestDb::user());
        c.setPassword(TestDb::password());
        c.setDatabaseName(database);
        c.setConnectOptions(TestDb::connectOptions());
        QSqlQuery q(c);
        ok = c.open() && q.exec(QStringLiteral("START TRANSACTION"));
        for (const QString& s : statements) {
            if (!ok)
                break;
            ok = q.exec(s);
        }
        if (!ok)
            m_error = q.lastError().text() + c.lastError().text();
        // Set before polling, so the test thread goes on to its own statement while these rows
        // stay uncommitted.
        m_written.set_value(ok);
        // Polled, not timed: the bound only keeps a test that never sees the
        // wait from hanging.
        QSqlQuery poll(c);
        poll.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST"
                                    " WHERE ID<>CONNECTION_ID() AND DB=? AND INFO LIKE CONCAT(?, '%')"));
        // Up to 600 polls 50 ms apart, about 30 s; after a failure there is no transaction, so
        // there is nothing to wait for.
        for (int i = 0; ok && i < 600 && !m_sawWait; ++i) {
            poll.addBindValue(database);
            poll.addBindValue(waitingFor);
            m_sawWait = poll.exec() && poll.next() && poll.value(0).toInt() > 0;
            if (!m_sawWait)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (ok)
            q.exec(QStringLiteral("COMMIT"));
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
}
