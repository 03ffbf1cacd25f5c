#pragma once
// The dialog that changes the three passing scores of one olympiad and class,
// and the score rules it shares with the table mode of the passing-score list
// and the per-class panel of the municipal list: numbers in the user's locale,
// minimum < maximum < winner.
#include <QDialog>
#include <QStyledItemDelegate>
#include <QVariant>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Scores {
// As the user reads it: the locale's decimal separator, no digit grouping.
QString text(double v);
// A stored score as the user reads it; a score nobody stored (NULL) is empty,
// never 0, which would read as a score every pupil reaches.
QString text(const QVariant& stored);
bool parse(const QString& text, double* out);
// Throws AppError naming the text when it is not a number.
double toNumber(const QString& text);

// The two order checks of a threshold set.  Each failing check shows its
// error box (both run); true when neither failed.  failedField, when given,
// hears which field to focus: 0 the minimum, 2 the winner score.
bool checkOrder(
    double min, double max, double winner, QWidget* parent, const std::function<void(int field)>& failedField = {});
}   // namespace Scores

// In-place editing of a score cell: the typed text is read in the user's
// locale and handed to `commit` (row, column, number); a text that is not a
// number is refused with an error box and nothing changes.
class ScoreDelegate : public QStyledItemDelegate {
public:
    using Commit = std::function<void(const QModelIndex& index, double value)>;
    ScoreDelegate(Commit commit, QObject* parent) : QStyledItemDelegate(parent), m_commit(std::move(commit)) { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    Commit m_commit;
};

class TFormPassingScoreEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFormPassingScoreEdit(QWidget* parent = nullptr);
    ~TFormPassingScoreEdit() override;

    QLabel* Panel2;   // olympiad, class
    QLineEdit* EditprizeWinnerMin;
    QLineEdit* EditprizeWinnerMax;
    QLineEdit* EditWinner;
    QPushButton* BitBtn1;   // "Применить"
    QPushButton* BitBtn2;   // "Отмена"

    void EditprizeWinnerMaxChange();
    bool checkParam();
    // The three numbers as typed (valid after an accepted close).
    double minValue() const { return m_min; }
    double maxValue() const { return m_max; }
    double winnerValue() const { return m_winner; }

    void done(int r) override;   // FormCloseQuery: "Применить" closes only with valid scores

private:
    double m_min = 0, m_max = 0, m_winner = 0;
};
