#pragma once
// One statement of the program's driver (data/MariaDbDriver.h).  A result's
// rows are read in full when the statement runs, so the link is free for the
// next statement at once and a lost link is met by the statement itself, not
// by a later fetch; every way of moving through the rows then works.
#include <QSqlRecord>
#include <QSqlResult>
#include <QVector>

class MariaDbDriver;
struct st_mysql;
struct st_mysql_stmt;
struct st_mysql_res;

class MariaDbResult : public QSqlResult {
public:
    explicit MariaDbResult(const MariaDbDriver* driver);
    ~MariaDbResult() override;

protected:
    bool reset(const QString& query) override;   // a text statement
    bool prepare(const QString& query) override;   // positional placeholders
    bool exec() override;   // the prepared statement with the bound values
    bool fetch(int i) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    QVariant data(int field) override;
    bool isNull(int field) override;
    int size() override;
    int numRowsAffected() override;
    QVariant lastInsertId() const override;
    QSqlRecord record() const override;

private:
    st_mysql* link() const;
    void clearRows();
    void closeStatement();
    bool fail(const QSqlError& e);
    bool statementFailed(const QString& what);
    void describe(st_mysql_res* meta);
    bool readTextRows(st_mysql_res* res);
    bool readStatementRows();
    QVariant fromDoubleText(const QByteArray& text) const;

    st_mysql_stmt* m_stmt = nullptr;
    QSqlRecord m_record;
    QVector<QMetaType::Type> m_types;
    QVector<QVector<QVariant>> m_rows;
    int m_affected = -1;
    quint64 m_insertId = 0;
};
