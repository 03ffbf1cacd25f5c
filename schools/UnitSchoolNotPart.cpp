/*
 * Participants window: its lacking list, started when constructed.
 */
#include "schools/UnitSchoolNotPart.h"

TFormSchoolNotPart::TFormSchoolNotPart(QWidget* parent) : SchoolsLackingList(Lacking::Participants, parent)
{
    start();
}
