#pragma once
// Looks pupils of a listed rating up by name, as the score import does: the
// stored (encoded) surname, name and patronymic must each equal the searched
// part whole, letter case aside, and of several matches the first in the
// list's order wins.  A name lacking any of the three parts matches nobody:
// an empty part would otherwise match every pupil, and a part compared as a
// prefix would give "Петров Александр" the score of "Петрова Александра".
#include <QHash>
#include <QList>
#include <QString>

class Dataset;

struct PupilName {
    QString surname, name, patronymic;   // encoded as tkz_users stores them

    // A full name split at the first and the next blank, each part trimmed
    // and encoded; the rest after the second blank is the patronymic.
    static PupilName fromFullName(const QString& text);
    bool complete() const { return !surname.isEmpty() && !name.isEmpty() && !patronymic.isEmpty(); }
};

class PupilIndex {
public:
    explicit PupilIndex(const Dataset& rating);
    // Rows of every match (namesakes) in the list's order: the first one
    // takes the score.
    QList<int> findAll(const PupilName& searched) const;

private:
    static QString key(const QString& surname, const QString& name, const QString& patronymic);
    QHash<QString, QList<int>> m_rows;   // key -> rows in the list's order
};
