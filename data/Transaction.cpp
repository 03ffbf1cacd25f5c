#include "data/Transaction.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>

#include "data/AUnitDataMC.h"
#include "data/Errors.h"

namespace {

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

}  // namespace

Transaction::Transaction(const QString& connectionName) : m_connection(resolved(connectionName))
{
    if (open().contains(m_connection))
        throw AppError(QStringLiteral("Вложенная транзакция не поддерживается"));
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen() && DataMC && m_connection == TDataMC::connectionName())
        DataMC->connectDB();
    if (!db.transaction()) {
        const QSqlError e = db.lastError();
        throw DbError(e.text(), e.nativeErrorCode().toInt());
    }
    m_active = true;
    open().insert(m_connection);
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    QSqlDatabase::database(m_connection, false).rollback();
    open().remove(m_connection);
}

void Transaction::commit()
{
    if (!m_active)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const bool ok = db.commit();
    m_active = false;
    open().remove(m_connection);
    if (!ok) {
        const QSqlError e = db.lastError();
        db.rollback();
        throw DbError(e.text(), e.nativeErrorCode().toInt());
    }
}

bool Transaction::inProgress(const QString& connectionName)
{
    return open().contains(resolved(connectionName));
}

bool Transaction::endedBy(int nativeCode)
{
    switch (nativeCode) {
    case 1205:   // lock wait timeout
    case 1213:   // deadlock: the server has rolled the transaction back
    case 1053:   // server shutdown in progress
    case 1927:   // connection killed
    case 2006:   // server has gone away
    case 2013:   // lost connection during query
    case 2055:   // lost connection (system error)
    case 4031:   // disconnected by the server
        return true;
    default:
        return false;
    }
}
