#pragma once
// The lists of accounts the coordinator looks after (municipal-stage experts,
// school-stage experts, school coordinators) share their look: blocked
// accounts in silver, blocking by the button or a double click, the sheet's
// title block and grey rows.  Each list fills an AccountList field by field
// with its query, columns and names.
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

// The two expert lists show the same columns: an AccountList with the
// columns (grid and sheet) and the decoded fields filled in.
AccountList expertList();
