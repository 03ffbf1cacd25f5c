#include "data/Transaction.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>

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

}   // namespace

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
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (!db.transaction())
            throw DbError::from(db.lastError());
        open().insert(m_connection);
    }
    m_active = true;
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    if (onProgramConnection()) {
        DataMC->endTransaction();
    } else {
        QSqlDatabase::database(m_connection, false).rollback();
        open().remove(m_connection);
    }
}

void Transaction::commit()
{
    if (!m_active)
        return;
    m_active = false;
    if (onProgramConnection()) {
        try {
            DataMC->commitTransaction();
        } catch (...) {
            DataMC->endTransaction();
            throw;
        }
        DataMC->endTransaction();
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const bool ok = db.commit();
    open().remove(m_connection);
    if (!ok) {
        const QSqlError e = db.lastError();
        db.rollback();
        throw DbError::from(e);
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
