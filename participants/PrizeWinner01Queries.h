#pragma once
// The success dynamics: the years on record, the chosen olympiads, the area's
// winners and prize-winners among them, and every stage entry of those pupils
// in those olympiads.  A fixed number of statements, whatever the number of
// pupils, years and olympiads; only integers are written into them.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Workbook;

namespace PrizeWinner01Sql {

QString yearsSql();
QString olympiadsSql(const QList<int>& olympiads);
QStringList pupilsSql(const QList<int>& olympiads, int area);
QString historySql(const QList<int>& olympiads, int area);

}   // namespace PrizeWinner01Sql

// What the sheet is made of.
struct TYear {
    int id = 0;
    QString name;   // cut to 10 characters
};
struct Tolimp {
    int id = 0;
    QString name;
};

struct DynamicsData {
    struct Pupil {
        int userID = 0;
        QString surname, name, patronymic;   // decoded
        QString areaName, fullname;
    };
    struct Key {
        int user, edu, level, period;
        bool operator==(const Key& o) const
        {
            return user == o.user && edu == o.edu && level == o.level && period == o.period;
        }
    };
    QList<TYear> periods;
    QList<Tolimp> Olimp;
    QList<Pupil> pupils;
    // The status of the first entry of a pupil in an olympiad at a stage in a year.
    QHash<Key, int> status;

    int lastColumn() const { return int(Olimp.size() * periods.size() * 3 + 6); }
};

size_t qHash(const DynamicsData::Key& k, size_t seed = 0);

// Reads everything the sheet needs for the ticked olympiads of the area
// (without the statuses when withHistory is false).
DynamicsData readDynamics(const QList<int>& olympiads, int area, bool withHistory = true);

// Writes the sheet, its rows streamed: afterwards wb is the writer's until
// wb.save() (Workbook::startStreaming).  step(n) after each pupil.
void writeDynamics(Workbook& wb, const DynamicsData& d, const std::function<void(int)>& step = {});
