#pragma once
// Statements that must succeed together run inside one Transaction on the
// program's connection: it rolls back unless commit() is called.
//
//     Transaction t;      // START TRANSACTION
//     a.exec(); b.exec(); // a lost link here is reported, never retried
//     t.commit();
//
// A link lost inside it is not reconnected while it lives: the server has
// rolled everything back, so nothing may run as if it still held.  The next
// statement after it reconnects.  One transaction at a time.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DbError when the server refuses; nothing is stored then.
    void commit();

private:
    bool m_open = false;
};
