// The success dynamics on the large demo region, every olympiad over every
// year, for the coordinator of area 1.
//
//   bench_dynamics ours DIR        the window's report (click to saved file):
//                                  "ms pupils years olympiads readMs growthKiB" (readMs:
//                                  its statements read once more on their own; growthKiB:
//                                  the click's peak resident set above the one before it)
//   bench_dynamics raw DIR cm|sst  the same cells written by libxlsxwriter alone, in
//                                  constant-memory mode (inline strings, as ours) or with
//                                  its shared string table: "writeMs closeMs cpuMs growthKiB rows"
//   bench_dynamics sql DIR         the window's statements for the mariadb client
//   bench_dynamics percell DIR N   the same workbook with one status query per
//                                  pupil, year, olympiad and stage, for the
//                                  first N pupils (0: all): "ms pupils queries"
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>
#include <memory>

#include "bench/BenchSession.h"
#include "bench/RawSheet.h"
#include "data/Dataset.h"
#include "export/Workbook.h"
#include "participants/UnitPrizeWinner01.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_dynamics ours DIR | raw DIR cm|sst | sql DIR | percell DIR N\n");
        return 2;
    }
    BenchSession::start(args.at(2));
    QTextStream out(stdout);
    auto* w = new TFormPrizeWinner01;
    w->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();

    if (args.at(1) == QLatin1String("ours")) {
        BenchSession::resetPeak();
        const long idleKiB = BenchSession::statusKiB("VmRSS:");
        QElapsedTimer t;
        t.start();
        const QString path = w->BitBtn4Click();
        const qint64 ms = t.elapsed();
        if (path.isEmpty())
            return 1;
        const long growthKiB = BenchSession::statusKiB("VmHWM:") - idleKiB;
        t.restart();
        const DynamicsData d = readDynamics(w->olympiads.checkedKeys(), 1);
        const qint64 read = t.elapsed();
        out << ms << ' ' << d.pupils.size() << ' ' << d.periods.size() << ' ' << d.Olimp.size() << ' ' << read << ' '
            << growthKiB << '\n';
        return 0;
    }
    if (args.at(1) == QLatin1String("raw")) {
        const DynamicsData d = readDynamics(w->olympiads.checkedKeys(), 1);
        RawSheet sheet(d.lastColumn());
        const QString none = QStringLiteral("Не вошел(ла) в лидеры или не участвовал(а)");
        for (const DynamicsData::Pupil& p : d.pupils) {
            QStringList texts {p.surname, p.name, p.patronymic, p.areaName, p.fullname};
            std::vector<int> marked;
            for (const TYear& y : d.periods)
                for (const Tolimp& o : d.Olimp)
                    for (int level = 1; level <= 3; ++level) {
                        const int s = d.status.value(DynamicsData::Key {p.userID, o.id, level, y.id});
                        const bool win = s >= 5 && s <= 7, prize = s >= 10 && s <= 12;
                        texts << (win ? QStringLiteral("Победитель") : prize ? QStringLiteral("Призер") : none);
                        if (win || prize)
                            marked.push_back(int(texts.size()) + 1);
                    }
            sheet.addRow(texts, marked);
        }
        const RawSheet::Result r
            = sheet.write(args.at(2) + QStringLiteral("/raw.xlsx"), args.value(3) != QLatin1String("sst"));
        out << r.writeMs << ' ' << r.closeMs << ' ' << r.cpuMs << ' ' << r.growthKiB << ' ' << sheet.rows() << '\n';
        return 0;
    }
    if (args.at(1) == QLatin1String("sql")) {
        const QList<int> keys = w->olympiads.checkedKeys();
        out << PrizeWinner01Sql::yearsSql() << ";\n"
            << PrizeWinner01Sql::olympiadsSql(keys) << ";\n"
            << PrizeWinner01Sql::pupilsSql(keys, 1).join(QLatin1Char('\n')) << ";\n"
            << PrizeWinner01Sql::historySql(keys, 1) << ";\n";
        return 0;
    }

    // The one-query-per-cell way: the same years, olympiads and pupils, then
    // GETdynamic for every cell of the first N pupils (timed apart and scaled
    // to all pupils), then the same sheet of all pupils.
    const int limit = args.value(3, QStringLiteral("0")).toInt();
    QElapsedTimer t;
    t.start();
    DynamicsData d = readDynamics(w->olympiads.checkedKeys(), 1, false);
    const qint64 heads = t.elapsed();
    const int sample = limit > 0 ? qMin(limit, int(d.pupils.size())) : int(d.pupils.size());
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("GETdynamic")));
    long queries = 0;
    t.restart();
    for (int n = 0; n < sample; ++n) {
        const DynamicsData::Pupil& p = d.pupils.at(n);
        for (const TYear& y : d.periods)
            for (const Tolimp& o : d.Olimp)
                for (int level = 1; level <= 3; ++level) {
                    q->close();
                    q->setParam(QStringLiteral("eduID"), o.id);
                    q->setParam(QStringLiteral("userID"), p.userID);
                    q->setParam(QStringLiteral("levelID"), level);
                    q->setParam(QStringLiteral("periodID"), y.id);
                    q->open();
                    ++queries;
                    if (q->recordCount() > 0)
                        d.status.insert(DynamicsData::Key {p.userID, o.id, level, y.id},
                            q->value(0, QStringLiteral("statusparticipantID")).toInt());
                }
    }
    const qint64 loop = t.elapsed();
    t.restart();
    Workbook wb;
    writeDynamics(wb, d);
    wb.save(args.at(2) + QStringLiteral("/percell.xlsx"));
    const qint64 write = t.elapsed();
    const double scaled = double(loop) * double(d.pupils.size()) / double(qMax(1, sample));
    // reference-ms sample-pupils queries loop-ms
    out << qint64(heads + scaled + write) << ' ' << sample << ' ' << queries << ' ' << loop << '\n';
    return 0;
}
