#pragma once
// The passing scores of the area, one class of study at a time: for every
// active olympiad with a threshold row for the class, the prize-winner range
// and the winner score.  Edited in a dialog or in the table, both under the
// same order checks.

#include "forms/ListWindow.h"

class QLabel;
class RadioGroup;

class TFormPassingScore : public ListWindow {
    Q_OBJECT
public:
    explicit TFormPassingScore(QWidget* parent = nullptr);
    ~TFormPassingScore() override;

    QLabel* Label1;   // the banner
    RadioGroup* GroupBoxClass;   // "Класс обучения", items "1" .. "11"
    RadioGroup* RadioGroup1;   // "В отдельном окне", "В таблице"
    QPushButton* BitBtn3;   // "Редактировать"

    int classStudy() const;
    void readData() { reload(); }
    void GroupBoxClassClick();
    void RadioGroup1Click();
    void BitBtn3Click();

protected:
    void bindParams(Dataset& ds) override;
    void rowsChanged(bool hasRows) override;

private:
    static ListSpec listSpec(TFormPassingScore* self);
    bool tableMode() const;
    // A cell of the table changed to value: checked like the dialog, then stored.
    void storeCell(int row, int column, double value);
};
