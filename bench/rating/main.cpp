// The rating window on the large demo region, driven as the coordinator of
// area 1 would: the olympiad with id 9 ("Математика"), every class ticked, no
// gender or health filter.
//
//   bench_rating sql            the rating's SQL as readData assembles it
//   bench_rating read N         N timed readData calls: milliseconds, comma-separated
//   bench_rating import N       a workbook of N listed pupils imported through the
//                               preview (timed), then the old scores put back:
//                               "N seconds found"
//   bench_rating export DIR     the whole rating exported under DIR: "rows seconds pupils-with-mentors"
//
// The database comes from the stack's VELMORA_DB_* variables and
// BENCH_RATING_DB (default velmora_large).
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "bench/BenchSession.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "export/Workbook.h"
#include "municipal/UnitCreateRatingFinal.h"
#include "tests/municipal/PreviewAnswer.h"
#include "ui/ClassChecks.h"
#include "ui/DbLookupCombo.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"
#include "ui/RadioGroup.h"

namespace {

constexpr int kOlympiad = 9;
constexpr int kArea = 1;

TFormCreateRatingFinal* openRating()
{
    auto* w = new TFormCreateRatingFinal;
    w->DBLookupComboBox1->setKeyValue(kOlympiad);
    for (int k = 1; k <= ClassChecks::Count; ++k)
        w->GroupBoxClass->box(k)->setChecked(true);
    w->RadioGroupGender->setItemIndex(0);
    w->RadioGroupOVZ->setItemIndex(0);
    w->readData();
    return w;
}

// A score workbook of n listed pupils, spread over the list, with the given scores.
QString writeScores(const TFormCreateRatingFinal* w, int n, const QString& path, double shift)
{
    Workbook wb;
    wb.setText(1, 1, QStringLiteral("ФИО участника"));
    wb.setText(1, 2, QStringLiteral("Балл"));
    const Dataset* ds = w->rating();
    const int step = qMax(1, ds->recordCount() / qMax(1, n));
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    int row = 2;
    for (int r = 0; r < ds->recordCount() && row < n + 2; r += step, ++row) {
        wb.setText(row, 1, ds->value(r, QStringLiteral("fioCalc")).toString());
        wb.setText(row, 2, loc.toString(ds->value(r, QStringLiteral("result")).toDouble() + shift, 'g', 15));
    }
    wb.save(path);
    return path;
}

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_rating sql | read N | import N | export DIR\n");
        return 2;
    }
    const QString mode = args.at(1);
    QTemporaryDir tmp;
    int notFound = 0;
    Dialogs::setRecorder([&notFound](const Dialogs::Record& r) {
        if (r.kind == Dialogs::Kind::Error)
            std::fprintf(stderr, "error box: %s\n", qPrintable(r.text));
        // One line per name after the heading line.
        if (r.text.startsWith(QStringLiteral("Не найдены")))
            notFound = int(r.text.count(QStringLiteral("\n\r"))) - 1;
        return QMessageBox::Ok;
    });
    Desktop::setRecorder([](const Desktop::Request&) {});
    BenchSession::connect(
        mode == QLatin1String("export") && args.size() > 2 ? args.at(2) : tmp.path(), kArea, "BENCH_RATING_DB");
    QTextStream out(stdout);

    TFormCreateRatingFinal* w = openRating();
    if (mode == QLatin1String("sql")) {
        out << w->rating()->sqlText() << ";\n";
    } else if (mode == QLatin1String("read")) {
        const int n = args.value(2, QStringLiteral("3")).toInt();
        QStringList ms;
        for (int i = 0; i < n; ++i) {
            QElapsedTimer t;
            t.start();
            w->readData();
            ms << QString::number(BenchSession::msSince(t), 'f', 2);
        }
        out << ms.join(QLatin1Char(',')) << "\n";
    } else if (mode == QLatin1String("import")) {
        const int n = args.value(2, QStringLiteral("5000")).toInt();
        const QString raised = writeScores(w, n, tmp.filePath(QStringLiteral("raised.xlsx")), 1.5);
        const QString back = writeScores(w, n, tmp.filePath(QStringLiteral("back.xlsx")), 0);
        Dialogs::setFileRecorder([raised](const Dialogs::FileRequest&) { return QStringList {raised}; });
        // The coordinator imports the preview as it is shown.
        const PreviewAnswer importAsShown;
        QElapsedTimer t;
        t.start();
        w->BitBtn5Click();
        const double seconds = t.nsecsElapsed() / 1e9;
        const int foundNames = qMin(n, w->rating()->recordCount()) - notFound;
        Dialogs::setFileRecorder([back](const Dialogs::FileRequest&) { return QStringList {back}; });
        w->BitBtn5Click();
        out << n << " " << QString::number(seconds, 'f', 3) << " " << foundNames << "\n";
    } else if (mode == QLatin1String("export")) {
        QElapsedTimer t;
        t.start();
        w->BitBtn4Click();
        const double seconds = t.nsecsElapsed() / 1e9;
        QSqlQuery q(QSqlDatabase::database(TDataMC::connectionName()));
        q.exec(QStringLiteral(
            "SELECT COUNT(DISTINCT M.usersID) FROM tkz_usersmentor M, tkz_application A "
            "WHERE M.usersID=A.userID AND M.educationListID=%1 AND A.educationlListID=%1 "
            "AND A.levelolimpID=2 AND A.areaID=%2 AND M.periodsID=(SELECT id FROM tkz_periods WHERE active=1) "
            "AND A.periodID=M.periodsID")
                   .arg(kOlympiad)
                   .arg(kArea));
        const int mentors = q.next() ? q.value(0).toInt() : 0;
        if (w->lastExportPath().isEmpty())
            std::fprintf(stderr, "the export saved nothing\n");
        out << w->rating()->recordCount() << " " << QString::number(seconds, 'f', 3) << " " << mentors << "\n";
    } else {
        std::fprintf(stderr, "unknown mode\n");
        return 2;
    }
    out.flush();
    delete w;
    delete DataMC;
    return 0;
}
