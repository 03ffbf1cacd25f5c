#pragma once
// The score import: a workbook of full names (column A) and total scores
// (column B) from row 2 down to the first empty name, each score stored into
// the first listed row of the rating whose pupil has that name.  No widget:
// the window shows the progress the callbacks report and the outcome.
#include <QString>
#include <QStringList>
#include <functional>

class Dataset;

struct ScoreImportResult {
    enum class Outcome {
        Completed,   // every row read; the scores of the names found are stored
        StoppedAtBadRow,   // a score that is no number or that the server refused:
                           // the rows above it are stored, nothing from it on
        Failed,   // the transaction ended (deadlock, lock wait, lost link,
                  // refused commit): nothing is stored
    };
    Outcome outcome = Outcome::Completed;
    int stored = 0;   // scores stored
    QStringList notFound;   // cell texts of the names not found, above where it stopped
    int stoppedAtRow = 0;   // sheet row where it stopped or failed; 0 when completed
    QString error;   // the reason, when not completed
};

class ScoreImport {
public:
    struct Callbacks {
        std::function<void(const QString& stage)> stage;
        std::function<void(int first, int last)> range;   // sheet rows to go through
        std::function<void(int row)> progress;   // the sheet row being read
    };

    // rating: the listed rows (fields id, surname, nameP, patronymic).
    explicit ScoreImport(const Dataset& rating) : m_rating(rating) { }

    // Throws when the workbook cannot be read (nothing is stored then).
    ScoreImportResult run(const QString& path, const Callbacks& callbacks = {}) const;

    // Rows stored by one statement: one statement per row costs a round trip
    // each, and thousands of those were most of an import's time.
    static constexpr int kBatch = 500;

private:
    const Dataset& m_rating;
};
