#pragma once
// The school-stage entries of the area for an olympiad in a school year.

#include "participants/ParticipantLists.h"

class TFormParticipantSchool : public ParticipantYearList {
    Q_OBJECT
public:
    explicit TFormParticipantSchool(QWidget* parent = nullptr);
};
