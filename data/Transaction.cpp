#include "data/Transaction.h"

#include "data/AUnitDataMC.h"
#include "data/Errors.h"

Transaction::Transaction()
{
    if (!DataMC)
        throw AppError(QStringLiteral("Нет модуля данных: транзакция невозможна"));
    DataMC->beginTransaction();
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open && DataMC)
        DataMC->endTransaction();
}

void Transaction::commit()
{
    if (!m_open)
        throw AppError(QStringLiteral("Транзакция уже завершена"));
    try {
        DataMC->commitTransaction();
    } catch (...) {
        m_open = false;
        DataMC->endTransaction();
        throw;
    }
    m_open = false;
    DataMC->endTransaction();
}
