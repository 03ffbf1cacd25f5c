#pragma once
// The cream panel of the rating window where the coordinator types the
// prize-winner and winner thresholds of the olympiad: the stored ones are
// read into it, the winner threshold is suggested from the prize-winner
// maximum, the order is checked, and a line tells what the typed thresholds
// would make of the listed rating.  Applying them ("Применить к рейтингу",
// BitBtn2) is the window's: it knows the classes and shows the progress.
#include <QFrame>

#include "municipal/ThresholdPass.h"

class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;

class ThresholdPanel : public QFrame {
    Q_OBJECT
public:
    explicit ThresholdPanel(QWidget* parent);

    // The stored thresholds of the olympiad in the area into the edits;
    // empty edits when none are stored.
    void fillWinner(int areaID, int olympiadID);
    // Suggests the winner threshold just above the typed prize-winner maximum.
    void EditWinnerMaxChange();
    // The typed thresholds; throws AppError naming a text that is not a number.
    Thresholds typedThresholds() const;
    // The typed thresholds as far as they are numbers: a field that is empty
    // or holds no finite number is NaN, which no score meets.
    Thresholds typedSoFar() const;
    // Both order checks, each failing one in its error box with its field
    // focused; true when neither failed.
    bool checkWinner();
    // What the typed thresholds would make of the listed rating; nothing
    // while a threshold is not a number or the rating is not read.
    void updatePreview(const Dataset& rating);
    // Edits, captions and the button follow the permission; without it the
    // notice says the olympiad is closed for editing.
    void setEditable(bool on);

    QLineEdit* EditWinnerMin;
    QLineEdit* EditWinnerMax;
    QLineEdit* EditWinner;
    QLabel* LabelWinner[4];   // "Призер: от", "до", "Победитель: от", "баллов и больше"
    QPushButton* BitBtn2;   // "Применить к рейтингу"
    QLabel* Label7;   // the read-only notice
    QLabel* LabelPreview;

signals:
    // A threshold was typed or filled in.
    void edited();

private:
    Dataset* m_winner;   // EDUratingFinal
};
