#pragma once
// The four lists of the area's active schools that lack something (a
// coordinator, pupils, applications, participants) share their layout, grid,
// sorting and sheet; each states its query, caption and texts.
#include "forms/ListWindow.h"

struct SchoolsLacking {
    QString objectName;
    QString caption;   // also row 3 of the sheet
    QString query;   // its area parameters are named areaID...
    QString emptyMessage;   // information box for an empty list; none when empty
    QString filePrefix;
    bool tallTitles = false;   // rows 2 and 3 forty points high
};

class SchoolsLackingList : public ListWindow {
    Q_OBJECT
protected:
    SchoolsLackingList(const SchoolsLacking& list, QWidget* parent);
    void rowsChanged(bool hasRows) override;

private:
    QString m_emptyMessage;
};
