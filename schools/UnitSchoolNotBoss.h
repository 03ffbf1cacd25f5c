#pragma once
// The active schools of the area where no active school coordinator works.

#include "schools/SchoolsLacking.h"

class TFormSchoolNotBoss : public SchoolsLackingList {
    Q_OBJECT
public:
    explicit TFormSchoolNotBoss(QWidget* parent = nullptr);
};
