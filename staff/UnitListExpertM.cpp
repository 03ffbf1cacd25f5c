/*
 * Builds the window from the municipal-stage expert specification, then calls start().
 */
#include "staff/UnitListExpertM.h"

TFormListExpertM::TFormListExpertM(QWidget* parent) : ListWindow(expertListSpec(ExpertStage::Municipal), parent)
{
    start();
}
