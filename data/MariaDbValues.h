#pragma once
// Values between Qt and the client library, read and bound the way Qt's
// MySQL driver reads and binds them, so that a list or a stored row does not
// change with the code that handled it: the program's own driver
// (data/MariaDbDriver) and the streamed reads (data/StreamedRead) share these.
#include <QByteArray>
#include <QMetaType>
#include <QVariant>
#include <mysql.h>

namespace MariaDbValues {

// The type a column's values get: whole numbers by width and sign, DECIMAL and
// floating point as double, DATE as QDate, DATETIME and TIMESTAMP as
// QDateTime, binary columns as QByteArray, everything else as text.
QMetaType::Type columnType(const MYSQL_FIELD& f);

// One cell of the text protocol (p null: SQL NULL, a null value of the type).
// Small whole numbers come back as int or uint, as the driver gives them.
QVariant textValue(QMetaType::Type type, const char* p, unsigned long len);

// The storage of one bound value while its statement runs.
struct Bound {
    QByteArray bytes;
    MYSQL_TIME time {};
    qint64 whole = 0;
    qint32 whole32 = 0;
    double real = 0;
    signed char flag = 0;
    my_bool isNull = 0;
};

// Binds v to a prepared statement's parameter as its own type, the way Qt's
// MySQL driver binds it (a null text, date or bytes as NULL; a number as a
// number; anything else as its text): the server gets the value, never a
// text to parse as SQL.  b must be zeroed; p keeps the value until the
// statement has run.
void bind(MYSQL_BIND& b, Bound& p, const QVariant& v);

}   // namespace MariaDbValues
