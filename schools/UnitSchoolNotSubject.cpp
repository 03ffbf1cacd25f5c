/*
 * Shows the SchoolsLackingList list in its Lacking::Applications mode, started at construction.
 */
#include "schools/UnitSchoolNotSubject.h"

TFormSchoolNotSubject::TFormSchoolNotSubject(QWidget* parent) : SchoolsLackingList(Lacking::Applications, parent)
{
    start();
}
