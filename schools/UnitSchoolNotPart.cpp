#include "schools/UnitSchoolNotPart.h"

static SchoolsLacking SchoolNotPartList()
{
    SchoolsLacking l;
    l.objectName = QStringLiteral("FormSchoolNotPart");
    l.caption = QStringLiteral(
        "Список образовательных организаций от которых в текущем у/г не было участников в олимпиадах ни на одном этапе");
    l.query = QStringLiteral("GETschoolNotPart");
    l.filePrefix = QStringLiteral("ОО без участников");
    return l;
}

TFormSchoolNotPart::TFormSchoolNotPart(QWidget* parent) : SchoolsLackingList(SchoolNotPartList(), parent)
{
    start();
}
