/*
 * Fills a Dataset's identity parameters from the session, and isNamed decides which parameter
 * names count.
 */
#include "data/Session.h"

#include "data/Dataset.h"

static bool isNamed(const QString& param, QLatin1String name, bool numbered)
{
    if (!param.startsWith(name, Qt::CaseInsensitive))
        return false;
    // Past the name, only digits are allowed, and only when numbered: areaID2 matches, while
    // userID2 and areaIDx do not.
    for (qsizetype i = name.size(); i < param.size(); ++i)
        if (!numbered || !param.at(i).isDigit())
            return false;
    return true;
}

void Session::bind(Dataset& ds) const
{
    for (const QString& n : ds.paramNames()) {
        if (isNamed(n, QLatin1String("areaID"), true))
            ds.setParam(n, areaID);
        else if (isNamed(n, QLatin1String("userID"), false))
            ds.setParam(n, userID);
    }
}
