#pragma once
// The three participant lists of a school year (no choice, choices, school
// stage) share one layout: the year combo that starts on the active year (on
// none without one), a read-only grid, and a sheet whose row 3 names the
// chosen year (and the olympiad).  Each member states its query, columns and
// texts.
#include "forms/ListWindow.h"

class DbLookupCombo;

struct ParticipantList {
    QString objectName;
    QString caption;
    QString query;   // :areaID, :periodID (and :eduID)
    QString nameHeader;   // grid title of fioCalc
    QList<GridColumn> middleColumns;   // between the name and the school
    QString filePrefix;
    QString sheetTitle;   // row 3 before "\n\rУчебный год: "
    QList<SheetColumn> sheetColumns;
    bool olympiadFilter = false;   // DBLookupComboBox1 over eduID
};

class ParticipantYearList : public ListWindow {
    Q_OBJECT
public:
    DbLookupCombo* DBLookupComboBox2 = nullptr;   // the school year
    DbLookupCombo* DBLookupComboBox1 = nullptr;   // the olympiad, where there is one

    SheetDescription sheet() const override;

protected:
    ParticipantYearList(const ParticipantList& list, QWidget* parent);

private:
    ParticipantList m_list;
};
