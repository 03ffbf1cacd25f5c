#include "data/SupportLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStandardPaths>

#include "data/Errors.h"
#include "net/CurlSupport.h"

namespace SupportLog {

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto kOwnerOnlyFolder = kOwnerOnly | QFileDevice::ExeOwner;

struct State {
    QMutex mutex;
    QString folder;   // empty: the default
    Limits limits;
    QString readyFolder;   // the folder last made and closed to others
};

State& state()
{
    static State s;
    return s;
}

QString defaultFolder()
{
    const QString env = qEnvironmentVariable("VELMORA_LOG_DIR");
    if (!env.isEmpty())
        return env;
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.velmora");
    return data;
}

QString folderLocked()
{
    return state().folder.isEmpty() ? defaultFolder() : state().folder;
}

QString fileName(const QString& dir, int n)
{
    return dir + (n == 0 ? QStringLiteral("/velmora.log") : QStringLiteral("/velmora.%1.log").arg(n));
}

// A symbolic link where a log file should be would have the program append
// to whatever it points at: such a name is never written.
bool isLink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

bool prepareFolder(State& s, const QString& dir)
{
    if (s.readyFolder == dir && QFileInfo(dir).isDir())
        return true;
    if (!QDir().mkpath(dir) || isLink(dir))
        return false;
    QFile::setPermissions(dir, kOwnerOnlyFolder);
    s.readyFolder = dir;
    return true;
}

// Each file moves up one number; the oldest beyond the kept count goes.
void rotate(const QString& dir, int kept)
{
    QFile::remove(fileName(dir, kept));
    for (int n = kept - 1; n >= 0; --n)
        if (QFile::exists(fileName(dir, n)) && !isLink(fileName(dir, n)))
            QFile::rename(fileName(dir, n), fileName(dir, n + 1));
    if (kept <= 0)
        QFile::remove(fileName(dir, 0));
}

// The transfers of net/ are told here: kind, outcome, the client's code and
// the byte counts, never an address or a file name.
void logTransfer(const TransferReport& r)
{
    QString text = QString::fromLatin1(r.kind) + QLatin1Char(' ')
        + (r.ok               ? QStringLiteral("done")
                : r.cancelled ? QStringLiteral("cancelled")
                              : QStringLiteral("failed"));
    text += QStringLiteral(", curl %1").arg(int(r.curlCode));
    if (r.status > 0)
        text += QStringLiteral(", status %1").arg(r.status);
    text += QStringLiteral(", sent %1 B, received %2 B").arg(r.bytesSent).arg(r.bytesReceived);
    if (r.files > 0)
        text += QStringLiteral(", %1 file(s)").arg(r.files);
    if (r.recipients > 0)
        text += QStringLiteral(", %1 recipient(s)").arg(r.recipients);
    // Only the files' extensions: their names are made from pupils' names.
    if (!codeName(QString::fromLatin1(r.fileTypes).remove(QLatin1Char(','))).isEmpty())
        text += QStringLiteral(", type %1").arg(QString::fromLatin1(r.fileTypes));
    write(QStringLiteral("transfer"), text);
}

// Installed before main() runs, so every transfer of the run is told.
const bool kTransfersTold = [] {
    setTransferReporter(&logTransfer);
    return true;
}();

enum class Script { None, Latin, Cyrillic, Other };

Script scriptOf(QChar c)
{
    if (!c.isLetter())
        return Script::None;
    switch (c.script()) {
    case QChar::Script_Latin: return Script::Latin;
    case QChar::Script_Cyrillic: return Script::Cyrillic;
    default: return Script::Other;
    }
}

bool closingPunctuation(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('!')
        || c == QLatin1Char('?');
}

bool isDash(const QString& w)
{
    return w == QStringLiteral("-") || w == QStringLiteral("–") || w == QStringLiteral("—");
}

// A word of letters (inner hyphens allowed) in one script, with closing
// punctuation at its end only.
bool plainWord(const QString& w, Script* script)
{
    int end = int(w.size());
    while (end > 0 && closingPunctuation(w.at(end - 1)))
        --end;
    if (end == 0)
        return false;
    Script seen = Script::None;
    for (int i = 0; i < end; ++i) {
        const QChar c = w.at(i);
        if (c == QLatin1Char('-') && i > 0 && i + 1 < end && w.at(i + 1).isLetter())
            continue;
        const Script s = scriptOf(c);
        if (s == Script::None || s == Script::Other || (seen != Script::None && s != seen))
            return false;
        seen = s;
    }
    *script = seen;
    return true;
}

}   // namespace

QString folder()
{
    QMutexLocker lock(&state().mutex);
    return folderLocked();
}

void setFolder(const QString& f)
{
    QMutexLocker lock(&state().mutex);
    state().folder = f;
    state().readyFolder.clear();
}

Limits limits()
{
    QMutexLocker lock(&state().mutex);
    return state().limits;
}

void setLimits(const Limits& l)
{
    QMutexLocker lock(&state().mutex);
    state().limits = l;
}

void write(const QString& topic, const QString& text)
{
    try {
        // Local time with its offset: support compares it with what the user remembers.
        const QDateTime now = QDateTime::currentDateTime();
        QString line = now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs) + QLatin1Char(' ') + topic
            + QStringLiteral(": ") + text;
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QByteArray bytes = line.toUtf8() + '\n';

        State& s = state();
        QMutexLocker lock(&s.mutex);
        const QString dir = folderLocked();
        if (!prepareFolder(s, dir))
            return;
        const QString path = fileName(dir, 0);
        if (isLink(path))
            return;
        // Another instance of the program may have rotated meanwhile: the
        // size is asked of the file as it is now.
        const qint64 size = QFileInfo(path).size();
        if (size > 0 && size + bytes.size() > s.limits.maxBytes)
            rotate(dir, s.limits.keptFiles);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append, kOwnerOnly))
            return;
        f.write(bytes);
    } catch (...) {
        // The log never disturbs the work it records.
    }
}

QStringList files()
{
    const Limits l = limits();
    const QString dir = folder();
    QStringList list;
    for (int n = l.keptFiles; n >= 0; --n)
        if (QFileInfo(fileName(dir, n)).isFile())
            list << fileName(dir, n);
    return list;
}

QString read(qint64 maxBytes)
{
    QByteArray all;
    bool cut = false;
    // Newest first, until the bound is reached.
    const QStringList list = files();
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        if (all.size() >= maxBytes) {
            cut = true;
            break;
        }
        QFile f(list.at(i));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const qint64 room = maxBytes - all.size();
        if (f.size() > room) {
            f.seek(f.size() - room);
            cut = true;
        }
        all.prepend(f.read(room));
    }
    // A cut falls inside a line: the log starts at the next whole one.
    if (cut) {
        const int nl = int(all.indexOf('\n'));
        all = nl >= 0 ? all.mid(nl + 1) : QByteArray();
    }
    return QString::fromUtf8(all);
}

QString safeText(const QString& message)
{
    constexpr int kMaxWords = 12;
    const QString firstLine = message.section(QRegularExpression(QStringLiteral("[\\r\\n]")), 0, 0);
    const QStringList words = firstLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList kept;
    Script first = Script::None;
    for (const QString& w : words) {
        if (kept.size() == kMaxWords)
            break;
        if (isDash(w)) {
            kept << w;
            continue;
        }
        Script script = Script::None;
        if (!plainWord(w, &script))
            break;
        if (first == Script::None) {
            first = script;
        } else {
            if (script != first)
                break;
            if (w.at(0).isUpper()) {
                // Two capitalised words at the start are a name, not a sentence.
                if (kept.size() == 1)
                    kept.clear();
                break;
            }
        }
        kept << w;
    }
    QString text = kept.join(QLatin1Char(' '));
    if (kept.size() < words.size() || firstLine.size() < message.size())
        text += text.isEmpty() ? QStringLiteral("…") : QStringLiteral(" …");
    return text;
}

namespace {
struct LastFailure {
    int code = 0;
    QString message;
    QString statement;
};
thread_local LastFailure lastFailure;
}   // namespace

void statementFailed(const DbError& e, const QString& statement)
{
    lastFailure = {e.nativeCode(), e.message(), statement};
    if (!e.alreadyReported())
        write(QStringLiteral("sql"), QStringLiteral("%1 failed, error %2").arg(statement).arg(e.nativeCode()));
}

QString failedStatement(const DbError& e)
{
    return lastFailure.code == e.nativeCode() && lastFailure.message == e.message() ? lastFailure.statement : QString();
}

QString codeName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64)
        return QString();
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return QString();
    return name;
}

}   // namespace SupportLog
