#include "staff/UnitListExpertM.h"

TFormListExpertM::TFormListExpertM(QWidget* parent)
    : ListWindow(accountListSpec({QStringLiteral("FormListExpertM"),
                     QStringLiteral("Список экспертов муниципального этапа"), QStringLiteral("GETlistExpertM"),
                     expertCalcFields, expertGridColumns(), QStringLiteral("Муниципальные эксперты. "),
                     QStringLiteral("Список муниципальных экспертов. "), expertSheetColumns()}),
        parent)
{
    start();
}
