/*
 * Turns display names into usable file names and converts text to windows-1251 through iconv,
 * writing "?" for each character the code page lacks. The writer encodes each line this way and
 * replaces the target file through QSaveFile.
 */
#include "works/WorkFiles.h"

#include <QSaveFile>
#include <cerrno>
#include <iconv.h>

#include "data/Errors.h"

namespace Works {

QString safeFileName(const QString& name)
{
    static const QString refused = QStringLiteral("<>:\"/\\|?*");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    // Tracing "a/b..c.": the loop above gives "a_b..c.", this step gives "a_b_c.", and dropping
    // the trailing dot then gives "a_b_c".
    while (out.contains(QLatin1String("..")))
        out.replace(QLatin1String(".."), QLatin1String("_"));
    // A Windows share drops trailing dots and blanks; leading ones hide files.
    while (!out.isEmpty() && (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' '))))
        out.chop(1);
    while (!out.isEmpty() && (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char(' '))))
        out.remove(0, 1);
    // This is reached by names made only of dots and blanks; " . " loses all three characters and
    // becomes "_".
    if (out.isEmpty())
        out = QStringLiteral("_");
    return out;
}

QByteArray toWindows1251(const QString& text)
{
    iconv_t cd = iconv_open("WINDOWS-1251", "UTF-8");
    if (cd == iconv_t(-1))
        throw AppError(QStringLiteral("Кодировка windows-1251 недоступна"));
    QByteArray in = text.toUtf8();
    QByteArray out;
    // Each character takes at least one UTF-8 byte and exactly one windows-1251 byte (or one "?"),
    // so the input size bounds the output size.
    out.reserve(in.size());
    char* src = in.data();
    size_t left = size_t(in.size());
    char buf[4096];
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        // E2BIG only means buf is full: the converted part is appended and the loop continues from
        // where iconv stopped.
        const size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, qsizetype(sizeof buf - room));
        if (rc == size_t(-1) && errno == EILSEQ) {
            // One character the code page lacks: "?" for it, then go on after it.
            out.append('?');
            const uchar lead = uchar(*src);
            // The skipped sequence's length comes from its UTF-8 lead byte; a lead of 0xF0 or
            // above skips four bytes. qMin keeps a truncated tail from stepping past the input.
            size_t skip = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            skip = qMin(skip, left);
            src += skip;
            left -= skip;
        } else if (rc == size_t(-1) && errno != E2BIG) {
            break;
        }
    }
    iconv_close(cd);
    return out;
}

void writeWindows1251Lines(const QString& path, const QStringList& lines)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Не удалось записать файл %1: %2").arg(path, f.errorString()));
    QByteArray data;
    for (const QString& l : lines)
        data += toWindows1251(l) + "\r\n";
    // A QSaveFile that is never committed discards its temporary file, so a failed or short write
    // leaves any earlier file untouched.
    if (f.write(data) != data.size() || !f.commit())
        throw AppError(QStringLiteral("Не удалось записать файл %1: %2").arg(path, f.errorString()));
}

}  // namespace Works
