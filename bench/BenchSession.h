#pragma once
// What the benchmarks of the participant reports share: the data module on
// the large demo region as the coordinator of area 1, boxes answered without
// a user and files not opened.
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

inline void start(const QString& outputBase, int area = 1)
{
    Dialogs::setRecorder([](const Dialogs::Record& r) {
        if (r.kind == Dialogs::Kind::Error)
            std::fprintf(stderr, "error box: %s\n", qPrintable(r.text));
        return QMessageBox::Ok;
    });
    Desktop::setRecorder([](const Desktop::Request&) {});
    Settings s;
    for (NetProfileSettings& p : s.profile) {
        p.userName = b64(env("VELMORA_DB_USER", "velmora"));
        p.password = b64(env("VELMORA_DB_PASSWORD", ""));
        p.server = b64(env("VELMORA_DB_HOST", "127.0.0.1"));
        p.database = b64(env("BENCH_RATING_DB", "velmora_large"));
        p.port = b64(env("VELMORA_DB_PORT", "33306"));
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

}  // namespace BenchSession
