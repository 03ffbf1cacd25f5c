// The application export on the large demo region, driven as the coordinator
// of area 1 would: every olympiad, the full form, as a workbook and as an
// HTML page (the long-list question answered "go on").
//
//   bench_appexport sql                 the full form's SQL as the window builds it
//   bench_appexport run xlsx|html N     N timed exports: milliseconds, comma-separated,
//                                       then the rows written, the peak memory (KiB) and
//                                       the exports' peak above the resident set before (KiB)
//   bench_appexport raw cm|sst DIR      the full form's cells, read once more, written by
//                                       libxlsxwriter alone in constant-memory mode (inline
//                                       strings, as ours) or with its shared string table:
//                                       "writeMs closeMs cpuMs growthKiB rows"
//
// The database comes from the stack's VELMORA_DB_* variables and
// BENCH_APPEXPORT_DB (default velmora_large).
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "bench/BenchSession.h"
#include "bench/RawSheet.h"
#include "data/Dataset.h"
#include "data/AUnitDataMC.h"
#include "regional/AppExportForms.h"
#include "regional/UnitAppExport.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"
#include "ui/RadioGroup.h"

namespace {

constexpr int kArea = 1;

// Rows of the data part of the written file.
int rowsWritten(const QString& path, bool html)
{
    if (!html)
        return -1;   // the workbook's rows are counted by the script from the HTML of the same run
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(f.readAll().count("\r\n<tr>\r\n")) - 5;
}

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_appexport sql | run xlsx|html N | raw cm|sst DIR\n");
        return 2;
    }
    QTextStream out(stdout);
    if (args.at(1) == QLatin1String("sql")) {
        out << AppExport::fullSql(kArea, 0) << ";\n";
        return 0;
    }
    if (args.at(1) == QLatin1String("raw")) {
        BenchSession::start(args.value(3, QStringLiteral("/tmp")), kArea, "BENCH_APPEXPORT_DB");
        Dataset rows;
        rows.setSqlText(AppExport::fullSql(kArea, 0));
        rows.open();
        const SheetDescription d = AppExport::sheet(AppExport::Form::Full, QStringLiteral("Все"));
        const AppExport::FormLayout& f = AppExport::layout(AppExport::Form::Full);
        RawSheet sheet(d.lastColumn());
        for (int rec = 0; rec < rows.recordCount(); ++rec) {
            QStringList texts;
            std::vector<int> marked;
            for (int c = 1; c < d.lastColumn(); ++c) {
                const SheetColumn& col = d.columns.at(c);
                texts << (col.text ? col.text(rows, rec) : rows.displayText(rec, rows.fieldIndex(col.field)));
                if ((f.columns.at(c).redWhenPresent && texts.last() == QStringLiteral("Имеются"))
                    || (c + 1 >= f.fillFirst && c + 1 <= f.fillLast))
                    marked.push_back(c + 1);
            }
            sheet.addRow(texts, marked);
        }
        rows.close();
        const RawSheet::Result r
            = sheet.write(args.value(3, QStringLiteral("/tmp")) + QStringLiteral("/raw.xlsx"), args.at(2) != QLatin1String("sst"));
        out << r.writeMs << ' ' << r.closeMs << ' ' << r.cpuMs << ' ' << r.growthKiB << ' ' << sheet.rows() << "\n";
        return 0;
    }
    const bool html = args.value(2) == QLatin1String("html");
    const int n = args.value(3, QStringLiteral("3")).toInt();
    QTemporaryDir tmp;
    Dialogs::setRecorder([](const Dialogs::Record& r) {
        if (r.kind == Dialogs::Kind::Error)
            std::fprintf(stderr, "error box: %s\n", qPrintable(r.text));
        // "ПРЕРВАТЬ создание отчета?" — no, go on.
        return (r.buttons & QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    });
    Desktop::setRecorder([](const Desktop::Request&) {});
    BenchSession::connect(tmp.path(), kArea, "BENCH_APPEXPORT_DB");

    auto* w = new TFormAppExport;
    w->ComboBoxEdu->setCurrentIndex(0);   // every olympiad
    w->RadioGroupForm->setItemIndex(1);   // full
    w->RadioGroupFormat->setItemIndex(html ? 1 : 0);
    QStringList ms;
    QString last;
    BenchSession::resetPeak();
    const long idleKiB = BenchSession::statusKiB("VmRSS:");
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        w->BitBtn2Click();
        ms << QString::number(BenchSession::msSince(t), 'f', 1);
        if (w->lastFile().isEmpty())
            std::fprintf(stderr, "the export saved nothing\n");
        last = w->lastFile();
    }
    out << ms.join(QLatin1Char(',')) << " " << rowsWritten(last, html) << " " << BenchSession::statusKiB("VmHWM:")
        << " " << BenchSession::statusKiB("VmHWM:") - idleKiB << "\n";
    out.flush();
    delete w;
    delete DataMC;
    return 0;
}
