#pragma once
// The values of a result as the client library gives them, read the way Qt's
// MySQL driver reads them, so that a list does not change with the code that
// read it: the program's own driver (data/MariaDbDriver) and the streamed
// reads (data/StreamedRead) share these.
#include <QMetaType>
#include <QVariant>

struct st_mysql_field;

namespace MariaDbValues {

// The type a column's values get: whole numbers by width and sign, DECIMAL and
// floating point as double, DATE as QDate, DATETIME and TIMESTAMP as
// QDateTime, binary columns as QByteArray, everything else as text.
QMetaType::Type columnType(const st_mysql_field& f);

// One cell of the text protocol (p null: SQL NULL, a null value of the type).
// Small whole numbers come back as int or uint, as the driver gives them.
QVariant textValue(QMetaType::Type type, const char* p, unsigned long len);

}   // namespace MariaDbValues
