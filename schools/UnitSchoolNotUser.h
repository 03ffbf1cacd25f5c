#pragma once
// The active schools of the area with no pupil counts, or counts that add up to nothing.

#include "schools/SchoolsLacking.h"

class TFormSchoolNotUser : public SchoolsLackingList {
    Q_OBJECT
public:
    explicit TFormSchoolNotUser(QWidget* parent = nullptr);
};
