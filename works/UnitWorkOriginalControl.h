#pragma once
// The control of the ungraded works' files ("untestedwork/").

#include "works/WorkControl.h"

class TFormWorkOriginalControl : public WorkControlWindow {
    Q_OBJECT
public:
    explicit TFormWorkOriginalControl(QWidget* parent = nullptr);
};
