#pragma once
// The statement of the participants report, assembled from the ticked keys.
// Only integers are written into it.
#include <QList>
#include <QStringList>

namespace Statistic7MSql {

struct Filter {
    QList<int> olympiads;
    QList<int> schools;
    QList<int> classes;
    int level = 0;   // stage (levelolimpID)
    int period = 0;   // school year
    int area = 0;
};

// The lines of the report statement: every entry once, with the pupil's
// first mentor of that olympiad and year when there is one.
QStringList reportSql(const Filter& f);

}   // namespace Statistic7MSql
