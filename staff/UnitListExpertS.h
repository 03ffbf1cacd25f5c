#pragma once
// The list of school-stage experts of the own area.

#include "staff/AccountLists.h"

class TFormListExpertS : public ListWindow {
    Q_OBJECT
public:
    explicit TFormListExpertS(QWidget* parent = nullptr);
};
