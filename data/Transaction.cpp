#include "data/Transaction.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "data/AUnitDataMC.h"
#include "data/Errors.h"

namespace {

// Transactions open on connections other than the program's (a test's own).
QSet<QString>& open()
{
    // Connections belong to the thread that made them, and so do their transactions.
    static thread_local QSet<QString> names;
    return names;
}

QString resolved(const QString& name)
{
    return name.isEmpty() ? TDataMC::connectionName() : name;
}

// A cluster's node refuses a commit (as a deadlock) that lost to one of
// another node ordered before it, and may not have applied that one yet:
// the next run waits until it has, so that it reads what won.  A single
// server has nothing to wait for; a server without a cluster's settings
// refuses the statement, and the run goes on as it would have.
void catchUpWithCluster(const QString& connection)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.exec(QStringLiteral("SET STATEMENT wsrep_sync_wait=1 FOR SELECT 1"));
}

const QString kBegun = QStringLiteral("velmora_begun");
constexpr int kNoSuchSavepoint = 1305;

// Runs the statements in turn on one query; the attempt fails at the first
// refused, which is then its query's error.
StatementAttempt runAll(const QSqlDatabase& db, std::initializer_list<QString> statements)
{
    StatementAttempt a {QSqlQuery(db)};
    for (const QString& sql : statements) {
        a.mayHaveRun = true;
        if (!a.query.exec(sql))
            return a;
    }
    a.ok = true;
    return a;
}

// Ends the link: the server rolls back whatever it still holds open, and the
// next statement connects anew, with autocommit on.  The program's link goes
// through the data module, so that the lamp shows it.
void endLink(const QSqlDatabase& db)
{
    if (DataMC && db.connectionName() == TDataMC::connectionName()) {
        try {
            DataMC->disconnectDB();
            return;
        } catch (...) {
            // A list still reading on it could not be settled: closed all the same.
        }
    }
    QSqlDatabase link = db;
    link.close();
}

// After a transaction the link must be back in autocommit, or every later
// statement would run in an implicit transaction that nobody commits, and
// be lost with the link.  A link that cannot be turned back is ended.
void restoreAutocommit(const QSqlDatabase& db)
{
    bool restored = false;
    {
        QSqlQuery q(db);
        restored = q.exec(QStringLiteral("SET autocommit=1"));
    }
    if (!restored)
        endLink(db);
}

}   // namespace

StatementAttempt Transaction::openOn(const QSqlDatabase& db)
{
    return runAll(db,
        {QStringLiteral("SET autocommit=0"), QStringLiteral("START TRANSACTION"),
            QStringLiteral("SAVEPOINT ") + kBegun});
}

StatementAttempt Transaction::commitOn(const QSqlDatabase& db)
{
    StatementAttempt a = runAll(db, {QStringLiteral("RELEASE SAVEPOINT ") + kBegun, QStringLiteral("COMMIT")});
    if (!a.ok) {
        if (a.query.lastError().nativeErrorCode().toInt() == kNoSuchSavepoint)
            a.error = QSqlError(QStringLiteral("Сервер базы данных прервал транзакцию."), QString(),
                QSqlError::TransactionError, QString::number(kDeadlock));
        return a;
    }
    // Committed: what follows on the link is on its own again.
    restoreAutocommit(db);
    return a;
}

StatementAttempt Transaction::rollbackOn(const QSqlDatabase& db)
{
    // A refused ROLLBACK leaves the transaction open, and turning autocommit
    // on would commit it: the link is ended instead, which rolls it back.
    StatementAttempt a = runAll(db, {QStringLiteral("ROLLBACK")});
    if (!a.ok) {
        endLink(db);
        return a;
    }
    restoreAutocommit(db);
    return a;
}

bool Transaction::onProgramConnection() const
{
    return DataMC && m_connection == TDataMC::connectionName();
}

Transaction::Transaction(const QString& connectionName) : m_connection(resolved(connectionName))
{
    if (onProgramConnection()) {
        // The data module knows the link: it reconnects one lost before
        // the start and refuses a second transaction.
        DataMC->beginTransaction();
    } else {
        if (open().contains(m_connection))
            throw AppError(QStringLiteral("Вложенная транзакция не поддерживается"));
        const StatementAttempt begun = openOn(QSqlDatabase::database(m_connection, false));
        if (!begun.ok) {
            rollbackOn(QSqlDatabase::database(m_connection, false));
            throw DbError::from(begun.failure());
        }
        open().insert(m_connection);
    }
    m_active = true;
}

Transaction::~Transaction() noexcept
{
    if (!m_active)
        return;
    // Runs while an exception unwinds, too: nothing may leave here.  Should
    // the rollback itself fail (a list still reading on the link meets the
    // link's loss), the link is ended, which rolls back on the server, and
    // the transaction is over either way.
    try {
        if (onProgramConnection()) {
            DataMC->endTransaction();
        } else {
            open().remove(m_connection);
            rollbackOn(QSqlDatabase::database(m_connection, false));
        }
    } catch (...) {
        try {
            endLink(QSqlDatabase::database(m_connection, false));
            if (onProgramConnection())
                DataMC->endTransaction();
        } catch (...) {
        }
    }
}

// A commit refused as a deadlock stored nothing; on a cluster it is the usual
// way to lose to a workstation that changed the same rows through another
// node, and the server's words say nothing of that.
static DbError refusedCommit(const DbError& e)
{
    if (e.nativeCode() != Transaction::kDeadlock)
        return e;
    return DbError(QStringLiteral("Изменения не сохранены: те же данные в это время изменены с другого рабочего "
                                  "места. Повторите действие.\n\r")
            + e.message(),
        e.nativeCode());
}

void Transaction::commit()
{
    if (!m_active)
        return;
    m_active = false;
    if (onProgramConnection()) {
        try {
            DataMC->commitTransaction();
        } catch (const DbError& e) {
            DataMC->endTransaction();
            throw refusedCommit(e);
        } catch (...) {
            DataMC->endTransaction();
            throw;
        }
        DataMC->endTransaction();
        return;
    }
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const StatementAttempt done = commitOn(db);
    open().remove(m_connection);
    if (!done.ok) {
        const QSqlError e = done.failure();
        rollbackOn(db);
        throw refusedCommit(DbError::from(e));
    }
}

void Transaction::run(const std::function<void()>& work, int attempts, const QString& connectionName)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction t(connectionName);
            work();
            t.commit();
            return;
        } catch (const DbError& e) {
            // Another session held what this one needed; once it is through,
            // the same work may pass.
            const bool contention = e.nativeCode() == kDeadlock || e.nativeCode() == kLockWaitTimeout;
            if (!contention || attempt >= attempts)
                throw;
            if (e.nativeCode() == kDeadlock)
                catchUpWithCluster(resolved(connectionName));
        }
    }
}

bool Transaction::inProgress(const QString& connectionName)
{
    const QString name = resolved(connectionName);
    if (DataMC && name == TDataMC::connectionName())
        return DataMC->inTransaction();
    return open().contains(name);
}

bool Transaction::endedBy(int nativeCode)
{
    switch (nativeCode) {
    case kLockWaitTimeout:
    case kDeadlock:   // the server has rolled the transaction back
        return true;
    default:
        // A lost link (also the TLS layer of an encrypted one breaking):
        // the server rolls back what the session had begun.
        return DbError::isLostLink(nativeCode);
    }
}
