#pragma once
// A pupil's olympiad choices of the current school year: the check list of
// olympiads shows the choices of the grid's current pupil; saving keeps what
// stays chosen (with its mentor row and class of participation), removes
// what was unticked and adds what is new, all in one transaction.

#include "participants/PupilSearch.h"

class QListWidget;

class TFormSetEduUser : public PupilSearchWindow {
    Q_OBJECT
public:
    explicit TFormSetEduUser(QWidget* parent = nullptr);
    ~TFormSetEduUser() override;

    QListWidget* CheckListBox1;   // "id. nameEdu" per olympiad offered
    QPushButton* BitBtn3;   // "Сохранить"

    void CreateListEdu();
    // Shows the choices of the grid's current pupil.
    void DBGrid1CellClick();
    void BitBtn3Click();

    // Olympiad ids of the ticked items, top to bottom.
    QList<int> checkedOlympiads() const;

protected:
    void showEvent(QShowEvent* e) override;
};
