#pragma once
// The control of the graded works' files ("testedwork/").

#include "works/WorkControl.h"

class TFormWorkCheckControl : public WorkControlWindow {
    Q_OBJECT
public:
    explicit TFormWorkCheckControl(QWidget* parent = nullptr);
};
