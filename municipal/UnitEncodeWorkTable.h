#pragma once
// The code table of the municipal stage: every municipal entry of the area
// for one olympiad with the pupil's name, class and work code (the olympiad's
// prefix, "_" and the pupil's id), and its workbook, the key from codes to
// names.  The window only reads.

#include "forms/ListWindow.h"

class TFormEncodeWorkTable : public ListWindow {
    Q_OBJECT
public:
    explicit TFormEncodeWorkTable(QWidget* parent = nullptr);

    DbLookupCombo* DBLookupComboBox1;   // the olympiad

    void BitBtn4Click();
    // The sheet as it would be written for the chosen olympiad.
    static SheetDescription codeSheet(const QString& olympiad, const QString& areaName);

protected:
    void bindParams(Dataset& ds) override;
};
