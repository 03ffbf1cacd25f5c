#include "data/StreamedRead.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <charconv>
#include <memory>
#include <mysql.h>

namespace StreamedRead {

namespace {

// The driver's reading of a column's type.
QMetaType::Type typeOf(const MYSQL_FIELD& f)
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
    default: return QMetaType::QString;
    }
}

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

QVariant cell(QMetaType::Type type, const char* p, unsigned long len)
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

QSqlError errorOf(MYSQL* h)
{
    return QSqlError(QStringLiteral("Unable to execute query"), QString::fromUtf8(mysql_error(h)),
        QSqlError::StatementError, QString::number(mysql_errno(h)));
}

// Results after the first (a procedure's status) are read to their end, so
// the link is ready for the next statement.
void drain(MYSQL* h)
{
    while (mysql_more_results(h) && mysql_next_result(h) == 0)
        if (MYSQL_RES* r = mysql_use_result(h))
            mysql_free_result(r);
}

}   // namespace

bool available(const QSqlDatabase& db)
{
    const QString driver = db.driverName();
    return driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB");
}

StatementAttempt run(const QSqlDatabase& db, const QString& sql, int extraColumns, Rows& out)
{
    out = Rows();
    StatementAttempt a;
    MYSQL* h = mysqlHandle(db);
    if (!h) {
        a.error = QSqlError(QStringLiteral("Нет соединения с базой данных"), QString(), QSqlError::ConnectionError,
            QStringLiteral("2006"));
        return a;
    }
    const QByteArray text = sql.toUtf8();
    a.mayHaveRun = true;
    if (mysql_real_query(h, text.constData(), (unsigned long)text.size()) != 0) {
        a.error = errorOf(h);
        return a;
    }
    // Freed on every way out, an exception included: freeing an unfinished
    // result reads the rest of it, so the link stays usable.
    std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> owned(mysql_use_result(h), &mysql_free_result);
    MYSQL_RES* res = owned.get();
    if (!res) {
        if (mysql_field_count(h) != 0) {
            a.error = errorOf(h);
            return a;
        }
        drain(h);
        a.ok = true;   // a statement without rows
        return a;
    }
    const unsigned n = mysql_num_fields(res);
    const MYSQL_FIELD* fields = mysql_fetch_fields(res);
    QVector<QMetaType::Type> types(static_cast<qsizetype>(n));
    for (unsigned i = 0; i < n; ++i) {
        out.fields << QString::fromUtf8(fields[i].name);
        types[int(i)] = typeOf(fields[i]);
    }
    const int width = int(n) + extraColumns;
    // Lists repeat their texts (the school, the olympiad, the status) row
    // after row: a text equal to the one above shares its storage.
    QVector<QString> above(static_cast<qsizetype>(n));
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* lengths = mysql_fetch_lengths(res);
        QVector<QVariant> r(width);
        for (int i = 0; i < int(n); ++i) {
            QVariant v = cell(types.at(i), row[i], lengths[i]);
            if (types.at(i) == QMetaType::QString && row[i]) {
                const QString& t = *static_cast<const QString*>(v.constData());
                if (t == above.at(i))
                    v = QVariant(above.at(i));
                else
                    above[i] = t;
            }
            r[i] = std::move(v);
        }
        out.rows.push_back(std::move(r));
    }
    if (mysql_errno(h)) {
        a.error = errorOf(h);
        out = Rows();
        return a;
    }
    owned.reset();   // before the next result can be asked for
    drain(h);
    a.ok = true;
    return a;
}

}   // namespace StreamedRead
