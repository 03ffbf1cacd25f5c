#include "data/TextFiles.h"

#include <QFile>
#include <QSaveFile>

#include "data/Errors.h"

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

QString safeFileName(const QString& name)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    // ".." anywhere would climb out when joined; a lone run of dots too.
    while (out.contains(QLatin1String("..")))
        out.replace(QLatin1String(".."), QLatin1String("_"));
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
