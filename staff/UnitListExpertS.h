#pragma once
// The list of school-stage experts of the own area.
#include "staff/UnitListExpertM.h"

class TFormListExpertS : public TFormListAccounts {
    Q_OBJECT
public:
    explicit TFormListExpertS(QWidget* parent = nullptr);
    ~TFormListExpertS() override;
};

extern TFormListExpertS* FormListExpertS;
