#pragma once
// The list of school coordinators of the own area; besides blocking and the
// export it sets a new password for the picked coordinator.
#include "staff/UnitListExpertM.h"

class TFormListSchool : public TFormListAccounts {
    Q_OBJECT
public:
    explicit TFormListSchool(QWidget* parent = nullptr);
    ~TFormListSchool() override;

    QPushButton* BitBtn3;   // "Новый пароль"

    void BitBtn3Click();

protected:
    void enableForRows(bool hasRows) override;
};

extern TFormListSchool* FormListSchool;
