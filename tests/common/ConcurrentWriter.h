#pragma once
// A second coordinator writing at the same moment, for real: on a connection
// of its own in another thread it runs statements inside a transaction and
// keeps them uncommitted until another session of the test's database runs
// a statement that begins with `waitingFor` (which then waits on the rows
// or locks just taken), and commits then.  If that never happens it commits
// after a bounded wait, and sawWait() says so.
#include <QString>
#include <QStringList>
#include <atomic>
#include <future>
#include <thread>

class TestDb;

class ConcurrentWriter {
public:
    ConcurrentWriter(const TestDb& db, const QStringList& statements, const QString& waitingFor);
    ~ConcurrentWriter();   // joins
    ConcurrentWriter(const ConcurrentWriter&) = delete;
    ConcurrentWriter& operator=(const ConcurrentWriter&) = delete;

    // Returns once the statements ran (uncommitted); false with error() when one failed.
    bool written();
    // Waits for the commit; true when the other statement was seen waiting before it.
    bool sawWait();
    QString error() const { return m_error; }

private:
    void run(QString database, QStringList statements, QString waitingFor);

    std::promise<bool> m_written;
    std::future<bool> m_writtenFuture;
    std::atomic<bool> m_sawWait {false};
    QString m_error;
    std::thread m_thread;
};
