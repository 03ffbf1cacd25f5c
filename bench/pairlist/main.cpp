// The regional application list on the large demo region, driven as the
// coordinator of area 1 would: the olympiad with id 9, whose municipal stage
// has about 20,000 entries in the area, all of them candidates.
//
//   bench_pairlist sql          the candidates' SQL with its parameters written in
//   bench_pairlist read N       N timed reads of the candidates into the shown grid: ms, comma-separated
//   bench_pairlist moves        a header-click sort by result and by name, then ">>" of every
//                               candidate (the added entries are deleted afterwards):
//                               "rows sortResultMs sortNameMs addAllMs added rereadMs"
//   bench_pairlist addall FILE  one timed ">>" of every candidate, from the click to both grids
//                               shown again: "ms added"; FILE gets the statements it ran (the
//                               insert as sent, then the two list reads with their parameters
//                               written in) for the mariadb client, as one transaction as
//                               ours is.  The added entries are deleted afterwards.
//
// The database comes from the stack's VELMORA_DB_* variables and
// BENCH_PAIRLIST_DB (default velmora_large).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <algorithm>
#include <cstdio>

#include "bench/BenchSession.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "regional/UnitAppCreateRegion.h"
#include "ui/DbLookupCombo.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"

namespace {

constexpr int kOlympiad = 9;
constexpr int kArea = 1;

// A read as the client runs it: its parameters (whole numbers only in these
// lists) written into the text, longer names first so that none is cut short.
QString literalSql(const Dataset& ds)
{
    QStringList names = ds.paramNames();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString sql = ds.sqlText();
    for (const QString& n : names)
        sql.replace(QLatin1Char(':') + n, QString::number(ds.param(n).toLongLong()), Qt::CaseInsensitive);
    return sql;
}

// Puts the region back: the entries the list holds now and did not before go.
int removeAdded(const QList<int>& before, QList<int> now)
{
    for (int id : before)
        now.removeOne(id);
    if (!now.isEmpty()) {
        Dataset del;
        del.setSqlText(PairSql::removeAll(now));
        del.exec();
    }
    return int(now.size());
}

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_pairlist sql | read N | moves | addall FILE\n");
        return 2;
    }
    const QString mode = args.at(1);
    QTemporaryDir tmp;
    Dialogs::setRecorder([](const Dialogs::Record& r) {
        if (r.kind == Dialogs::Kind::Error)
            std::fprintf(stderr, "error box: %s\n", qPrintable(r.text));
        return (r.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    Desktop::setRecorder([](const Desktop::Request&) {});
    BenchSession::connect(tmp.path(), kArea, "BENCH_PAIRLIST_DB");
    QTextStream out(stdout);

    auto* w = new TFormAppCreateRegion;
    w->resize(1200, 700);
    w->show();
    w->DBLookupComboBox1->setKeyValue(kOlympiad);
    QApplication::processEvents();

    if (mode == QLatin1String("sql")) {
        QString sql = w->candidates()->sqlText();
        sql.replace(QStringLiteral(":areaID"), QString::number(kArea));
        sql.replace(QStringLiteral(":eduID1"), QString::number(kOlympiad));
        sql.replace(QStringLiteral(":eduID2"), QString::number(kOlympiad));
        out << sql << ";\n";
    } else if (mode == QLatin1String("read")) {
        const int n = args.value(2, QStringLiteral("3")).toInt();
        QStringList ms;
        for (int i = 0; i < n; ++i) {
            QElapsedTimer t;
            t.start();
            w->readCandidate();
            QApplication::processEvents();   // the grid shows its rows
            ms << QString::number(BenchSession::msSince(t), 'f', 2);
        }
        out << ms.join(QLatin1Char(',')) << "\n";
    } else if (mode == QLatin1String("moves")) {
        const int rows = w->StringGrid1->rows();
        QElapsedTimer t;
        t.start();
        w->StringGrid1->horizontalHeader()->sectionClicked(2);   // "Результат"
        QApplication::processEvents();
        const double sortResult = BenchSession::msSince(t);
        t.restart();
        w->StringGrid1->horizontalHeader()->sectionClicked(0);   // "ФИО кандидата"
        QApplication::processEvents();
        const double sortName = BenchSession::msSince(t);
        const QList<int> before = w->StringGrid2->ids();
        t.restart();
        w->SpeedButton2->click();   // ">>": the statement and both lists read again
        QApplication::processEvents();
        const double addAll = BenchSession::msSince(t);
        // What of that was reading both lists again.
        t.restart();
        w->readCandidate();
        w->readCandidateSet();
        QApplication::processEvents();
        const double reread = BenchSession::msSince(t);
        const int added = removeAdded(before, w->StringGrid2->ids());
        out << rows << " " << QString::number(sortResult, 'f', 1) << " " << QString::number(sortName, 'f', 1) << " "
            << QString::number(addAll, 'f', 1) << " " << added << " " << QString::number(reread, 'f', 1) << "\n";
    } else if (mode == QLatin1String("addall") && args.size() == 3) {
        const QList<int> before = w->StringGrid2->ids();
        QElapsedTimer t;
        t.start();
        w->SpeedButton2->click();
        QApplication::processEvents();
        const double ms = BenchSession::msSince(t);
        // The insert exactly as the window sent it (its text holds no parameter).
        const auto* statement = w->findChild<Dataset*>(QStringLiteral("emptySQL"));
        QFile file(args.at(2));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QTextStream sql(&file);
        sql << "START TRANSACTION;\n"
            << statement->sqlText() << ";\n"
            << literalSql(*w->candidates()) << ";\n"
            << literalSql(*w->listed()) << ";\n"
            << "COMMIT;\n";
        sql.flush();
        const int added = removeAdded(before, w->StringGrid2->ids());
        out << QString::number(ms, 'f', 1) << " " << added << "\n";
    } else if (mode == QLatin1String("parts")) {
        // Where a read goes: the query alone, the grid's lists, the painting.
        Dataset* ds = w->candidates();
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            ds->open();
            const double open = BenchSession::msSince(t);
            t.restart();
            w->StringGrid1->load(*ds);
            const double load = BenchSession::msSince(t);
            t.restart();
            QApplication::processEvents();
            const double paint = BenchSession::msSince(t);
            out << "open " << open << " load " << load << " paint " << paint << "\n";
        }
        QString sql = ds->sqlText();
        sql.replace(QStringLiteral(":areaID"), QString::number(kArea));
        sql.replace(QStringLiteral(":eduID1"), QString::number(kOlympiad));
        sql.replace(QStringLiteral(":eduID2"), QString::number(kOlympiad));
        Dataset plain;
        plain.setSqlText(sql);
        TDataMC::addFioCalc(&plain);
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            plain.open();
            out << "text protocol open " << BenchSession::msSince(t) << "\n";
        }
        Dataset plainNoCalc;
        plainNoCalc.setSqlText(sql);
        QElapsedTimer t;
        t.start();
        plainNoCalc.open();
        out << "text protocol open without names " << BenchSession::msSince(t) << "\n";
        t.restart();
        w->readCandidateSet();
        out << "list read " << BenchSession::msSince(t) << " rows " << w->StringGrid2->rows() << "\n";
    } else {
        std::fprintf(stderr, "unknown mode\n");
        return 2;
    }
    out.flush();
    delete w;
    delete DataMC;
    return 0;
}
