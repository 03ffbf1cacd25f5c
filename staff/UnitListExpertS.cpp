#include "staff/UnitListExpertS.h"

TFormListExpertS::TFormListExpertS(QWidget* parent)
    : ListWindow(accountListSpec({QStringLiteral("FormListExpertS"),
                     QStringLiteral("Список экспертов школьного этапа по муниципальным образованиям"),
                     QStringLiteral("GETlistExpertS"), expertCalcFields, expertGridColumns(),
                     QStringLiteral("Школьные эксперты. "), QStringLiteral("Список школьных экспертов. "),
                     expertSheetColumns()}),
        parent)
{
    start();
}
