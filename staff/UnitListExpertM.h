#pragma once
// The list of municipal-stage experts of the own area.

#include "staff/AccountLists.h"

class TFormListExpertM : public ListWindow {
    Q_OBJECT
public:
    explicit TFormListExpertM(QWidget* parent = nullptr);
};
