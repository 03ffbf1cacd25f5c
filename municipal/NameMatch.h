#pragma once
// Near misses of a typed full name among the pupils' names, for the score
// import's preview: schools type "Иваноа" for "Иванов", "е" for "ё", two
// blanks, another letter case, or the name and patronymic the other way round.
// Pure text work, no database and no widget.
#include <QList>
#include <QString>
#include <QStringList>

namespace NameMatch {

// Lower case, "ё" read as "е", every run of blanks (tabs, no-break spaces)
// one blank, none at either end.
QString fold(const QString& text);

// Edits (insert, delete, replace a letter, swap two neighbours) that turn a
// into b; any figure above limit is reported as limit + 1 without counting on.
int distance(const QString& a, const QString& b, int limit);

struct Suggestion {
    int index;   // into the names the matcher was given
    int edits;   // typing errors left once the parts are in the best order
    bool reordered;   // the parts had to be put in another order
};

class Matcher {
public:
    // More than this many edits make another name, not a typing error.
    static constexpr int kMaxEdits = 2;

    explicit Matcher(const QStringList& fullNames);

    // Up to limit names close to typed, the closest first: fewer edits, then
    // the parts in the typed order before a reordering, then the order given.
    QList<Suggestion> suggest(const QString& typed, int limit = 3) const;

    // Names whose parts begin with the parts typed, in the typed order and
    // the order given: a name without its patronymic ("Миронова Алиса"),
    // with initials ("Миронова А. П.", "Миронова А.П.") or cut short.  At
    // least two parts must be typed (a surname alone, or one letter, would
    // offer half the list); up to limit names.
    QList<int> startingWith(const QString& typed, int limit) const;

private:
    QStringList m_folded;
    QList<QStringList> m_parts;   // m_folded split at the blanks
};

}   // namespace NameMatch
