#pragma once
// The four lists of the area's active schools that lack something (a
// coordinator, pupils, applications, participants) share their layout, grid,
// sorting and sheet; what differs (query, caption and texts) is one row of
// the table in SchoolsLacking.cpp.
#include "forms/ListWindow.h"

// What the listed schools lack: one window each.
enum class Lacking { Coordinator, Pupils, Applications, Participants };

class SchoolsLackingList : public ListWindow {
    Q_OBJECT
protected:
    SchoolsLackingList(Lacking what, QWidget* parent);
    void rowsChanged(bool hasRows) override;

private:
    QString m_emptyMessage;
};
