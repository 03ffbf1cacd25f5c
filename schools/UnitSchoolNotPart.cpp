#include "schools/UnitSchoolNotPart.h"

static SchoolsLacking SchoolNotPartList()
{
    SchoolsLacking l {QStringLiteral("FormSchoolNotPart"),
        QStringLiteral(
            "Список образовательных организаций от которых в текущем у/г не было участников в олимпиадах ни на одном этапе"),
        QStringLiteral("GETschoolNotPart"), QString(), QStringLiteral("ОО без участников")};
    l.tallTitles = false;
    return l;
}

TFormSchoolNotPart::TFormSchoolNotPart(QWidget* parent) : SchoolsLackingList(SchoolNotPartList(), parent)
{
    start();
}
