#pragma once
// Runs a statement of the query catalogue the way the program sends it (lines
// joined by line breaks, parameters bound by name) inside a transaction that
// is rolled back, so a statement that writes leaves the database as it was.
#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "data/SqlCatalog.h"

struct RunResult {
    bool ok = false;
    QString error;
    int rows = -1;   // rows returned by a SELECT, -1 for other statements
};

// A plausible value for a parameter of the catalogue: text parameters get
// text, dates a date, scores a number, everything else (ids, classes, flags)
// an integer.  `overrides` (keys in lower case) wins.
inline QVariant plausibleValue(const QString& param, const QHash<QString, QVariant>& overrides = {})
{
    const QString p = param.toLower();
    if (overrides.contains(p))
        return overrides.value(p);
    static const QStringList text {"login", "logins", "surname", "name", "patronymic", "phone", "email", "newpassword",
        "passwordc", "passwordhash", "placework", "postwork", "searchstr", "searchstring", "citizenship", "snils",
        "inn", "post", "educationalorg", "placeofwork", "fullname", "adress", "newnamefile"};
    static const QStringList dates {
        "lastenter", "datein", "dateout", "datecreate", "datelastenter", "birthday", "datereg"};
    static const QStringList scores {"result", "prizewinnermin", "prizewinnermax", "winner", "passingscore"};
    if (text.contains(p))
        return QStringLiteral("");   // empty, not NULL: LIKE concat('%',:s,'%') must match
    if (dates.contains(p))
        return QDate::currentDate();
    if (scores.contains(p))
        return 1.0;
    return 1;
}

inline RunResult runCatalogQuery(QSqlDatabase db, const QString& name, const QHash<QString, QVariant>& overrides = {})
{
    RunResult r;
    if (!db.transaction()) {
        r.error = QStringLiteral("no transaction: ") + db.lastError().text();
        return r;
    }
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const QString sql = SqlCatalog::lines(name).join(QLatin1Char('\n'));
        if (!q.prepare(sql)) {
            r.error = q.lastError().text();
        } else {
            for (const QString& p : SqlCatalog::params(name))
                q.bindValue(QLatin1Char(':') + p, plausibleValue(p, overrides));
            if (!q.exec()) {
                r.error = q.lastError().text();
            } else {
                r.ok = true;
                if (q.isSelect()) {
                    r.rows = 0;
                    while (q.next())
                        ++r.rows;
                }
            }
        }
    }
    db.rollback();
    return r;
}
