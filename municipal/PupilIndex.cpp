#include "municipal/PupilIndex.h"

#include <algorithm>

#include "data/Dataset.h"

PupilIndex::PupilIndex(const Dataset& rating)
{
    const int s = rating.fieldIndex(QStringLiteral("surname"));
    const int n = rating.fieldIndex(QStringLiteral("nameP"));
    const int p = rating.fieldIndex(QStringLiteral("patronymic"));
    if (s < 0 || n < 0 || p < 0)
        return;
    m_entries.reserve(rating.recordCount());
    for (int r = 0; r < rating.recordCount(); ++r)
        m_entries.push_back({rating.value(r, s).toString().toLower(), rating.value(r, n).toString().toLower(),
                             rating.value(r, p).toString().toLower(), r});
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        const int c = a.surname.compare(b.surname);
        return c != 0 ? c < 0 : a.row < b.row;
    });
}

int PupilIndex::find(const PupilName& searched) const
{
    const QString surname = searched.surname.toLower();
    const QString name = searched.name.toLower();
    const QString patronymic = searched.patronymic.toLower();
    // Every surname that begins with the searched one sorts at or after it,
    // and they all sit together.
    auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), surname,
                               [](const Entry& e, const QString& key) { return e.surname < key; });
    int best = -1;
    for (; it != m_entries.cend() && it->surname.startsWith(surname); ++it) {
        if (best >= 0 && it->row > best)
            continue;
        if (it->name.startsWith(name) && it->patronymic.startsWith(patronymic))
            best = it->row;
    }
    return best;
}
