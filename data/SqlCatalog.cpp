#include "data/SqlCatalog.h"

#include <QHash>

#include "data/SqlCatalogParts.h"

#include <stdexcept>
#include <vector>

namespace {

using SqlCatalogParts::Query;

// The texts are kept exactly as the shared database's other clients know
// them, blanks and tabs included: several lists depend on their exact
// ordering clauses, and a title click replaces the last line.  Each
// subsystem keeps its queries in a file of its own (data/Sql<Subsystem>.cpp).
const std::vector<const std::vector<Query>*>& parts()
{
    static const std::vector<const std::vector<Query>*> all = {
        &SqlCatalogParts::sqlAccount(),      &SqlCatalogParts::sqlMunicipal(), &SqlCatalogParts::sqlRegional(),
        &SqlCatalogParts::sqlWorks(),        &SqlCatalogParts::sqlStaff(),     &SqlCatalogParts::sqlParticipants(),
        &SqlCatalogParts::sqlSchools(),
    };
    return all;
}

struct Index {
    QStringList names;
    QHash<QString, QStringList> lines;
};

const Index& index()
{
    static const Index idx = [] {
        Index i;
        for (const auto* part : parts()) {
            for (const Query& q : *part) {
                const QString name = QString::fromLatin1(q.name);
                QStringList text;
                for (const char* line : q.lines)
                    text << QString::fromUtf8(line);
                i.names << name;
                i.lines.insert(name, text);
            }
        }
        return i;
    }();
    return idx;
}

const QStringList& find(const QString& name)
{
    const auto& all = index().lines;
    auto it = all.constFind(name);
    if (it == all.constEnd())
        throw std::invalid_argument("Unknown query: " + name.toStdString());
    return it.value();
}

}  // namespace

namespace SqlCatalog {

QStringList lines(const QString& name)
{
    return find(name);
}

QStringList params(const QString& name)
{
    return parameterNames(find(name).join(QLatin1Char('\n')));
}

bool contains(const QString& name)
{
    return index().lines.contains(name);
}

QStringList names()
{
    return index().names;
}

QStringList parameterNames(const QString& sql)
{
    QStringList result;
    QChar quote;  // the delimiter of the literal or identifier we are in
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`'))
                ++i;  // an escaped character never ends the literal
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char(':') || i + 1 >= n)
            continue;
        // "::" is not a parameter, nor is a colon right after a name character.
        if (i > 0 && (sql.at(i - 1) == QLatin1Char(':') || sql.at(i - 1).isLetterOrNumber()
                      || sql.at(i - 1) == QLatin1Char('_')))
            continue;
        int j = i + 1;
        const QChar first = sql.at(j);
        if (!(first.isLetter() || first == QLatin1Char('_')))
            continue;
        while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
            ++j;
        const QString name = sql.mid(i + 1, j - i - 1);
        if (!result.contains(name))
            result << name;
        i = j - 1;
    }
    return result;
}

}  // namespace SqlCatalog
