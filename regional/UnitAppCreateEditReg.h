#pragma once
// The regional entries of the own area for one olympiad with their travel
// details; the details of one entry or of a Ctrl-selected group are changed
// together in the details dialog.

#include "forms/ListWindow.h"

class TFormAppCreateEditReg : public ListWindow {
    Q_OBJECT
public:
    explicit TFormAppCreateEditReg(QWidget* parent = nullptr);

    DbLookupCombo* DBLookupComboBox1;   // the olympiad
    QPushButton* BitBtn2;   // "Редактировать"

    void BitBtn2Click();
};
