#pragma once
// The active schools of the area none of whose users took part in any stage this year.

#include "schools/SchoolsLacking.h"

class TFormSchoolNotPart : public SchoolsLackingList {
    Q_OBJECT
public:
    explicit TFormSchoolNotPart(QWidget* parent = nullptr);
};
