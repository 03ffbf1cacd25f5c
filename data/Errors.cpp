/*
 * Converts a Qt SQL error into a DbError that carries the server's wording.
 */
#include "data/Errors.h"

#include <QSqlError>

DbError DbError::from(const QSqlError& e)
{
    const QString text = e.databaseText();
    return DbError(text.isEmpty() ? e.text() : text, e.nativeErrorCode().toInt());
}
