#include "staff/UnitListExpertS.h"

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"

TFormListExpertS* FormListExpertS = nullptr;

TFormListExpertS::TFormListExpertS(QWidget* parent)
    : TFormListAccounts(Kind{QStringLiteral("FormListExpertS"),
                             QStringLiteral("Список экспертов школьного этапа по муниципальным образованиям"),
                             QStringLiteral("GETlistExpertS"),
                             expertCalcFields,
                             expertGridColumns(),
                             QStringLiteral("Школьные эксперты. "),
                             QStringLiteral("Список школьных экспертов. "),
                             expertSheetColumns()},
                        parent)
{
    FormListExpertS = this;
    FormCreate();
}

TFormListExpertS::~TFormListExpertS()
{
    if (FormListExpertS == this)
        FormListExpertS = nullptr;
}
