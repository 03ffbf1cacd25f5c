#pragma once
// The active schools of the area none of whose pupils chose an olympiad this year.

#include "schools/SchoolsLacking.h"

class TFormSchoolNotSubject : public SchoolsLackingList {
    Q_OBJECT
public:
    explicit TFormSchoolNotSubject(QWidget* parent = nullptr);
};
