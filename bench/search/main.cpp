// The surname search of the pupils' additional-data window on the large demo
// region, driven as the coordinator of area 1 would: a common fragment typed,
// "Найти" clicked, until the grid's model holds every row.
//
//   bench_search sql TEXT       the search's SQL with its parameters written in
//   bench_search read N TEXT    N timed searches: milliseconds, comma-separated,
//                               then the rows found on a line of their own
//
// The database comes from the stack's VELMORA_DB_* variables and
// BENCH_SEARCH_DB (default velmora_large).
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "bench/BenchSession.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/SurnameSearch.h"
#include "participants/UnitEmergencyAdd.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"

namespace {

constexpr int kArea = 1;

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_search sql TEXT | read N TEXT\n");
        return 2;
    }
    Dialogs::setRecorder([](const Dialogs::Record& r) {
        std::fprintf(stderr, "box: %s\n", qPrintable(r.text));
        return QMessageBox::Ok;
    });
    Desktop::setRecorder([](const Desktop::Request&) {});
    QTemporaryDir tmp;
    BenchSession::connect(tmp.path(), kArea, "BENCH_SEARCH_DB");
    QTextStream out(stdout);
    const QString mode = args.at(1);

    auto* w = new TFormEmergencyAdd;
    if (mode == QLatin1String("sql")) {
        // The fragment is Base64 text: letters, digits, "+" and "/" only.
        QString sql = w->list()->sqlText();
        sql.replace(QStringLiteral(":areaID"), QString::number(kArea));
        sql.replace(
            QStringLiteral(":searchString"), QLatin1Char('\'') + surnameSearchFragment(args.at(2)) + QLatin1Char('\''));
        out << sql << ";\n";
    } else if (mode == QLatin1String("read") && args.size() > 3) {
        const int n = args.at(2).toInt();
        w->EditSurName->setText(args.at(3));
        QStringList ms;
        for (int i = 0; i < n; ++i) {
            QElapsedTimer t;
            t.start();
            w->BitBtn2->click();
            ms << QString::number(BenchSession::msSince(t), 'f', 2);
        }
        out << ms.join(QLatin1Char(',')) << "\n" << w->list()->recordCount() << "\n";
    } else {
        std::fprintf(stderr, "unknown mode\n");
        return 2;
    }
    out.flush();
    delete w;
    delete DataMC;
    return 0;
}
