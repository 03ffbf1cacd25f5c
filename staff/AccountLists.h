#pragma once
// The lists of accounts the coordinator looks after (municipal-stage experts,
// school-stage experts, school coordinators) share their look: blocked
// accounts in silver, blocking by the button or a double click, the sheet's
// title block and grey rows.  A list states its query, columns and names as
// an AccountList; the two expert lists differ only in those of their stage.
#include "forms/ListWindow.h"

struct AccountList {
    QString objectName;
    QString caption;
    QString query;   // parameter :areaID
    std::function<void(Dataset&)> calcFields;
    QList<GridColumn> columns;
    QString filePrefix;   // + area name
    QString sheetTitle;   // row 3, + area name
    QList<SheetColumn> sheet;
};

ListSpec accountListSpec(const AccountList& list);

// The two expert lists show the same columns and differ in their stage's
// query and names.
enum class ExpertStage { Municipal, School };
ListSpec expertListSpec(ExpertStage stage);
