#include "staff/UnitListExpertM.h"

static ListSpec expertsM()
{
    AccountList l = expertList();
    l.objectName = QStringLiteral("FormListExpertM");
    l.caption = QStringLiteral("Список экспертов муниципального этапа");
    l.query = QStringLiteral("GETlistExpertM");
    l.filePrefix = QStringLiteral("Муниципальные эксперты. ");
    l.sheetTitle = QStringLiteral("Список муниципальных экспертов. ");
    return accountListSpec(l);
}

TFormListExpertM::TFormListExpertM(QWidget* parent) : ListWindow(expertsM(), parent)
{
    start();
}
