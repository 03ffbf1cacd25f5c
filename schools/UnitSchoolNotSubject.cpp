#include "schools/UnitSchoolNotSubject.h"

static SchoolsLacking SchoolNotSubjectList()
{
    SchoolsLacking l;
    l.objectName = QStringLiteral("FormSchoolNotSubject");
    l.caption = QStringLiteral(
        "Список образовательных организаций от которых не поступило ни одной заявки в активном периоде от участников для участия в общеобразовательных мероприятиях");
    l.query = QStringLiteral("GETschoolNotSubject");
    l.filePrefix = QStringLiteral("ОО без заявок");
    l.tallTitles = true;
    return l;
}

TFormSchoolNotSubject::TFormSchoolNotSubject(QWidget* parent) : SchoolsLackingList(SchoolNotSubjectList(), parent)
{
    start();
}
