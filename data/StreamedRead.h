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

struct st_mysql_res;

namespace StreamedRead {

struct Rows {
    QStringList fields;
    QVector<QVector<QVariant>> rows;
};

// Whether db is a connection this read can use.
bool available(const QSqlDatabase& db);

// A read taken in parts: started, then its rows fetched a batch at a time
// while the program goes on between batches (a long list shows its first
// rows while the rest arrive).  Until it ends the link carries nothing else,
// so a statement about to run on the same link first has the open read
// settled (settleOpen): its owner takes the rest of the rows, or the read is
// ended and what is left of it read and dropped.
class Stream {
public:
    Stream() = default;
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Sends sql and takes the result's fields; one try for
    // TDataMC::runStatement.  Each row is widened by extraColumns empty cells.
    StatementAttempt start(const QSqlDatabase& db, const QString& sql, int extraColumns, QStringList& fields);
    // Appends up to maxRows rows to out (every row left when maxRows < 0);
    // false once the last row has been taken.  A failure of the link or the
    // server ends the read and throws DbError.
    bool fetch(QVector<QVector<QVariant>>& out, int maxRows);
    bool active() const { return m_res != nullptr; }
    // The failure fetch() threw, as the server or the client library told it.
    QSqlError lastError() const { return m_error; }
    // Ends the read: the rows not taken are read and dropped, so the link is
    // ready for the next statement.
    void finish();

    // Called when another statement needs the link of this open read: the
    // owner takes the rest of the rows and finishes.  Without it the read is
    // finished and the rest dropped.
    std::function<void()> onSettle;

private:
    friend void settleOpen(const QSqlDatabase& db);
    static void settle(Stream* read);
    QSqlError m_error;
    st_mysql* m_handle = nullptr;
    st_mysql_res* m_res = nullptr;
    QVector<QMetaType::Type> m_types;
    QVector<QString> m_above;
    int m_width = 0;
};

// Before a statement runs on db: the read still open on its link, if any,
// is settled (Stream::onSettle).
void settleOpen(const QSqlDatabase& db);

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
