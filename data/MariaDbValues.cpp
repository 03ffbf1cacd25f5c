#include "data/MariaDbValues.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <charconv>
#include <mysql.h>
#include <type_traits>

namespace MariaDbValues {

QMetaType::Type columnType(const MYSQL_FIELD& f)
{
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
    case MYSQL_TYPE_GEOMETRY: return (f.flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString;
    default: return QMetaType::QString;   // TIME (beyond a day's hours), BIT, ENUM, SET
    }
}

namespace {

template <typename T>
QVariant wholeNumber(const char* p, unsigned long len)
{
    T v {};
    const auto [end, ec] = std::from_chars(p, p + len, v);
    if (ec == std::errc() && end == p + len)
        return QVariant(v);
    // Whatever the fast path does not take reads as the driver reads it.
    const QString text = QString::fromUtf8(p, qsizetype(len));
    if constexpr (std::is_signed_v<T>)
        return QVariant(T(text.toLongLong()));
    else
        return QVariant(T(text.toULongLong()));
}

}   // namespace

QVariant textValue(QMetaType::Type type, const char* p, unsigned long len)
{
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
        bool ok = false;
        v = QString::fromUtf8(p, qsizetype(len)).toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case QMetaType::QByteArray: return QByteArray(p, qsizetype(len));
    case QMetaType::QDate:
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

}   // namespace MariaDbValues
