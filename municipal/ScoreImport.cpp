/*
 * Imports scores from a workbook in two passes. read builds a ScoreImportPlan: each sheet row is
 * matched by full name to the listed rating entries, and near-miss suggestions are gathered when
 * no exact match exists. store writes the targeted scores in plan order inside one Transaction, in
 * multi-row statements of up to kBatch rows. When a batch statement is refused, the rows are
 * retried one at a time to locate the refused row. An error that ends the transaction unwinds
 * through TransactionEnded to a Failed result with nothing counted as stored.
 */
#include "municipal/ScoreImport.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>
#include <memory>
#include <optional>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/SqlCatalog.h"
#include "data/SupportLog.h"
#include "data/Transaction.h"
#include "export/XlsxReader.h"
#include "municipal/NameMatch.h"
#include "municipal/PupilIndex.h"
#include "municipal/RatingQueries.h"

namespace {

// The transaction is gone (or must be given up): nothing of the file may stay.
struct TransactionEnded {
    // Thrown from inside storeBatch so that control leaves the row loop and the commit is skipped.
    QString error;
};

struct Score {
    QVariant id;
    double value;
    int row;   // sheet row
    // Lets result.notFound be cut back to the names above this row if this row is the one refused.
    int notFoundBefore;   // names not found above this row
};

}   // namespace

bool ScoreImportRow::wouldChange(const QVector<ScoreImportEntry>& entries) const
{
    if (target < 0 || !scoreIsNumber)
        return false;
    // Adding 1 to both sides keeps qFuzzyCompare usable when a value is 0, since it cannot compare
    // against zero. A row with no target or no numeric score never counts as a change.
    return !qFuzzyCompare(1 + score, 1 + entries[target].result);
}

ScoreImportPlan ScoreImport::read(const QString& path, const Callbacks& cb) const
{
    auto stage = [&](const QString& s) {
        if (cb.stage)
            cb.stage(s);
    };
    stage(QStringLiteral("Oткрытие файла"));
    const XlsxReader sheet(path);
    const QLocale loc;
    auto cellText = [&](int row, int col) { return sheet.displayText(row, col, loc); };
    // last ends on the first row from 2 on whose column A is blank, the same row where the
    // matching loop below stops.
    int last = 1;
    do
        ++last;
    while (!cellText(last, 1).trimmed().isEmpty());
    if (cb.range)
        cb.range(1, last);
    stage(QStringLiteral("Импорт данных"));

    ScoreImportPlan plan;
    const int id = m_rating.fieldIndex(QStringLiteral("id"));
    QStringList names;
    plan.entries.reserve(m_rating.recordCount());
    for (int r = 0; r < m_rating.recordCount(); ++r) {
        ScoreImportEntry e;
        e.id = m_rating.value(r, id);
        e.fullName = QStringList {TDataMC::decode(m_rating.value(r, QStringLiteral("surname"))),
            TDataMC::decode(m_rating.value(r, QStringLiteral("nameP"))),
            TDataMC::decode(m_rating.value(r, QStringLiteral("patronymic")))}
                         .join(QLatin1Char(' '));
        e.detail = QStringLiteral("%1 кл., %2")
                       .arg(m_rating.value(r, QStringLiteral("classStudy")).toString(),
                           m_rating.value(r, QStringLiteral("fullname")).toString());
        e.result = m_rating.value(r, QStringLiteral("result")).toDouble();
        names << e.fullName;
        plan.entries.append(e);
    }
    const PupilIndex pupils(m_rating);
    // Folded only when a name is not found: most workbooks match whole.
    std::optional<NameMatch::Matcher> nearMisses;

    for (int r = 2;; ++r) {
        if (cb.progress)
            cb.progress(r);
        ScoreImportRow row;
        row.sheetRow = r;
        row.name = cellText(r, 1);
        if (row.name.trimmed().isEmpty())
            break;
        row.scoreText = cellText(r, 2).trimmed();
        // An empty score cell is read as 0 and will store 0.
        if (row.scoreText.isEmpty())
            row.scoreText = QStringLiteral("0");
        row.score = loc.toDouble(row.scoreText, &row.scoreIsNumber);
        row.matches = pupils.findAll(PupilName::fromFullName(row.name));
        if (!row.matches.isEmpty())
            row.target = row.matches.first();
        else {
            if (!nearMisses)
                nearMisses.emplace(names);
            for (const NameMatch::Suggestion& s : nearMisses->suggest(row.name, kSuggestions))
                row.suggestions << s.index;
            const int nearCount = int(row.suggestions.size());
            // It asks for kShortened + kSuggestions candidates because some may already be among
            // the near misses. At most kShortened new ones are added after the near misses.
            for (int index : nearMisses->startingWith(row.name, kShortened + kSuggestions))
                if (!row.suggestions.contains(index) && row.suggestions.size() < nearCount + kShortened)
                    row.suggestions << index;
        }
        plan.rows.append(row);
    }
    return plan;
}

ScoreImportResult ScoreImport::store(const ScoreImportPlan& plan)
{
    ScoreImportResult result;
    QSqlDatabase db = QSqlDatabase::database(TDataMC::connectionName(), false);
    // One transaction for the whole file: thousands of rows stored at once,
    // and a failure that ends it leaves nothing half-imported.
    Transaction tx;

    QVector<Score> batch;
    batch.reserve(kBatch);
    // Stores the batch; false when a row of it was refused (the rows before it
    // are stored, that row and the rest are not).
    auto storeBatch = [&]() -> bool {
        if (batch.isEmpty())
            return true;
        QSqlQuery all(db);
        bool ok = all.prepare(RatingQueries::storeScores(batch.size()));
        if (ok) {
            QList<QPair<QVariant, double>> rows;
            rows.reserve(batch.size());
            for (const Score& s : batch)
                rows.append({s.id, s.value});
            int k = 0;
            for (const QVariant& v : RatingQueries::storeScoresValues(rows))
                all.bindValue(k++, v);
            ok = all.exec();
        }
        if (ok) {
            result.stored += batch.size();
            batch.clear();
            return true;
        }
        const DbError whole = DbError::from(all.lastError());
        // If the error ended the transaction, the per-row retry is useless, and nothing of the
        // file may stay.
        if (Transaction::endedBy(whole.nativeCode())) {
            SupportLog::statementFailed(whole, QStringLiteral("built UPDATE tkz_application"));
            throw TransactionEnded {whole.message()};
        }
        // The server refused the statement, and with it every row of it: store
        // the rows one by one up to the refused one, which is where the import stops.
        QSqlQuery importAUTO(db);
        // A failure to prepare throws DbError, which the catch below turns into Failed.
        if (!importAUTO.prepare(SqlCatalog::lines(QStringLiteral("importAUTO")).join(QLatin1Char(' '))))
            throw DbError::from(importAUTO.lastError());
        for (const Score& s : batch) {
            importAUTO.bindValue(QStringLiteral(":result"), s.value);
            importAUTO.bindValue(QStringLiteral(":id"), s.id);
            if (importAUTO.exec()) {
                ++result.stored;
                continue;
            }
            const DbError e = DbError::from(importAUTO.lastError());
            SupportLog::statementFailed(e, QStringLiteral("importAUTO"));
            if (Transaction::endedBy(e.nativeCode()))
                throw TransactionEnded {e.message()};
            result.outcome = ScoreImportResult::Outcome::StoppedAtBadRow;
            result.stoppedAtRow = s.row;
            result.error = e.message();
            // Drops the names not found that were queued after the refused row but below it in the
            // sheet.
            result.notFound = result.notFound.mid(0, s.notFoundBefore);
            batch.clear();
            return false;
        }
        batch.clear();
        return true;
    };

    try {
        bool stopped = false;
        for (const ScoreImportRow& row : plan.rows) {
            if (row.target < 0) {
                result.notFound << row.name;
                continue;
            }
            if (!row.scoreIsNumber) {
                // Stop at the first bad row; what came before it is stored.
                const int notFoundBefore = int(result.notFound.size());
                // Stores the rows queued above the bad number first. If that flush stops at a
                // refused row, its own outcome stands and is not overwritten by this row's.
                if (storeBatch()) {
                    result.outcome = ScoreImportResult::Outcome::StoppedAtBadRow;
                    result.stoppedAtRow = row.sheetRow;
                    result.error = QStringLiteral("\"%1\" не является числом").arg(row.scoreText);
                    result.notFound = result.notFound.mid(0, notFoundBefore);
                }
                stopped = true;
                break;
            }
            // Rows without a target never enter the batch. kBatch counts only rows that will be
            // stored.
            batch.push_back({plan.entries[row.target].id, row.score, row.sheetRow, int(result.notFound.size())});
            if (batch.size() == kBatch && !storeBatch()) {
                stopped = true;
                break;
            }
        }
        // After a stop, the rows queued below the stop point are not stored.
        if (!stopped)
            storeBatch();
        // The commit runs after a stop too, so the rows above the stop point are kept.
        tx.commit();
    } catch (const TransactionEnded& e) {
        result.outcome = ScoreImportResult::Outcome::Failed;
        result.error = e.error;
    } catch (const DbError& e) {
        // The commit refused, or the statement could not even be prepared:
        // nothing of the file is stored.
        result.outcome = ScoreImportResult::Outcome::Failed;
        result.error = e.message();
    }
    if (result.outcome == ScoreImportResult::Outcome::Failed)
        result.stored = 0;
    return result;
}
