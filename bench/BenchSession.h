#pragma once
// What the benchmarks on the large demo region share: the data module on the
// large region as the coordinator of an area (area 1 unless told), boxes
// answered without a user, files not opened, and the timing and memory
// figures they print.
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <cstdio>

#include "data/AUnitDataMC.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"

namespace BenchSession {

inline QString env(const char* name, const char* fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

inline QString b64(const QString& s)
{
    return QString::fromLatin1(s.toUtf8().toBase64());
}

// The data module on the stack's server (VELMORA_DB_* variables) and the
// database named by databaseVar (default velmora_large, the name the
// benchmark's script exports), as user 1 coordinating `area`.  The boxes'
// and the desktop's recorders are the caller's.
inline void connect(const QString& outputBase, int area = 1, const char* databaseVar = "BENCH_RATING_DB")
{
    Settings s;
    for (NetProfileSettings& p : s.profile) {
        p.userName = b64(env("VELMORA_DB_USER", "velmora"));
        p.password = b64(env("VELMORA_DB_PASSWORD", ""));
        p.server = b64(env("VELMORA_DB_HOST", "127.0.0.1"));
        p.database = b64(env(databaseVar, "velmora_large"));
        p.port = b64(env("VELMORA_DB_PORT", "23306"));
        p.caFile = env("VELMORA_DB_CA", "");   // the stack's CA: the link is encrypted
    }
    s.outputBase = outputBase;
    DataMC = new TDataMC(s);
    DataMC->DataModuleCreate();
    Session session;
    session.userID = 1;
    session.areaID = area;
    DataMC->setSession(session);
}

// connect() with every box answered "OK" (error boxes echoed on stderr) and
// no file opened.
inline void start(const QString& outputBase, int area = 1, const char* databaseVar = "BENCH_RATING_DB")
{
    Dialogs::setRecorder([](const Dialogs::Record& r) {
        if (r.kind == Dialogs::Kind::Error)
            std::fprintf(stderr, "error box: %s\n", qPrintable(r.text));
        return QMessageBox::Ok;
    });
    Desktop::setRecorder([](const Desktop::Request&) {});
    connect(outputBase, area, databaseVar);
}

inline double msSince(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// A figure of this process from /proc/self/status in KiB, e.g. "VmHWM:" (the
// peak resident set so far) or "VmRSS:" (the resident set now).
inline long statusKiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Sets the peak resident set ("VmHWM:") back to the resident set now, so that
// the peak of one step can be read apart from what came before it.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

}   // namespace BenchSession
