// The participant lists on the large demo region, opened as the coordinator
// of the area with the most pupils opens them: the three lists of the active
// school year (the school stage on the olympiad the window opens with) and the
// registered pupils from the earliest date (every pupil of the area).
//
//   bench_lists sql LIST         the list's SQL with the window's parameters written in
//   bench_lists open LIST N      N timed openings (window made to model populated) after one
//                                on an area without pupils: ms, comma-separated
//   bench_lists mem LIST         "rows idleKiB peakKiB" of one opening
//
// LIST is one of noapp, app, school, region.  The database comes from the
// stack's VELMORA_DB_* variables and BENCH_LISTS_DB (default velmora_large);
// the area from BENCH_LISTS_AREA (default 1).
#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench/BenchSession.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "participants/UnitListPartRegion.h"
#include "participants/UnitParticipantApp.h"
#include "participants/UnitParticipantNoApp.h"
#include "participants/UnitParticipantSchool.h"
#include "ui/DbLookupCombo.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"

namespace {

// Every pupil the area ever registered.
const QDate kEarliest(2000, 1, 1);

// Opens the window as the menu does (and applies the date where there is one).
std::unique_ptr<ListWindow> openList(const QString& name)
{
    if (name == QLatin1String("noapp"))
        return std::make_unique<TFormParticipantNoApp>();
    if (name == QLatin1String("app"))
        return std::make_unique<TFormParticipantApp>();
    if (name == QLatin1String("school"))
        return std::make_unique<TFormParticipantSchool>();
    if (name == QLatin1String("region")) {
        auto w = std::make_unique<TFormListPartRegion>();
        w->DatePicker1->setDate(kEarliest);
        w->BitBtn5->click();
        return w;
    }
    return nullptr;
}

// The list's statement with its parameters written in, for the command-line client.
QString literalSql(ListWindow* w)
{
    const Dataset* ds = w->list();
    QString sql = ds->sqlText();
    sql.replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (const QString& p : ds->paramNames()) {
        const QVariant v = ds->param(p);
        const QString lit = v.metaType().id() == QMetaType::QDate
            ? QLatin1Char('\'') + v.toDate().toString(Qt::ISODate) + QLatin1Char('\'')
            : QString::number(v.toLongLong());
        sql.replace(
            QRegularExpression(QLatin1Char(':') + p + QStringLiteral("\\b"), QRegularExpression::CaseInsensitiveOption),
            lit);
    }
    return sql;
}

// The window machinery loaded once on an area without pupils (styles, fonts,
// the filters' lists), as in a program that has been running: what the
// program holds then is its idle footprint.
void warmUp(const QString& name)
{
    Session s = DataMC->session;
    const int area = s.areaID;
    s.areaID = -1;
    DataMC->setSession(s);
    openList(name);
    s.areaID = area;
    DataMC->setSession(s);
}

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_lists sql LIST | open LIST N | mem LIST\n");
        return 2;
    }
    const QString mode = args.at(1);
    const QString name = args.at(2);
    Dialogs::setRecorder([](const Dialogs::Record& r) {
        std::fprintf(stderr, "box: %s\n", qPrintable(r.text));
        return QMessageBox::Ok;
    });
    Desktop::setRecorder([](const Desktop::Request&) {});
    QTemporaryDir tmp;
    BenchSession::connect(tmp.path(), BenchSession::env("BENCH_LISTS_AREA", "1").toInt(), "BENCH_LISTS_DB");
    QTextStream out(stdout);

    if (mode == QLatin1String("sql")) {
        std::unique_ptr<ListWindow> w = openList(name);
        if (!w)
            return 2;
        out << literalSql(w.get()) << ";\n";
    } else if (mode == QLatin1String("open")) {
        const int n = args.value(3, QStringLiteral("3")).toInt();
        warmUp(name);
        QStringList ms;
        for (int i = 0; i < n; ++i) {
            // A read the server fails (its temporary files are on a /tmp that
            // other work on this machine clears) is told on stderr and tried again.
            for (int attempt = 0;; ++attempt) {
                QElapsedTimer t;
                t.start();
                std::unique_ptr<ListWindow> w = openList(name);
                if (!w)
                    return 2;
                // The window shows its first rows at once; the list is whole
                // when its last row is in.
                w->list()->completeRead();
                if (w->list()->isOpen()) {
                    ms << QString::number(BenchSession::msSince(t), 'f', 2);
                    break;
                }
                if (attempt == 2)
                    return 1;
            }
        }
        out << ms.join(QLatin1Char(',')) << "\n";
    } else if (mode == QLatin1String("mem")) {
        warmUp(name);
        const long idle = BenchSession::statusKiB("VmRSS:");
        std::unique_ptr<ListWindow> w = openList(name);
        for (int attempt = 0; attempt < 2 && !w->list()->isOpen(); ++attempt)
            w = openList(name);
        w->list()->completeRead();
        const long peak = BenchSession::statusKiB("VmHWM:");
        out << w->list()->recordCount() << " " << idle << " " << peak << "\n";
    }
    out.flush();
    delete DataMC;
    return 0;
}
