#include "schools/UnitSchoolNotBoss.h"

static SchoolsLacking SchoolNotBossList()
{
    SchoolsLacking l;
    l.objectName = QStringLiteral("FormSchoolNotBoss");
    l.caption = QStringLiteral("Список образовательных организаций, в которых не назначен школьный координатор");
    l.query = QStringLiteral("GETschoolNotBoss");
    l.emptyMessage = QStringLiteral("Во всех ОО назначены координаторы");
    l.filePrefix = QStringLiteral("ОО без координаторов");
    return l;
}

TFormSchoolNotBoss::TFormSchoolNotBoss(QWidget* parent) : SchoolsLackingList(SchoolNotBossList(), parent)
{
    start();
}
