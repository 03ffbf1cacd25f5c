#include "staff/UnitListExpertS.h"

static ListSpec expertsS()
{
    AccountList l = expertList();
    l.objectName = QStringLiteral("FormListExpertS");
    l.caption = QStringLiteral("Список экспертов школьного этапа по муниципальным образованиям");
    l.query = QStringLiteral("GETlistExpertS");
    l.filePrefix = QStringLiteral("Школьные эксперты. ");
    l.sheetTitle = QStringLiteral("Список школьных экспертов. ");
    return accountListSpec(l);
}

TFormListExpertS::TFormListExpertS(QWidget* parent) : ListWindow(expertsS(), parent)
{
    start();
}
