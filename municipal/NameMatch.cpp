/*
 * Finds typed full names that are close to a fixed list of names. Matcher folds every name once
 * and keeps its parts, so each query folds only the typed text. suggest compares the typed text,
 * and its part reorderings, with each name by a bounded edit count from distance. startingWith
 * compares the parts as prefixes. distance fills an optimal-string-alignment table row by row and
 * stops early once no cell of a row is within the limit.
 */
#include "municipal/NameMatch.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace NameMatch {

QString fold(const QString& text)
{
    QString s = text.simplified().toLower();
    // The replacement runs after toLower, so both "Ё" and "ё" end up as "е".
    s.replace(QChar(0x0451), QChar(0x0435));   // ё -> е
    return s;
}

int distance(const QString& a, const QString& b, int limit)
{
    const int n = int(a.size());
    const int m = int(b.size());
    // The difference in length alone needs that many inserts or deletes: for "аб" against "абвгд"
    // with limit 2 the difference is 3, so 3 is returned without building the table.
    if (std::abs(n - m) > limit)
        return limit + 1;
    // Three rows of the optimal-string-alignment table: two back for a swap.
    std::vector<int> before(m + 1), prev(m + 1), cur(m + 1);
    std::iota(prev.begin(), prev.end(), 0);
    for (int i = 1; i <= n; ++i) {
        cur[0] = i;
        int rowMin = cur[0];
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int d = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
            // A swap of two neighbours costs one edit: "ивнаов" against "иванов" gives 1, where
            // inserts, deletes and replaces alone would give 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, before[j - 2] + 1);
            cur[j] = d;
            rowMin = std::min(rowMin, d);
        }
        // Every later row only adds to the smallest figure of this one.
        if (rowMin > limit)
            return limit + 1;
        // The rows rotate: before takes the old prev, prev takes the row just filled, and the old
        // before is reused as cur, which is safe because every cell of cur is written again in the
        // next row.
        std::swap(before, prev);
        std::swap(prev, cur);
    }
    // After the last swap prev holds the final row; when a is empty, prev is still 0..m, so the
    // result is m.
    return std::min(prev[m], limit + 1);
}

Matcher::Matcher(const QStringList& fullNames)
{
    m_folded.reserve(fullNames.size());
    m_parts.reserve(fullNames.size());
    for (const QString& name : fullNames) {
        m_folded << fold(name);
        m_parts << m_folded.last().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
}

QList<int> Matcher::startingWith(const QString& typed, int limit) const
{
    // An initial's full stop parts it from the next one ("а.п." is "а п").
    QString text = typed;
    text.replace(QLatin1Char('.'), QLatin1Char(' '));
    const QStringList parts = fold(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<int> found;
    if (parts.size() < 2)
        return found;
    for (int i = 0; i < m_parts.size() && found.size() < limit; ++i) {
        const QStringList& name = m_parts[i];
        // A name with fewer parts than were typed cannot match, and this check also keeps name[k]
        // within range.
        if (parts.size() > name.size())
            continue;
        bool all = true;
        for (int k = 0; k < parts.size() && all; ++k)
            all = name[k].startsWith(parts[k]);
        if (all)
            found << i;
    }
    return found;
}

QList<Suggestion> Matcher::suggest(const QString& typed, int limit) const
{
    const QString folded = fold(typed);
    if (folded.isEmpty() || limit <= 0)
        return {};
    // The typed order first, then the other orders of a two- or three-part
    // name (a patronymic typed before the name, a surname typed last).
    struct Variant {
        QString text;
        bool reordered;
    };
    QList<Variant> variants {{folded, false}};
    QStringList parts = folded.split(QLatin1Char(' '));
    // Two parts add one other order and three parts add five; next_permutation, started from the
    // sorted 0,1,2, gives each other order once. With one part, or four or more, only the typed
    // order is tried.
    if (parts.size() == 2 || parts.size() == 3) {
        std::vector<int> order(parts.size());
        std::iota(order.begin(), order.end(), 0);
        while (std::next_permutation(order.begin(), order.end())) {
            QStringList p;
            for (int k : order)
                p << parts[k];
            variants.append({p.join(QLatin1Char(' ')), true});
        }
    }

    QList<Suggestion> found;
    for (int i = 0; i < m_folded.size(); ++i) {
        // The start of kMaxEdits + 1 means a name is kept only when some variant comes within two
        // edits of it.
        Suggestion best {i, kMaxEdits + 1, false};
        for (const Variant& v : variants) {
            // The limit shrinks to the best count found so far, so later variants stop early; only
            // a strictly smaller count replaces the best, so on a tie the typed order, which is
            // tried first, is kept.
            const int d = distance(v.text, m_folded[i], std::min(best.edits, kMaxEdits));
            if (d < best.edits)
                best = {i, d, v.reordered};
        }
        if (best.edits <= kMaxEdits)
            found.append(best);
    }
    // stable_sort keeps the matcher's list order among suggestions with equal edits and equal
    // reordering.
    std::stable_sort(found.begin(), found.end(), [](const Suggestion& x, const Suggestion& y) {
        return x.edits != y.edits ? x.edits < y.edits : (!x.reordered && y.reordered);
    });
    // mid returns the whole list when fewer than limit names were found.
    return found.mid(0, limit);
}

}   // namespace NameMatch
