#include "schools/UnitSchoolNotBoss.h"

static SchoolsLacking SchoolNotBossList()
{
    SchoolsLacking l {QStringLiteral("FormSchoolNotBoss"),
        QStringLiteral("Список образовательных организаций, в которых не назначен школьный координатор"),
        QStringLiteral("GETschoolNotBoss"), QStringLiteral("Во всех ОО назначены координаторы"),
        QStringLiteral("ОО без координаторов")};
    l.tallTitles = false;
    return l;
}

TFormSchoolNotBoss::TFormSchoolNotBoss(QWidget* parent) : SchoolsLackingList(SchoolNotBossList(), parent)
{
    start();
}
