#include "data/TextFiles.h"

#include <QFile>
#include <QSaveFile>

#include "data/Errors.h"
#include "data/SafeFile.h"

namespace TextFiles {

QString htmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// What is replaced even though a file system would take it: characters that
// change how a name is shown or read rather than adding to it.
bool invisible(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:   // C0, DEL and C1
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: break;
    }
    const char16_t u = c.unicode();
    // The embeddings, overrides and isolates of the bidirectional text
    // algorithm: "fdp.exe" shown as "exe.pdf".
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// The longest start of the name within the byte budget, never cutting a
// surrogate pair.
QString cutToBytes(const QString& name, int maxBytes)
{
    if (name.toUtf8().size() <= maxBytes)
        return name;
    QString out;
    int bytes = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const qsizetype n = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString c = name.mid(i, n);
        const int b = int(c.toUtf8().size());
        if (bytes + b > maxBytes)
            break;
        out += c;
        bytes += b;
        i += n - 1;
    }
    return out;
}

}   // namespace

QString safeFileName(const QString& name)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (invisible(c) || refused.contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    // ".." anywhere would climb out when joined; a lone run of dots too.
    while (out.contains(QLatin1String("..")))
        out.replace(QLatin1String(".."), QLatin1String("_"));
    out = cutToBytes(out, kMaxNameBytes);
    // Windows drops trailing dots and blanks, so two names could meet.
    while (!out.isEmpty() && (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' '))))
        out.chop(1);
    const QString stem = out.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList reserved = {
        QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
    const bool device = reserved.contains(stem)
        || (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
            && stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9'));
    if (device)
        out.prepend(QLatin1Char('_'));
    if (out.isEmpty())
        out = QStringLiteral("_");
    return out;
}

QString outsideCp1251(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the basic plane is one pair of UTF-16 units.
        const qsizetype n =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString c = text.mid(i, n);
        i += n - 1;
        if (!Cp1251::holds(c) && !out.contains(c))
            out += c;
    }
    return out;
}

void writeCp1251Lines(const QString& path, const QStringList& lines, Unencodable mode, bool ownerOnly)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += Cp1251::encode(line, mode);
        bytes += "\r\n";
    }
    writeFile(path, bytes, ownerOnly);
}

void writeFile(const QString& path, const QByteArray& bytes, bool ownerOnly)
{
    SafeFile::checkTarget(path);
    // Written beside the target and renamed over it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(path, file.errorString()));
    if (ownerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        throw AppError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(path, why));
    }
    if (!file.commit())
        throw AppError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(path, file.errorString()));
}

}   // namespace TextFiles
