#pragma once
// A query plus its rows: what every window needs to show a list.  The SQL is
// held as lines so that the last line (the ORDER BY of a sortable list) can be
// replaced; parameters are bound by name without regard to case; rows are
// fetched once into memory; calculated fields are computed per row.  Each
// window owns its own Dataset, so closing one window never empties another's
// list.
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <exception>
#include <functional>
#include <memory>

struct StatementAttempt;
namespace StreamedRead {
class Stream;
}

class Dataset : public QObject {
    Q_OBJECT
public:
    using CalcFn = std::function<QVariant(const Dataset&, int row)>;

    // An empty connection name means the program's connection.
    explicit Dataset(QObject* parent = nullptr, const QString& connectionName = QString());
    ~Dataset() override;
    // Starts from a named query of the catalogue.
    static Dataset* fromCatalog(const QString& queryName, QObject* parent = nullptr);

    QString connectionName() const { return m_connection; }
    void setConnectionName(const QString& name) { m_connection = name; }

    // SQL text as lines.
    QStringList& sql() { return m_sql; }
    const QStringList& sql() const { return m_sql; }
    void setSql(const QStringList& lines);
    void setSqlText(const QString& text);   // split at line breaks
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }

    // Parameters, matched without regard to case.  Values stay until replaced.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    void clearParams() { m_params.clear(); }
    QStringList paramNames() const;   // in the order they appear in the text

    // Runs a statement that returns rows and keeps them.
    void open();
    // Opens on rows computed by the caller instead of a statement (a table a
    // window builds from a query's result); calculated fields are computed.
    void setRows(const QStringList& fields, QVector<QVector<QVariant>> rows);
    // Runs any other statement; returns the number of affected rows.
    int exec();
    void close();
    bool isOpen() const { return m_open; }
    QVariant lastInsertId() const { return m_lastInsertId; }

    // Reads hand their rows over while they arrive: open() returns with the
    // first screen of rows, the rest follow between events (rowsAppended) and
    // readEnded() tells the end.  Whatever needs every row (recordCount, a row
    // not read yet, locate, stepping past the rows read) takes the rest at
    // once, and so does a statement about to run on the same link.  Only
    // reads over the plain text protocol go so; others read every row first.
    void setProgressive(bool on) { m_progressive = on; }
    bool isReading() const { return m_stream != nullptr; }
    // The rows read so far, without waiting for the rest.
    int rowsRead() const { return m_rows.size(); }
    // Takes every row still to come now.
    void completeRead();
    // After readEnded(): throws the failure that ended the read early (the
    // rows are gone then and the dataset closed), once.
    void throwReadError();

    // Every statement the datasets run, as sent (text, values of its
    // placeholders in order) with the rows it gave (-1 for one that gives
    // none); a benchmark replays them.  Empty: nothing is told.
    using StatementLog = std::function<void(const QString& text, const QVariantList& values, int rows)>;
    static void setStatementLog(StatementLog log);

    // Rows and fields.
    int recordCount() const;
    int fieldCount() const { return m_fields.size(); }
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const;   // -1 when absent; case-insensitive
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    QVariant value(int row, int col) const;
    QVariant value(int row, const QString& field) const;
    // Values of the current row.
    QVariant value(const QString& field) const { return value(m_current, field); }
    QString text(const QString& field) const { return value(field).toString(); }
    // A cell as a list shows it: numbers with the locale's decimal separator
    // and no digit grouping (a score of 1234,5 reads "1234,5", and reads back
    // as typed), dates in the locale's short form.
    QString displayText(int row, int col) const;
    // A cell as an editor starts from: numbers as displayText writes them.
    QVariant editValue(int row, int col) const;
    int integer(const QString& field) const { return value(field).toInt(); }

    // Sorting by a column title: the field of the clicked column ("Calc" taken
    // off a decoded field, fioCalc sorts by surname) goes into an ORDER BY that
    // replaces the last line, and the rows are read again.  Ascending only.
    // Throws AppError for anything that is not a plain field name.
    void sortBy(const QString& field);
    // The same ORDER BY, without reading: the next open() reads in that order.
    void setOrderBy(const QString& field);
    // The column sortBy() orders by for a field of the list.
    static QString sortColumn(const QString& field);

    void addCalcField(const QString& name, CalcFn fn);
    // Changes each time the rows are read anew: calculated fields key their
    // column look-ups on it.
    quint64 generation() const { return m_generation; }

    // The current row: -1 when there are no rows.
    int current() const { return m_current; }
    void setCurrent(int row);
    bool first();
    bool next();
    bool eof() const;
    // Makes the first row whose field equals value current.
    bool locate(const QString& field, const QVariant& value);

    // Editing: cells of the named columns may be changed and posted as one
    // UPDATE of `table` by its key.  Only these columns may ever be posted.
    // columnOf names the table's column of a field where the query renamed it
    // (an aliased key: "B.id as Bid" gives {"Bid", "id"}).
    void setUpdateTable(const QString& table, const QString& keyField, const QStringList& editableFields,
        const QHash<QString, QString>& columnOf = {});
    bool isEditable(int col) const;
    // Stages a change; post() writes the staged changes of a row.
    void setValue(int row, int col, const QVariant& v);
    bool isDirty(int row) const { return m_dirty.contains(row); }
    bool hasPending() const { return !m_dirty.isEmpty(); }
    void post(int row);
    void cancel(int row);

    // What happens to staged changes when the rows are closed or read again
    // (close(), open(), sortBy()): posted (the default) or dropped.  A change
    // the server refuses is dropped and its error thrown once the rows have
    // been read again, so the list shows what is stored.  A Dataset destroyed
    // with staged changes drops them (a destructor cannot report a refusal):
    // a window with an editable grid closes its Dataset when it closes.
    enum class PendingEdits { Post, Drop };
    void setPendingEdits(PendingEdits policy) { m_pendingPolicy = policy; }
    // Posts every staged change now (first error thrown after trying all).
    void postPending();
    // Forgets every staged change, restoring the rows as read.
    void dropPending();

signals:
    // Before the rows go: a view commits an editor still open, so the typed
    // value is staged and then posted with the rest.
    void aboutToClose();
    void opened();
    void closed();
    void currentChanged(int row);
    // Around every change of the rows (read, given or closed): a view
    // resets between the two.
    void rowsAboutToChange();
    void rowsChanged();
    // One row's values changed (staged or dropped edits).
    void rowEdited(int row);
    // Around rows first..last joining the end of a read in progress.
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended();
    // A read that handed its rows over while they arrived has ended: every
    // row is in, or it failed (throwReadError).
    void readEnded();

private:
    struct Prepared {
        QString text;
        QStringList names;
        QList<int> marks;
    };
    Prepared prepareText() const;
    QVariantList boundValues(const Prepared& p) const;
    void bindAll(class QSqlQuery& q, const Prepared& p) const;
    QString withNumbersWritten(const Prepared& p) const;
    class QSqlQuery run(bool forwardOnly, bool write) const;
    class QSqlQuery execute(const std::function<StatementAttempt(const QSqlDatabase&)>& attempt, bool write) const;
    void computeCalc(int row);
    // The end of reading rows (from a statement or given): calculated
    // fields, the first row current, the model and the signals.
    void finishOpen(std::exception_ptr refused);
    // Takes rows read or given as the dataset's rows.
    void adopt(QStringList fields, QVector<QVector<QVariant>> rows, std::exception_ptr refused);
    QSqlDatabase database() const;
    // The reading of a read in progress: rows taken for about `budgetMs`
    // (every row left when negative), appended, and the end told.
    void takeRows(int budgetMs);
    void scheduleRows();
    void appendRows(QVector<QVector<QVariant>> rows);
    void endRead(std::exception_ptr failure);
    // The rows go, without a word on staged edits (views reset, closed() told).
    void dropRows();
    void log(const QString& text, const QVariantList& values, int rows) const;

    QString m_connection;
    QStringList m_sql;
    QHash<QString, QVariant> m_params;   // lower-case name -> value
    QStringList m_fields;   // stored fields, then calculated ones
    mutable QHash<QString, int> m_index;   // case-folded name -> first column of that name
    mutable QHash<QString, int> m_exactIndex;   // each field's own spelling -> the same column
    int m_storedCount = 0;
    quint64 m_generation = 0;
    QVector<QVector<QVariant>> m_rows;
    QVector<QPair<QString, CalcFn>> m_calc;
    int m_current = -1;
    bool m_open = false;
    QVariant m_lastInsertId;

    bool m_progressive = false;
    std::unique_ptr<StreamedRead::Stream> m_stream;   // the read in progress
    QString m_streamText;   // its statement, for the log
    bool m_taking = false;
    bool m_rowsScheduled = false;
    std::exception_ptr m_readError;

    QString tableColumn(int col) const;
    std::exception_ptr settlePending();

    QString m_updateTable, m_keyField;
    QStringList m_editable;
    QHash<QString, QString> m_columnOf;   // lower-case field -> table column
    PendingEdits m_pendingPolicy = PendingEdits::Post;
    QHash<int, QHash<int, QVariant>> m_dirty;   // row -> col -> staged value (original kept in m_rows)
};
