#pragma once
// The list of school coordinators of the own area; besides blocking and the
// export it sets a new password for the picked coordinator.

#include "staff/AccountLists.h"

class TFormListSchool : public ListWindow {
    Q_OBJECT
public:
    explicit TFormListSchool(QWidget* parent = nullptr);

    QPushButton* BitBtn3;   // "Новый пароль"

    void BitBtn3Click();
};
