#pragma once
// The participant windows that start from a pupil: the surname panel above a
// grid of the pupils found, and below it what the window keeps about the
// pupil of the grid's current row (olympiad choices, events, mentors).  The
// list is read only when "Найти" is pressed, never at opening.
#include <QString>

#include "forms/ListWindow.h"
#include "forms/SurnameSearch.h"

class QLabel;

class PupilSearchWindow : public ListWindow {
    Q_OBJECT
public:
    QLineEdit* EditSurName;
    QToolButton* SpeedButton1;   // "X"
    QPushButton* BitBtn2;   // "Найти"

    // The surname search of the typed text (the handler of "Найти").
    void BitBtn2Click();
    // The current pupil's id, -1 without rows.
    int currentPupil() const;
    // The current pupil's class (classStudy), 0 without rows.
    int currentClass() const;

    // The grid's columns of a pupil search list, in the given field order.
    static QList<GridColumn> pupilColumns(const QStringList& fields);
    static void pupilCalcFields(Dataset& ds);

signals:
    // The grid's current pupil changed, however it was reached (mouse,
    // keyboard, a new search), or the list was emptied.
    void pupilChanged(int pupilId);

protected:
    // gridTitle is the heading over the grid.
    PupilSearchWindow(
        ListSpec spec, const QString& gridTitle, QWidget* parent, const SurnameSearchPanel::Texts& texts = {});
    // A headed section between the grid and the buttons.
    QLabel* addSection(const QString& title, QWidget* body, int stretch = 1);
    void bindParams(Dataset& ds) override;
    // After each search, with whether pupils were found.
    virtual void searched(bool found);

private:
    QString m_fragment;
};
