#pragma once
// Looks pupils of a listed rating up by name, as the score import and the
// edit dialog do: the stored (encoded) surname, name and patronymic must each
// begin with the searched one, letter case aside, and of several matches the
// first in the list's order wins.  Sorted by surname, so an import of
// thousands of names against a rating of thousands of rows stays quick.
#include <QString>
#include <QVector>

class Dataset;

struct PupilName {
    QString surname, name, patronymic;   // encoded as tkz_users stores them
};

class PupilIndex {
public:
    explicit PupilIndex(const Dataset& rating);
    // Row of the first match in the list's order, or -1.
    int find(const PupilName& searched) const;

private:
    struct Entry {
        QString surname, name, patronymic;   // lower case
        int row;
    };
    QVector<Entry> m_entries;   // by surname, then row
};
