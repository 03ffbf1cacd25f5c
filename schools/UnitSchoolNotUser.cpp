/*
 * Shows the SchoolsLackingList list in its Lacking::Pupils mode, started at construction.
 */
#include "schools/UnitSchoolNotUser.h"

TFormSchoolNotUser::TFormSchoolNotUser(QWidget* parent) : SchoolsLackingList(Lacking::Pupils, parent)
{
    start();
}
