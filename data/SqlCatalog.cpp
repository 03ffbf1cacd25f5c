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
const std::vector<const SqlCatalogParts::Part*>& parts()
{
    using namespace SqlCatalogParts;
    static const std::vector<const Part*> all = {
        &account, &municipal, &regional, &works, &staff, &participants, &schools};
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

}   // namespace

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
    for (const QString& name : parseParameters(sql).occurrences)
        if (!result.contains(name))
            result << name;
    return result;
}

ParsedSql parseParameters(const QString& sql)
{
    ParsedSql p;
    p.positional.reserve(sql.size());
    QChar quote;   // the delimiter of the literal or identifier we are in
    const int n = sql.size();
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            p.positional += c;
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`') && i + 1 < n) {
                p.positional += sql.at(++i);   // an escaped character never ends the literal
            } else if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            p.positional += c;
            continue;
        }
        // "::" is not a parameter, nor is a colon right after a name character.
        const bool startsName = c == QLatin1Char(':') && i + 1 < n
            && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))
            && !(i > 0 && (sql.at(i - 1) == QLatin1Char(':') || isNameChar(sql.at(i - 1))));
        if (!startsName) {
            p.positional += c;
            continue;
        }
        int j = i + 1;
        while (j < n && isNameChar(sql.at(j)))
            ++j;
        p.occurrences << sql.mid(i + 1, j - i - 1);
        p.marks << int(p.positional.size());
        p.positional += QLatin1Char('?');
        i = j - 1;
    }
    return p;
}

}   // namespace SqlCatalog
