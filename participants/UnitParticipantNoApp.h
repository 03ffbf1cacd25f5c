#pragma once
// The active participants of the area with no olympiad chosen in a school year.

#include "participants/ParticipantLists.h"

class TFormParticipantNoApp : public ParticipantYearList {
    Q_OBJECT
public:
    explicit TFormParticipantNoApp(QWidget* parent = nullptr);
};
