// The participants report on the large demo region: every olympiad, school
// and class of area 1 at the municipal stage of the current year.
//
//   bench_report sql          the statement as the window assembles it
//   bench_report run DIR      the report from the click to the saved workbook, then its parts:
//                             "ms rows readMs fillMs saveMs firstRowsMs growthKiB"
//                             (growthKiB: the click's peak resident set above the one before it)
//   bench_report raw DIR cm|sst   the same cells from the rows read once more, written
//                             by libxlsxwriter alone in constant-memory mode (inline
//                             strings, as ours) or with its shared string table:
//                             "writeMs closeMs cpuMs growthKiB rows"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTextStream>
#include <QToolButton>

#include "bench/BenchSession.h"
#include "bench/RawSheet.h"
#include "data/Dataset.h"
#include "data/StreamedRead.h"
#include "export/ExportSheet.h"
#include "export/Workbook.h"
#include "forms/Guard.h"
#include "participants/UnitStatistic7M.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_report sql | run DIR | raw DIR cm|sst\n");
        return 2;
    }
    BenchSession::start(args.value(2, QStringLiteral("/tmp")));
    QTextStream out(stdout);
    auto* w = new TFormStatistic7M;
    for (const char* all : {"SpeedButton1", "SpeedButton5", "SpeedButton7"})
        w->findChild<QToolButton*>(QString::fromLatin1(all))->click();
    if (args.at(1) == QLatin1String("sql")) {
        out << w->createSQL().join(QLatin1Char('\n')) << ";\n";
        return 0;
    }
    // The server of a busy machine now and then loses a temporary file of
    // its own (other work clearing /tmp): a run failing so is run again, as
    // the client's runs are.
    const auto attempts = [](const std::function<bool()>& once) {
        for (int i = 0; i < 3; ++i)
            if (once())
                return true;
        return false;
    };
    QElapsedTimer t;
    QString path;
    qint64 ms = 0;
    const bool raw = args.at(1) == QLatin1String("raw");
    BenchSession::resetPeak();
    const long idleKiB = BenchSession::statusKiB("VmRSS:");
    // Clicked as the user clicks: a failure shows its box and drops the workbook.
    if (!raw && !attempts([&] {
            t.start();
            const bool ok = Guard::run(w, [&] { path = w->BitBtn4Click(); });
            ms = t.elapsed();
            return ok && !path.isEmpty();
        }))
        return 1;
    const long growthKiB = BenchSession::statusKiB("VmHWM:") - idleKiB;
    // Where the time goes, one step after another as the window did before
    // it overlapped them: the statement read into the program's rows (and
    // when its first rows came: the server's work before it sends any), the
    // sheet filled from them, the workbook saved by the library.
    Dataset rows;
    QStringList fields;
    QVector<QVector<QVariant>> all;
    qint64 firstMs = -1;
    const QString sql = w->createSQL().join(QLatin1Char('\n'));
    if (!attempts([&] {
            t.restart();
            firstMs = -1;
            return Guard::run(w, [&] {
                DataMC->runStatement(
                    [&](const QSqlDatabase& db) {
                        return StreamedRead::runInBatches(
                            db, sql, 256,
                            [&](const QStringList& f) {
                                fields = f;
                                all.clear();
                            },
                            [&](QVector<QVector<QVariant>>&& batch) {
                                if (firstMs < 0)
                                    firstMs = t.elapsed();
                                all += batch;
                            });
                    },
                    false);
            });
        }))
        return 1;
    rows.setRows(fields, std::move(all));
    const qint64 readMs = t.elapsed();
    if (raw) {
        const SheetDescription d = w->sheet();
        RawSheet sheet(d.lastColumn());
        for (int rec = 0; rec < rows.recordCount(); ++rec) {
            QStringList texts;
            for (int c = 1; c < d.lastColumn(); ++c) {
                const SheetColumn& col = d.columns.at(c);
                texts << (col.text ? col.text(rows, rec) : rows.displayText(rec, rows.fieldIndex(col.field)));
            }
            sheet.addRow(texts);
        }
        rows.setRows(fields, {});
        const RawSheet::Result r
            = sheet.write(QDir(args.value(2)).filePath(QStringLiteral("raw.xlsx")), args.value(3) != QLatin1String("sst"));
        out << r.writeMs << ' ' << r.closeMs << ' ' << r.cpuMs << ' ' << r.growthKiB << ' ' << sheet.rows() << '\n';
        return 0;
    }
    t.restart();
    Workbook wb;
    writeSheet(wb, w->sheet(), rows);
    const qint64 fillMs = t.elapsed();
    t.restart();
    wb.save(QDir(args.value(2)).filePath(QStringLiteral("parts.xlsx")));
    const qint64 saveMs = t.elapsed();
    out << ms << ' ' << rows.recordCount() << ' ' << readMs << ' ' << fillMs << ' ' << saveMs << ' ' << firstMs << ' '
        << growthKiB << '\n';
    return 0;
}
