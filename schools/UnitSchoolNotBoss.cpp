/*
 * Coordinator window: its lacking list, started when constructed.
 */
#include "schools/UnitSchoolNotBoss.h"

TFormSchoolNotBoss::TFormSchoolNotBoss(QWidget* parent) : SchoolsLackingList(Lacking::Coordinator, parent)
{
    start();
}
