#pragma once
// The area's application for the regional stage of an olympiad: the
// municipal-stage participants on the left, the regional list on the right.

#include "forms/PairList.h"

class TFormAppCreateRegion : public PairListWindow {
    Q_OBJECT
public:
    explicit TFormAppCreateRegion(QWidget* parent = nullptr);
    ~TFormAppCreateRegion() override;

    static PairListSpec listSpec();
};
