#include "schools/UnitSchoolNotUser.h"

static SchoolsLacking SchoolNotUserList()
{
    SchoolsLacking l {QStringLiteral("FormSchoolNotUser"),
        QStringLiteral("Список образовательных организаций, в которых вообще нет учеников зарегистрированных в БД"),
        QStringLiteral("GETschoolNotUser"), QStringLiteral("Во всех ОО есть зарегистрированные ученики"),
        QStringLiteral("ОО без зарегистрированных учеников")};
    l.tallTitles = false;
    return l;
}

TFormSchoolNotUser::TFormSchoolNotUser(QWidget* parent) : SchoolsLackingList(SchoolNotUserList(), parent)
{
    start();
}
