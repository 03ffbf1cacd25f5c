/*
 * Builds the window from the school-stage expert specification, then calls start().
 */
#include "staff/UnitListExpertS.h"

TFormListExpertS::TFormListExpertS(QWidget* parent) : ListWindow(expertListSpec(ExpertStage::School), parent)
{
    start();
}
