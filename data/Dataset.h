#pragma once
// A query plus its rows: what every window needs to show a list.  The SQL is
// held as lines so that the last line (the ORDER BY of a sortable list) can be
// replaced; parameters are bound by name without regard to case; rows are
// fetched once into memory; calculated fields are computed per row.  Each
// window owns its own Dataset, so closing one window never empties another's
// list.
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <exception>
#include <functional>

class Dataset;
struct StatementAttempt;

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset* ds);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Paint whole rows: return an invalid colour to leave a row as it is.
    std::function<QColor(int row)> rowColor;
    std::function<QColor(int row)> rowTextColor;
    // Shows a stored value as text; by default numbers and dates follow the locale.
    std::function<QString(int row, int col, const QVariant&)> displayText;

    // Column titles and alignment by field name (lower case), kept across reopening.
    QHash<QString, QString> titles;
    QHash<QString, int> alignments;

    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    void rowChanged(int row);

private:
    friend class Dataset;
    Dataset* m_ds;
};

class Dataset : public QObject {
    Q_OBJECT
public:
    using CalcFn = std::function<QVariant(const Dataset&, int row)>;

    // An empty connection name means the program's connection.
    explicit Dataset(QObject* parent = nullptr, const QString& connectionName = QString());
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

    // Rows and fields.
    int recordCount() const { return m_rows.size(); }
    int fieldCount() const { return m_fields.size(); }
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const;   // -1 when absent; case-insensitive
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    QVariant value(int row, int col) const;
    QVariant value(int row, const QString& field) const;
    // Values of the current row.
    QVariant value(const QString& field) const { return value(m_current, field); }
    QString text(const QString& field) const { return value(field).toString(); }
    int integer(const QString& field) const { return value(field).toInt(); }

    // Sorting by a column title: the field of the clicked column ("Calc" taken
    // off a decoded field, fioCalc sorts by surname) goes into an ORDER BY that
    // replaces the last line, and the rows are read again.  Ascending only.
    // Throws AppError for anything that is not a plain field name.
    void sortBy(const QString& field);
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
    bool eof() const { return m_current < 0 || m_current >= m_rows.size(); }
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

    DatasetModel* model() { return &m_model; }

signals:
    // Before the rows go: a view commits an editor still open, so the typed
    // value is staged and then posted with the rest.
    void aboutToClose();
    void opened();
    void closed();
    void currentChanged(int row);

private:
    struct Prepared {
        QString text;
        QStringList names;
        QList<int> marks;
    };
    Prepared prepareText() const;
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

    QString tableColumn(int col) const;
    std::exception_ptr settlePending();

    QString m_updateTable, m_keyField;
    QStringList m_editable;
    QHash<QString, QString> m_columnOf;   // lower-case field -> table column
    PendingEdits m_pendingPolicy = PendingEdits::Post;
    QHash<int, QHash<int, QVariant>> m_dirty;   // row -> col -> staged value (original kept in m_rows)

    DatasetModel m_model;
};
