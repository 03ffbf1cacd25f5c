/*
 * Reads the first sheet of an .xlsx package into an XlsxReader, which keeps the sheet name, a
 * table of texts and the cell values row by row. XlsxSheetParser::run opens the archive with
 * minizip and follows _rels/.rels to the workbook part. It reads the workbook for the first
 * sheet's name and relationship id, then the workbook's relationships to find that sheet and the
 * shared strings, and parses the strings before the sheet so that string indexes in cells can be
 * checked. Each part is decompressed through UnzipDevice as QXmlStreamReader asks for it, and
 * limits on part size, nesting depth, string count and cell count end the read with a
 * WorkbookError. The finished rows hold Entry records sorted by column, which find, cell and
 * displayText search by binary search.
 */
#include "export/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QUrl>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// One <Relationship> of a .rels part; target is already resolved to a part name from the package
// root.
struct Relationship {
    QString id, type, target;
};

// Decodes the _xHHHH_ escapes with which the format stores characters that
// XML cannot carry (a carriage return, other control characters, and "_"
// itself when it starts such a sequence).
QString unescapeXString(const QString& s)
{
    // Most texts have no escape at all and are returned without copying.
    if (!s.contains(u"_x"))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // The escape is exactly seven characters: for "a_x000D_b", i = 1, s[2] is 'x', s[7] is
        // '_', the four hex digits give 0x000D and the output is "a", a carriage return, "b".
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const ushort code = s.mid(i + 2, 4).toUShort(&ok, 16);
            // When the four characters are not hex, the underscore is copied as it stands and
            // scanning goes on with the next character.
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// One entry of the archive, read on demand while the XML parser asks for it.
class UnzipDevice : public QIODevice {
public:
    // The caller opens the archive's current entry with unzOpenCurrentFile before reading and
    // closes it afterwards; the device never opens or closes the handle.
    explicit UnzipDevice(unzFile zip) : m_zip(zip) { }

    // Sequential: there is no size and no seeking, which suits the forward-only XML reader.
    bool isSequential() const override { return true; }
    bool failed() const { return m_failed; }

protected:
    // Hands out at most 1 MiB per call. Once it has failed, every later call returns -1 too, so
    // the XML reader ends with an error instead of reading further.
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_failed)
            return -1;
        // One byte past the bound is enough to know the part is too large.
        const qint64 room = XlsxReader::MaxPartBytes + 1 - m_total;
        const int n = unzReadCurrentFile(m_zip, data, unsigned(std::min<qint64>({maxSize, room, 1 << 20})));
        // A negative n is a minizip error and is not added to the total.
        m_total += std::max(n, 0);
        if (m_total > XlsxReader::MaxPartBytes)
            m_tooLarge = true;
        if (n < 0 || m_tooLarge) {
            m_failed = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

public:
    // A part that is too large is also failed; parse asks this first so that the size, not damage,
    // is reported.
    bool tooLarge() const { return m_tooLarge; }

private:
    unzFile m_zip;
    qint64 m_total = 0;
    bool m_failed = false;
    bool m_tooLarge = false;
};

}   // namespace

// Reads the package: relationships, workbook, shared strings, first sheet.
class XlsxSheetParser {
public:
    XlsxSheetParser(XlsxReader& out, const QString& path) : m_out(out), m_path(path) { }

    // Closes the archive even when run() throws half way.
    ~XlsxSheetParser()
    {
        if (m_zip)
            unzClose(m_zip);
    }

    // Order matters: shared strings are read before the sheet, because readCell checks each string
    // index against m_sharedCount.
    void run()
    {
        // Checked first so that a missing file gets its own message rather than "not a workbook".
        if (!QFileInfo(m_path).isFile())
            throw WorkbookError(QStringLiteral("Файл \"%1\" не найден").arg(m_path));
        const QByteArray name = QFile::encodeName(m_path);
        m_zip = unzOpen64(name.constData());
        if (!m_zip)
            notWorkbook(QStringLiteral("это не книга Excel (.xlsx)"));

        // Used when the package has no root relationships or none of type officeDocument.
        QString workbookPart = QStringLiteral("xl/workbook.xml");
        if (exists(QStringLiteral("_rels/.rels"))) {
            for (const Relationship& rel : readRels(QStringLiteral("_rels/.rels"), QString()))
                if (rel.type.endsWith(u"/officeDocument")) {
                    workbookPart = rel.target;
                    break;
                }
        }
        if (!exists(workbookPart))
            notWorkbook(QStringLiteral("в нём нет описания книги"));

        QString sheetRelId;
        readWorkbook(workbookPart, sheetRelId);

        const QString workbookDir = QFileInfo(workbookPart).path();
        // For "xl/workbook.xml" the directory is "xl" and this gives "xl/_rels/workbook.xml.rels";
        // a workbook at the root has directory "." and gives "_rels/workbook.xml.rels".
        const QString relsPart = (workbookDir == u"." ? QString() : workbookDir + u'/') + QStringLiteral("_rels/")
            + QFileInfo(workbookPart).fileName() + QStringLiteral(".rels");
        QString sheetPart, stringsPart;
        if (exists(relsPart)) {
            for (const Relationship& rel : readRels(relsPart, workbookDir)) {
                if (rel.id == sheetRelId)
                    sheetPart = rel.target;
                else if (rel.type.endsWith(u"/sharedStrings"))
                    stringsPart = rel.target;
            }
        }
        if (sheetPart.isEmpty() || !exists(sheetPart))
            notWorkbook(QStringLiteral("не найден первый лист книги"));
        // The strings part is optional: a sheet of numbers or inline strings needs none.
        if (!stringsPart.isEmpty() && exists(stringsPart))
            readSharedStrings(stringsPart);
        readSheet(sheetPart);
    }

private:
    // Each of these three throws WorkbookError with a message for the user that names the file.
    [[noreturn]] void notWorkbook(const QString& why)
    {
        throw WorkbookError(
            QStringLiteral("Файл \"%1\" не удалось прочитать как книгу Excel (.xlsx): %2").arg(m_path, why));
    }

    [[noreturn]] void damaged(const QString& part, const QString& why)
    {
        throw WorkbookError(QStringLiteral("Файл \"%1\" повреждён: часть %2: %3").arg(m_path, part, why));
    }

    [[noreturn]] void tooLarge(const QString& why)
    {
        throw WorkbookError(QStringLiteral("Файл \"%1\" слишком велик для импорта: %2").arg(m_path, why));
    }

    // A successful lookup also makes the part the archive's current entry, which parse relies on
    // before unzOpenCurrentFile.
    bool exists(const QString& part)
    {
        const QByteArray name = part.toUtf8();
        // Part names are case-insensitive in the package format.
        return unzLocateFile(m_zip, name.constData(), 2) == UNZ_OK;
    }

    // Parses one part with `handle` called for each start element; the
    // entry is decompressed as the parser reads.  Every token is read through
    // next(), also by the handlers, so the nesting is counted wherever the
    // part is read.
    template <typename Handler>
    void parse(const QString& part, Handler handle)
    {
        if (!exists(part) || unzOpenCurrentFile(m_zip) != UNZ_OK)
            damaged(part, QStringLiteral("не удалось распаковать"));
        UnzipDevice device(m_zip);
        device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QXmlStreamReader xml(&device);
        m_part = part;
        m_depth = 0;
        // A handler may read past its start element (a whole cell, a whole string); the loop goes
        // on from wherever it stopped.
        while (!xml.atEnd()) {
            if (next(xml) == QXmlStreamReader::StartElement)
                handle(xml);
        }
        // Closed before any check so the entry is never left open; a bad close counts as damage
        // only when the XML had no error of its own, so that the XML message is the one shown.
        const int closed = unzCloseCurrentFile(m_zip);
        // Checked before the XML error, since a read cut off at the bound also makes the XML fail.
        if (device.tooLarge())
            tooLarge(
                QStringLiteral("часть %1 больше %2 МБ после распаковки").arg(part).arg(XlsxReader::MaxPartBytes >> 20));
        if (device.failed() || (closed != UNZ_OK && !xml.hasError()))
            damaged(part, QStringLiteral("не удалось распаковать"));
        if (xml.hasError())
            damaged(part, QStringLiteral("%1 (строка %2)").arg(xml.errorString()).arg(xml.lineNumber()));
    }

    // The reader keeps every open element on a stack: a part nested deeper
    // than any workbook nests is refused before that stack grows.
    QXmlStreamReader::TokenType next(QXmlStreamReader& xml)
    {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // m_depth is the number of open elements, counted across all readers of the part
            // because they all go through this method.
            if (++m_depth > XlsxReader::MaxDepth)
                damaged(m_part, QStringLiteral("вложенность элементов глубже %1").arg(XlsxReader::MaxDepth));
        } else if (token == QXmlStreamReader::EndElement) {
            --m_depth;
        }
        return token;
    }

    // The text of the current element and of the elements inside it.
    QString elementText(QXmlStreamReader& xml)
    {
        // Called on a start element; reads through its matching end element, joining the character
        // data and entity text of every element inside it.
        QString text;
        for (int depth = 1; depth > 0 && !xml.atEnd();) {
            switch (next(xml)) {
            case QXmlStreamReader::StartElement: ++depth; break;
            case QXmlStreamReader::EndElement: --depth; break;
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference: text += xml.text(); break;
            default: break;
            }
        }
        return text;
    }

    // Like elementText, but drops the content.
    void skipElement(QXmlStreamReader& xml)
    {
        for (int depth = 1; depth > 0 && !xml.atEnd();) {
            const QXmlStreamReader::TokenType token = next(xml);
            if (token == QXmlStreamReader::StartElement)
                ++depth;
            else if (token == QXmlStreamReader::EndElement)
                --depth;
        }
    }

    QString resolve(const QString& baseDir, const QString& target)
    {
        // Targets are percent-decoded; "/xl/worksheets/sheet1.xml" loses its leading slash, and
        // "worksheets/sheet1.xml" under base "xl" becomes "xl/worksheets/sheet1.xml", with
        // cleanPath folding any "..".
        QString t = QUrl::fromPercentEncoding(target.toUtf8());
        if (t.startsWith(u'/'))
            return QDir::cleanPath(t.mid(1));
        if (baseDir.isEmpty() || baseDir == u".")
            return QDir::cleanPath(t);
        return QDir::cleanPath(baseDir + u'/' + t);
    }

    std::vector<Relationship> readRels(const QString& part, const QString& baseDir)
    {
        std::vector<Relationship> rels;
        parse(part, [&](QXmlStreamReader& xml) {
            if (xml.name() != u"Relationship")
                return;
            const QXmlStreamAttributes a = xml.attributes();
            // External targets are not parts of the archive.
            if (a.value(QLatin1String("TargetMode")) == u"External")
                return;
            rels.push_back({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                resolve(baseDir, a.value(QLatin1String("Target")).toString())});
        });
        return rels;
    }

    void readWorkbook(const QString& part, QString& sheetRelId)
    {
        bool found = false;
        parse(part, [&](QXmlStreamReader& xml) {
            // Only the first <sheet> element of the workbook is used.
            if (found || xml.name() != u"sheet")
                return;
            found = true;
            m_out.m_sheetName = xml.attributes().value(QLatin1String("name")).toString();
            // r:id, whatever prefix and relationship namespace the writer used.
            for (const QXmlStreamAttribute& a : xml.attributes())
                if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                    sheetRelId = a.value().toString();
        });
        if (!found)
            notWorkbook(QStringLiteral("в книге нет листов"));
    }

    // The text of an <si> or <is> element: its <t>, or the <t> of each rich
    // text run; phonetic hints (<rPh>) are not part of the value.
    QString readRichText(QXmlStreamReader& xml)
    {
        QString text;
        // Counts open <rPh> elements, so that a <t> inside one is read, and thus skipped, but left
        // out of the value.
        int phonetic = 0;
        int depth = 1;
        while (depth > 0 && !xml.atEnd()) {
            switch (next(xml)) {
            case QXmlStreamReader::StartElement:
                if (xml.name() == u"rPh") {
                    ++phonetic;
                    ++depth;
                } else if (xml.name() == u"t") {
                    // elementText consumes the end of <t>, so depth is not raised for it.
                    const QString t = elementText(xml);
                    if (!phonetic)
                        text += t;
                } else {
                    ++depth;
                }
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                if (xml.name() == u"rPh")
                    --phonetic;
                break;
            default: break;
            }
        }
        // Escapes are decoded once, on the joined runs.
        return unescapeXString(text);
    }

    void readSharedStrings(const QString& part)
    {
        parse(part, [&](QXmlStreamReader& xml) {
            if (xml.name() != u"si")
                return;
            // Checked before adding, so the table never holds more than MaxSharedStrings entries.
            if (m_out.m_strings.size() >= size_t(XlsxReader::MaxSharedStrings))
                tooLarge(QStringLiteral("в таблице строк больше %1 строк").arg(XlsxReader::MaxSharedStrings));
            // The position of an <si> in the part is the index that cells of type "s" refer to.
            m_out.m_strings.push_back(readRichText(xml));
        });
        // Inline texts are later appended to the same vector, so the number of shared ones is kept
        // for the index check in readCell.
        m_sharedCount = m_out.m_strings.size();
    }

    // "B12" -> row 12, column 2; false if malformed or outside the sheet.
    static bool parseRef(QStringView ref, int& row, int& col)
    {
        // For "AB5": A gives col 1, B gives 1*26 + 2 = 28, and row is 5. At most three letters are
        // taken; "B" alone, a lowercase or a "$" form is refused.
        qsizetype i = 0;
        col = 0;
        while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z' && i < 3)
            col = col * 26 + (ref[i++].unicode() - u'A' + 1);
        if (i == 0 || i == ref.size())
            return false;
        bool ok = false;
        row = ref.mid(i).toInt(&ok);
        return ok && row >= 1 && row <= Workbook::MaxRows && col >= 1 && col <= Workbook::MaxColumns;
    }

    void readSheet(const QString& part)
    {
        // Kept between cells, so that rows and cells without an r attribute take the next number
        // after the previous one.
        int row = 0, col = 0;
        parse(part, [&](QXmlStreamReader& xml) {
            if (xml.name() == u"row") {
                const QStringView r = xml.attributes().value(QLatin1String("r"));
                bool ok = true;
                row = r.isEmpty() ? row + 1 : r.toInt(&ok);
                if (!ok || row < 1 || row > Workbook::MaxRows)
                    damaged(part, QStringLiteral("неверный номер строки \"%1\"").arg(r.toString()));
                col = 0;
                return;
            }
            if (xml.name() != u"c")
                return;
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView ref = a.value(QLatin1String("r"));
            // A cell without an address is the next column of its row; a cell before any row goes
            // to row 1.
            if (ref.isEmpty()) {
                ++col;
                if (row < 1)
                    row = 1;
            } else if (!parseRef(ref, row, col)) {
                damaged(part, QStringLiteral("неверный адрес ячейки \"%1\"").arg(ref.toString()));
            }
            // Every <c> counts, also cells without a value that store nothing.
            if (++m_cells > XlsxReader::MaxCells)
                tooLarge(QStringLiteral("на листе больше %1 ячеек").arg(XlsxReader::MaxCells));
            // Reachable through cells without addresses, whose column only grows.
            if (col > XlsxReader::MaxColumns)
                tooLarge(QStringLiteral("ячейка %1: на листе больше %2 столбцов")
                             .arg(CellRange(row, col).toString())
                             .arg(XlsxReader::MaxColumns));
            readCell(xml, part, a.value(QLatin1String("t")).toString(), row, col);
        });
        for (auto& cells : m_out.m_rows) {
            // Stable, so cells of one column stay in document order. For columns 2, 1, 2' the sort
            // gives 1, 2, 2'; unique over the reversed run keeps 2' and 1, and the erase leaves 1,
            // 2'.
            std::stable_sort(cells.begin(), cells.end(),
                [](const XlsxReader::Entry& x, const XlsxReader::Entry& y) { return x.col < y.col; });
            // A cell given twice keeps its last value.
            auto last = std::unique(cells.rbegin(), cells.rend(),
                [](const XlsxReader::Entry& x, const XlsxReader::Entry& y) { return x.col == y.col; });
            cells.erase(cells.begin(), last.base());
        }
        while (!m_out.m_rows.empty() && m_out.m_rows.back().empty())
            m_out.m_rows.pop_back();
    }

    void readCell(QXmlStreamReader& xml, const QString& part, const QString& type, int row, int col)
    {
        QString value;
        bool hasValue = false;
        bool inlineText = false;
        int depth = 1;
        // Reads through the end of <c>; when several <v> or <is> appear, the last one is the
        // value.
        while (depth > 0 && !xml.atEnd()) {
            const QXmlStreamReader::TokenType token = next(xml);
            if (token == QXmlStreamReader::EndElement) {
                --depth;
            } else if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == u"v") {
                    value = elementText(xml);
                    hasValue = true;
                } else if (xml.name() == u"is") {
                    value = readRichText(xml);
                    hasValue = inlineText = true;
                } else {
                    skipElement(xml);   // <f>, <extLst>
                }
            }
        }
        // A cell with formatting only stores nothing; an XML error is left for parse to report.
        if (xml.hasError() || !hasValue)
            return;

        XlsxReader::Entry e;
        e.col = col;
        if (type == u"s") {
            bool ok = false;
            const qulonglong index = value.trimmed().toULongLong(&ok);
            // Uses m_sharedCount rather than the vector's size, so an index cannot reach the
            // inline texts appended after the shared ones.
            if (!ok || index >= m_sharedCount)
                damaged(part,
                    QStringLiteral("ячейка %1: нет строки %2 в таблице строк")
                        .arg(CellRange(row, col).toString(), value));
            // An empty text is not stored, so find() reports the cell as empty.
            if (m_out.m_strings[index].isEmpty())
                return;
            e.kind = XlsxReader::Entry::String;
            e.string = uint32_t(index);
        } else if (type == u"inlineStr" || type == u"str" || type == u"e" || type == u"d" || inlineText) {
            if (!inlineText && type != u"e")
                value = unescapeXString(value);
            if (value.isEmpty())
                return;
            e.kind = XlsxReader::Entry::String;
            e.string = internedString(value);
        } else if (type == u"b") {
            e.kind = XlsxReader::Entry::Bool;
            // "1" and "true" in any case are true; anything else is false.
            e.boolean = value.trimmed() == u"1" || value.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
        } else {
            if (value.trimmed().isEmpty())
                return;
            bool ok = false;
            e.number = value.trimmed().toDouble(&ok);
            // A value that parses to infinity or NaN is refused like one that does not parse.
            if (!ok || !std::isfinite(e.number))
                damaged(part,
                    QStringLiteral("ячейка %1: \"%2\" не является числом").arg(CellRange(row, col).toString(), value));
            e.kind = XlsxReader::Entry::Number;
        }
        // Rows grow only up to the highest row that gets a value.
        if (size_t(row) > m_out.m_rows.size())
            m_out.m_rows.resize(size_t(row));
        m_out.m_rows[size_t(row) - 1].push_back(e);
        m_out.m_cols = std::max(m_out.m_cols, col);
    }

    // Inline strings repeat as much as shared ones do (writers that stream
    // rows cannot build a table of strings); each distinct text is kept once.
    uint32_t internedString(const QString& text)
    {
        // Each distinct inline text gets one index after the shared strings, so repeated texts
        // share an entry.
        auto it = m_inline.constFind(text);
        if (it != m_inline.constEnd())
            return *it;
        const uint32_t index = uint32_t(m_out.m_strings.size());
        m_out.m_strings.push_back(text);
        m_inline.insert(text, index);
        return index;
    }

    XlsxReader& m_out;
    QString m_path;
    QString m_part;   // the part being read, for messages
    int m_depth = 0;   // open elements of that part
    int m_cells = 0;   // cells of the sheet, empty ones too
    QHash<QString, uint32_t> m_inline;
    unzFile m_zip = nullptr;
    size_t m_sharedCount = 0;
};

XlsxReader::XlsxReader(const QString& path)
{
    // The parser lives only for this call; its destructor closes the archive whether run() returns
    // or throws.
    XlsxSheetParser(*this, path).run();
}

const XlsxReader::Entry* XlsxReader::find(int row, int col) const
{
    if (row < 1 || col < 1 || size_t(row) > m_rows.size())
        return nullptr;
    const std::vector<Entry>& cells = m_rows[size_t(row) - 1];
    // Binary search, relying on readSheet having sorted each row by column and left each column
    // only once.
    auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const Entry& e, int c) { return e.col < c; });
    return it != cells.end() && it->col == col ? &*it : nullptr;
}

QVariant XlsxReader::cell(int row, int col) const
{
    const Entry* e = find(row, col);
    if (!e)
        return QVariant();
    switch (e->kind) {
    // A Bool entry comes back as a bool QVariant, not as a number.
    case Entry::Number: return QVariant(e->number);
    case Entry::String: return QVariant(m_strings[e->string]);
    case Entry::Bool: return QVariant(e->boolean);
    }
    return QVariant();
}

QString XlsxReader::displayText(int row, int col, const QLocale& locale) const
{
    const Entry* e = find(row, col);
    if (!e)
        return QString();
    switch (e->kind) {
    case Entry::Number: {
        // Numbers use the locale's decimal sign, no grouping and the shortest exact form: 1234.5
        // in a Russian locale gives "1234,5".
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(e->number, 'g', QLocale::FloatingPointShortest);
    }
    case Entry::String: return m_strings[e->string];
    case Entry::Bool: return e->boolean ? QStringLiteral("1") : QStringLiteral("0");
    }
    return QString();
}
