#pragma once
// Statements that must succeed together run inside one Transaction: it
// begins on construction and rolls back when it goes out of scope without
// commit(), so an exception anywhere between leaves the database as it was.
// Its end never throws; a link whose rollback or return to autocommit fails
// is ended (the server rolls back), never left holding a transaction open.
//
//     Transaction t;      // START TRANSACTION
//     a.exec(); b.exec(); // a lost link here is reported, never retried
//     t.commit();
//
// A lost link inside it is reported, never retried: the statements before it
// are gone with the server's rollback, and running the rest would store
// half.  On the program's connection nothing reconnects while it lives; the
// next statement after it does (TDataMC::runStatement).  One at a time per
// connection.
#include <QString>
#include <functional>

class QSqlDatabase;
struct StatementAttempt;

class Transaction {
public:
    // An empty connection name means the program's connection.
    explicit Transaction(const QString& connectionName = QString());
    ~Transaction() noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DbError when the server refuses the commit (nothing is stored then).
    void commit();
    bool active() const { return m_active; }

    // Runs `work` inside a transaction of its own and commits it.  When the
    // server ends that transaction with a deadlock (a cluster's node also
    // refuses a commit that lost to another node's so, at COMMIT or at any
    // statement before it), or a lock wait is given up,
    // the whole of `work` runs again from its start, up to `attempts` runs in
    // all: everything it wrote was rolled back, so it must only be safe to run
    // again (it reads what it decides on inside).  Any other failure, and that
    // of the last run, is thrown; a lost link is never retried.
    static void run(const std::function<void()>& work, int attempts = 2, const QString& connectionName = QString());

    // Whether a Transaction is open on the connection (statements then must not be retried).
    static bool inProgress(const QString& connectionName = QString());

    // Whether a statement failing with this native error code has ended the
    // transaction it ran in (deadlock, a lost or killed link), or leaves it in
    // a state nobody should commit (a lock wait given up): such a failure ends
    // the whole unit of work, never only the statement.
    static bool endedBy(int nativeCode);

    // The statements that open and end a transaction on a link; the data
    // module runs them on the program's connection.  A cluster's node can end
    // a transaction that lost to another node's and tell it to a statement
    // that gets no answer, so the client never hears of it; with autocommit
    // on, each statement after it would then be stored on its own.  So a
    // transaction runs with autocommit off and marks its start with a
    // savepoint: at commit, a savepoint gone shows the transaction open is
    // not the one begun, and the commit is refused as a deadlock instead.
    static StatementAttempt openOn(const QSqlDatabase& db);
    static StatementAttempt commitOn(const QSqlDatabase& db);
    static StatementAttempt rollbackOn(const QSqlDatabase& db);

    static constexpr int kLockWaitTimeout = 1205;
    static constexpr int kDeadlock = 1213;

private:
    bool onProgramConnection() const;

    QString m_connection;
    bool m_active = false;
};
