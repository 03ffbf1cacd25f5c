#pragma once
// Each olympiad choice of an active participant of the area in a school year.

#include "participants/ParticipantLists.h"

class TFormParticipantApp : public ParticipantYearList {
    Q_OBJECT
public:
    explicit TFormParticipantApp(QWidget* parent = nullptr);
};
