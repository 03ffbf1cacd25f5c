/*
 * Indexes the rows of a rating by the encoded full name, so the score import finds a pupil by one
 * hash lookup instead of a scan. fromFullName turns typed text into encoded parts, and findAll
 * builds the same key from them. Both sides go through key(), so the stored values and the
 * searched parts compare equal only when they were encoded the same way.
 */
#include "municipal/PupilIndex.h"

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"

PupilName PupilName::fromFullName(const QString& text)
{
    QString rest = text;
    PupilName f;
    // Without a blank the whole text becomes the surname and the other parts stay empty; two
    // blanks in a row leave the name empty. Either way complete() fails and the name matches
    // nobody.
    int blank = rest.indexOf(QLatin1Char(' '));
    f.surname = blank < 0 ? rest : rest.left(blank);
    rest = blank < 0 ? QString() : rest.mid(blank + 1);
    blank = rest.indexOf(QLatin1Char(' '));
    f.name = blank < 0 ? rest : rest.left(blank);
    rest = blank < 0 ? QString() : rest.mid(blank + 1);
    f.patronymic = rest;
    f.surname = TDataMC::encode(f.surname.trimmed());
    f.name = TDataMC::encode(f.name.trimmed());
    f.patronymic = TDataMC::encode(f.patronymic.trimmed());
    return f;
}

QString PupilIndex::key(const QString& surname, const QString& name, const QString& patronymic)
{
    // Base64 never holds a line break, so the parts cannot run into each other.
    return surname.toLower() + QLatin1Char('\n') + name.toLower() + QLatin1Char('\n') + patronymic.toLower();
}

PupilIndex::PupilIndex(const Dataset& rating)
{
    const int s = rating.fieldIndex(QStringLiteral("surname"));
    const int n = rating.fieldIndex(QStringLiteral("nameP"));
    const int p = rating.fieldIndex(QStringLiteral("patronymic"));
    // When any of the three columns is missing, the index stays empty and every lookup returns
    // nothing.
    if (s < 0 || n < 0 || p < 0)
        return;
    m_rows.reserve(rating.recordCount());
    // Rows are appended in increasing order, so each list of namesakes keeps the rating's order
    // and its first entry is the earliest row.
    for (int r = 0; r < rating.recordCount(); ++r)
        m_rows[key(rating.value(r, s).toString(), rating.value(r, n).toString(), rating.value(r, p).toString())].append(
            r);
}

QList<int> PupilIndex::findAll(const PupilName& searched) const
{
    if (!searched.complete())
        return {};
    return m_rows.value(key(searched.surname, searched.name, searched.patronymic));
}
