#pragma once
#include "ui/GuardedApplication.h"

class VelmoraApplication : public GuardedApplication {
    Q_OBJECT
public:
    VelmoraApplication(int& argc, char** argv);
    // Russian number and date formats where the system names no language.
    static void applyLocale();
};
