#pragma once
// The score import: a workbook of full names (column A) and total scores
// (column B) from row 2 down to the first empty name, each score stored into
// the first listed row of the rating whose pupil has that name.  In two steps,
// so that the coordinator sees what would change before anything is stored:
// read() reads and matches the rows, store() stores those that have a pupil.
// No widget: the window shows the progress the callbacks report and the outcome.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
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

// A listed pupil of the rating, as the preview shows and the import stores it.
struct ScoreImportEntry {
    QVariant id;   // tkz_application.id
    QString fullName;   // decoded: surname, name, patronymic
    QString detail;   // class and school, to tell namesakes apart
    double result = 0;   // the score stored now
};

// One row of the workbook.
struct ScoreImportRow {
    int sheetRow = 0;
    QString name;   // column A as read (untrimmed: the lists show it so)
    QString scoreText;   // column B trimmed; "0" for an empty cell
    bool scoreIsNumber = false;   // scoreText read in the user's locale
    double score = 0;
    QList<int> matches;   // entries with exactly this name, in the list's order
    QList<int> suggestions;   // when none matches: near misses closest first, then shortened names
    int target = -1;   // entry that takes the score: the first match, or an accepted suggestion

    bool wouldChange(const QVector<ScoreImportEntry>& entries) const;
};

struct ScoreImportPlan {
    QVector<ScoreImportEntry> entries;   // the listed rows of the rating, in its order
    QVector<ScoreImportRow> rows;   // the workbook's rows, in its order
};

class ScoreImport {
public:
    struct Callbacks {
        std::function<void(const QString& stage)> stage;
        std::function<void(int first, int last)> range;   // sheet rows to go through
        std::function<void(int row)> progress;   // the sheet row being read
    };

    // Near misses offered for a name not found.
    static constexpr int kSuggestions = 3;
    // Below them, pupils whose name parts begin with the parts typed
    // (initials, a name without its patronymic): at most this many.
    static constexpr int kShortened = 10;

    // rating: the listed rows (fields id, surname, nameP, patronymic, result,
    // classStudy, fullname).
    explicit ScoreImport(const Dataset& rating) : m_rating(rating) { }

    // Reads and matches the workbook; stores nothing.  Throws when the
    // workbook cannot be read.
    ScoreImportPlan read(const QString& path, const Callbacks& callbacks = {}) const;

    // Stores the score of every row with a target, in one transaction, in the
    // workbook's order; a row without one is a name not found.
    static ScoreImportResult store(const ScoreImportPlan& plan);

    // Rows stored by one statement: one statement per row costs a round trip
    // each, and thousands of those were most of an import's time.
    static constexpr int kBatch = 500;

private:
    const Dataset& m_rating;
};
