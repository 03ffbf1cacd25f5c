/*
 * Converts between column metadata, text-protocol cells and Qt values, and fills MYSQL_BIND
 * entries for prepared-statement parameters. columnType picks a Qt type for each column, and
 * textValue parses one cell into that type. bind points a MYSQL_BIND at a Bound that holds the
 * value's storage, so that Bound must outlive the statement's run.
 */
#include "data/MariaDbValues.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <charconv>
#include <mysql.h>
#include <type_traits>

namespace MariaDbValues {

QMetaType::Type columnType(const MYSQL_FIELD& f)
{
    // UNSIGNED_FLAG chooses the unsigned Qt type for each whole-number width; YEAR is the
    // exception and is always Int.
    const bool isUnsigned = f.flags & UNSIGNED_FLAG;
    switch (f.type) {
    case MYSQL_TYPE_TINY: return isUnsigned ? QMetaType::UChar : QMetaType::Char;
    case MYSQL_TYPE_SHORT: return isUnsigned ? QMetaType::UShort : QMetaType::Short;
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24: return isUnsigned ? QMetaType::UInt : QMetaType::Int;
    case MYSQL_TYPE_YEAR: return QMetaType::Int;
    case MYSQL_TYPE_LONGLONG: return isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return QMetaType::Double;
    case MYSQL_TYPE_DATE: return QMetaType::QDate;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return QMetaType::QDateTime;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    // BINARY_FLAG separates binary strings and blobs from text columns of the same field type.
    case MYSQL_TYPE_GEOMETRY: return (f.flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString;
    default: return QMetaType::QString;   // TIME (beyond a day's hours), BIT, ENUM, SET
    }
}

namespace {

template <typename T>
QVariant wholeNumber(const char* p, unsigned long len)
{
    T v {};
    // Takes the fast path only when the whole text is a number of type T: "42" gives 42, while
    // "4x" stops at the x and falls back.
    const auto [end, ec] = std::from_chars(p, p + len, v);
    if (ec == std::errc() && end == p + len)
        return QVariant(v);
    // Whatever the fast path does not take reads as the driver reads it.
    const QString text = QString::fromUtf8(p, qsizetype(len));
    // toLongLong and toULongLong return 0 for a non-number, so "abc" reads as 0 of T.
    if constexpr (std::is_signed_v<T>)
        return QVariant(T(text.toLongLong()));
    else
        return QVariant(T(text.toULongLong()));
}

// A value bound as NULL: no value, or a null text, bytes, date or time (as
// Qt's drivers take them).
bool isNullValue(const QVariant& v)
{
    // Covers both an invalid QVariant and one holding a null-constructed value.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    // An empty but non-null QString counts as a value and is bound as empty text, not as NULL.
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime: return static_cast<const QTime*>(v.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime*>(v.constData())->isNull();
    default: return false;
    }
}

}   // namespace

QVariant textValue(QMetaType::Type type, const char* p, unsigned long len)
{
    // In the text protocol, a null pointer is SQL NULL.
    if (!p)
        return QVariant(QMetaType(type));
    switch (type) {
    case QMetaType::LongLong: return wholeNumber<qlonglong>(p, len);
    case QMetaType::ULongLong: return wholeNumber<qulonglong>(p, len);
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::Int: return wholeNumber<int>(p, len);
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt: return wholeNumber<uint>(p, len);
    case QMetaType::Double: {
        // The driver's default precision: a double, or no value for a text
        // that is not a number.
        double v = 0;
        const auto [end, ec] = std::from_chars(p, p + len, v);
        if (ec == std::errc() && end == p + len)
            return QVariant(v);
        // Empty text fails both parses and comes back as an invalid QVariant.
        bool ok = false;
        v = QString::fromUtf8(p, qsizetype(len)).toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case QMetaType::QByteArray: return QByteArray(p, qsizetype(len));
    case QMetaType::QDate:
        // An empty cell gives a null QDate; anything else is parsed as an ISO date.
        return len ? QDate::fromString(QString::fromLatin1(p, qsizetype(len)), Qt::ISODate) : QDate();
    case QMetaType::QDateTime: {
        if (!len)
            return QDateTime();
        QString text = QString::fromLatin1(p, qsizetype(len));
        if (text.size() == 14)   // yyyyMMddhhmmss
            text.insert(4, u'-').insert(7, u'-').insert(10, u'T').insert(13, u':').insert(16, u':');
        return QDateTime::fromString(text, Qt::ISODate);
    }
    default: return QString::fromUtf8(p, qsizetype(len));
    }
}

void bind(MYSQL_BIND& b, Bound& p, const QVariant& v)
{
    p.isNull = isNullValue(v);
    // is_null points into p, so the NULL flag lives as long as the Bound.
    b.is_null = &p.isNull;
    if (p.isNull) {
        b.buffer_type = MYSQL_TYPE_NULL;
        return;
    }
    const auto setTime = [&](enum_field_types type, enum_mysql_timestamp_type kind, QDate d, QTime t) {
        // Parts that are invalid are bound as zeros; a QDate comes with an invalid QTime, so its
        // hour, minute and second are 0.
        p.time.year = unsigned(d.isValid() ? d.year() : 0);
        p.time.month = unsigned(d.isValid() ? d.month() : 0);
        p.time.day = unsigned(d.isValid() ? d.day() : 0);
        p.time.hour = unsigned(t.isValid() ? t.hour() : 0);
        p.time.minute = unsigned(t.isValid() ? t.minute() : 0);
        p.time.second = unsigned(t.isValid() ? t.second() : 0);
        // Milliseconds become microseconds: 250 ms is sent as 250000.
        p.time.second_part = t.isValid() ? (unsigned long)(t.msec()) * 1000 : 0;
        p.time.time_type = kind;
        b.buffer_type = type;
        b.buffer = &p.time;
        b.buffer_length = sizeof(MYSQL_TIME);
    };
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        // Copied into p, so the buffer pointer stays valid after v is gone.
        p.bytes = v.toByteArray();
        b.buffer_type = MYSQL_TYPE_BLOB;
        b.buffer = p.bytes.data();
        b.buffer_length = (unsigned long)p.bytes.size();
        return;
    case QMetaType::QDate: setTime(MYSQL_TYPE_DATE, MYSQL_TIMESTAMP_DATE, v.toDate(), QTime()); return;
    case QMetaType::QTime: setTime(MYSQL_TYPE_TIME, MYSQL_TIMESTAMP_TIME, QDate(), v.toTime()); return;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        setTime(MYSQL_TYPE_DATETIME, MYSQL_TIMESTAMP_DATETIME, dt.date(), dt.time());
        return;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
        // A UInt is stored in qint32's bits and is_unsigned tells the library to read them as
        // unsigned; 4000000000u keeps its bits this way.
        p.whole32 = v.typeId() == QMetaType::Int ? v.toInt() : qint32(v.toUInt());
        b.buffer_type = MYSQL_TYPE_LONG;
        b.buffer = &p.whole32;
        b.is_unsigned = v.typeId() == QMetaType::UInt;
        return;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        p.whole = v.typeId() == QMetaType::LongLong ? v.toLongLong() : qint64(v.toULongLong());
        b.buffer_type = MYSQL_TYPE_LONGLONG;
        b.buffer = &p.whole;
        b.is_unsigned = v.typeId() == QMetaType::ULongLong;
        return;
    case QMetaType::Bool:
        // Sent as a one-byte TINY holding 1 or 0.
        p.flag = v.toBool() ? 1 : 0;
        b.buffer_type = MYSQL_TYPE_TINY;
        b.buffer = &p.flag;
        return;
    case QMetaType::Double:
        p.real = v.toDouble();
        b.buffer_type = MYSQL_TYPE_DOUBLE;
        b.buffer = &p.real;
        return;
    default:
        // Everything else is sent as UTF-8 text; with b.length left null, the library takes
        // buffer_length as the value's length.
        p.bytes = v.toString().toUtf8();
        b.buffer_type = MYSQL_TYPE_STRING;
        b.buffer = p.bytes.data();
        b.buffer_length = (unsigned long)p.bytes.size();
        return;
    }
}

}   // namespace MariaDbValues
