/*
 * Renders a form's rows as an HTML page in windows-1251. The page holds fixed head lines, three
 * title rows across all columns, the group row, the heading row, then one row per record, all from
 * the same FormLayout the workbook uses. Each line is encoded into the output bytes as soon as it
 * is written, so the whole page never exists as text. Cell values come from cellText and are
 * escaped on their way in.
 */
#include "regional/AppExportHtml.h"

#include "data/Dataset.h"
#include "data/TextFiles.h"
#include "net/Cp1251.h"

namespace AppExport {

namespace {

// Matches the closing to the opening tag, ignoring case: an opening that holds a font tag gets
// "</font></td>", any other gets "</td>".
QString closing(const QString& opening)
{
    return opening.contains(QLatin1String("<font"), Qt::CaseInsensitive) ? QStringLiteral("</font></td>")
                                                                         : QStringLiteral("</td>");
}

}   // namespace

namespace {

// Lines are encoded as they come, each ended by CR LF.
class Lines {
public:
    // The size only reserves capacity; the array still grows past it when needed.
    explicit Lines(int expectedBytes) { m_bytes.reserve(expectedBytes); }
    Lines& operator<<(QStringView line)
    {
        Cp1251::encodeInto(m_bytes, line, Cp1251::Unencodable::CharacterReference);
        m_bytes += "\r\n";
        return *this;
    }
    // One cell's line: the value escaped for HTML (as TextFiles::htmlEscape
    // does) between its tags, written without a text of the whole line.
    Lines& cell(QStringView open, QStringView value, QStringView close)
    {
        Cp1251::encodeInto(m_bytes, open, Cp1251::Unencodable::CharacterReference);
        // from marks the start of the run not yet written. Each special character first flushes
        // the run before it, then writes its entity: a&b writes "a", "&amp;", then "b".
        qsizetype from = 0;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const char* entity = nullptr;
            switch (value[i].unicode()) {
            case '<': entity = "&lt;"; break;
            case '>': entity = "&gt;"; break;
            case '&': entity = "&amp;"; break;
            case '"': entity = "&quot;"; break;
            // Ordinary characters stay in the current run.
            default: continue;
            }
            Cp1251::encodeInto(m_bytes, value.mid(from, i - from), Cp1251::Unencodable::CharacterReference);
            m_bytes += entity;
            from = i + 1;
        }
        // Writes the run after the last special character, or the whole value when there was none.
        Cp1251::encodeInto(m_bytes, value.mid(from), Cp1251::Unencodable::CharacterReference);
        // close goes through operator<<, which ends the line with CR LF.
        return *this << close;
    }
    // Moves the bytes out; call it once, when the page is complete.
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

}   // namespace

QByteArray htmlPage(Form form, const QString& olympiad, Dataset& ds, const std::function<void(int)>& step)
{
    const FormLayout& f = layout(form);
    const int span = f.columns.size();
    // Reserves 1 KB of fixed markup plus 40 bytes per cell. For example, 100 rows of the 38-column
    // full form reserve 1024 + 152000 = 153024 bytes.
    Lines out(1024 + ds.recordCount() * span * 40);
    out << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">")
        << QStringLiteral("<html>")
        << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">")
        << QStringLiteral("<form Name=\"resultTest\">") << QStringLiteral("<head>")
        << QStringLiteral(
               "<title>Экспертная оценка результатов образовательных мероприятий Вельтинской области</title>")
        << QStringLiteral("</head>") << QStringLiteral("<body>")
        << QStringLiteral("<table align=\"CENTER\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">");

    const QString th = QStringLiteral("<th colspan=\"%1\">").arg(span);
    // Only the olympiad's name is escaped here; the other titles and the form's title text are
    // fixed strings.
    for (const QString& title : {QStringLiteral("Министерство образования Вельтинской области"),
             QStringLiteral("Образовательный центр \"Тавелин\""), TextFiles::htmlEscape(olympiad) + f.titleText})
        out << QStringLiteral("<tr>") << th + title + QStringLiteral("</th>") << QStringLiteral("</tr>");

    out << QStringLiteral("<tr>");
    for (const Group& g : f.groups)
        out << QStringLiteral("<th colspan=\"%1\"%2>%3</th>")
                   .arg(g.lastColumn - g.firstColumn + 1)
                   .arg(g.shaded ? QStringLiteral(" bgcolor=\"FFFFCC\"") : QString(), g.text);
    out << QStringLiteral("</tr>");

    out << QStringLiteral("<tr>");
    for (const Column& c : f.columns)
        out << (c.shadedHeading ? QStringLiteral("<th bgcolor=\"FFFFCC\">") : QStringLiteral("<th>")) + c.heading
                + QStringLiteral("</th>");
    out << QStringLiteral("</tr>");

    QVector<QString> closings;
    QVector<int> fields;
    // Field indexes and closing tags are resolved once per page. The running-number column gets
    // -1, which its branch never reads.
    for (const Column& c : f.columns) {
        closings << closing(c.td);
        fields << (c.field.isEmpty() ? -1 : ds.fieldIndex(c.field));
    }
    const QString red = QStringLiteral("<td><Font color=\"red\">");
    const int n = ds.recordCount();
    for (int rec = 0; rec < n; ++rec) {
        out << QStringLiteral("<tr>");
        for (int i = 0; i < span; ++i) {
            const Column& c = f.columns.at(i);
            if (c.field.isEmpty()) {
                out << QStringLiteral("<td>%1.</td>").arg(rec + 1);
                continue;
            }
            const QString value = cellText(ds, rec, c, fields.at(i));
            // "Имеются" is written unescaped inside a red font, since it holds no character to
            // escape. Any other value of that column goes in a plain cell, ignoring the column's
            // own tag.
            if (c.redWhenPresent && value == QStringLiteral("Имеются"))
                out << red + value + QStringLiteral("</font></td>");
            else if (c.redWhenPresent)
                out.cell(u"<td>", value, u"</td>");
            else
                out.cell(c.td, value, closings.at(i));
        }
        out << QStringLiteral("</tr>");
        // step receives the number of rows written so far, from 1 to recordCount.
        if (step)
            step(rec + 1);
    }
    out << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</form>")
        << QStringLiteral("</html>");
    return out.take();
}

void writeHtml(const QString& path, const QByteArray& page)
{
    TextFiles::writeFile(path, page);
}

}   // namespace AppExport
