#include "schools/UnitSchoolNotUser.h"

static SchoolsLacking SchoolNotUserList()
{
    SchoolsLacking l;
    l.objectName = QStringLiteral("FormSchoolNotUser");
    l.caption =
        QStringLiteral("Список образовательных организаций, в которых вообще нет учеников зарегистрированных в БД");
    l.query = QStringLiteral("GETschoolNotUser");
    l.emptyMessage = QStringLiteral("Во всех ОО есть зарегистрированные ученики");
    l.filePrefix = QStringLiteral("ОО без зарегистрированных учеников");
    return l;
}

TFormSchoolNotUser::TFormSchoolNotUser(QWidget* parent) : SchoolsLackingList(SchoolNotUserList(), parent)
{
    start();
}
