#pragma once
// A read over the plain text protocol straight on the client handle, its rows
// taken as the server sends them: no copy of the whole result is held beside
// the rows (the driver of Qt stores every result first), and whole numbers go
// into their cells without a text in between.  The cells are the values the
// QMYSQL driver gives for the same text result: the same types, NULL as a null
// value of the column's type.
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

#include "data/AUnitDataMC.h"

namespace StreamedRead {

struct Rows {
    QStringList fields;
    QVector<QVector<QVariant>> rows;
};

// Whether db is a connection this read can use.
bool available(const QSqlDatabase& db);

// Runs sql and reads its rows into out, each row widened by extraColumns
// empty cells; one try for TDataMC::runStatement (out is emptied first, so a
// second try starts afresh).  A failure leaves the link ready for the next
// statement.
StatementAttempt run(const QSqlDatabase& db, const QString& sql, int extraColumns, Rows& out);

}   // namespace StreamedRead

namespace StreamedRead {

// Runs sql and hands its rows on while the server still sends them: `start`
// first gets the fields, then `rows` the rows in batches of up to batchSize,
// each cell as run() reads it.  One try for TDataMC::runStatement: a second
// try calls `start` again, and what was handed on before is void.  An
// exception of `start` or `rows` ends the read (the link stays usable for the
// next statement) and leaves this function.
StatementAttempt runInBatches(const QSqlDatabase& db, const QString& sql, int batchSize,
    const std::function<void(const QStringList& fields)>& start,
    const std::function<void(QVector<QVector<QVariant>>&& rows)>& rows);

}   // namespace StreamedRead
