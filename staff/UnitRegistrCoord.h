#pragma once
// Registration of a school coordinator of the own area.

#include "staff/RegistrStaff.h"

class TFormRegistrCoord : public RegistrStaffWindow {
    Q_OBJECT
public:
    explicit TFormRegistrCoord(QWidget* parent = nullptr);
    QStringList recordLines() const override;

protected:
    void registerUser() override;
};
