#pragma once
// The pupils of the area registered from a chosen date on: their class,
// health status, registration and last sign-in, school and activity; blocking,
// deleting and the export.

#include "forms/ListWindow.h"

class QDateEdit;

class TFormListPartRegion : public ListWindow {
    Q_OBJECT
public:
    explicit TFormListPartRegion(QWidget* parent = nullptr);

    QDateEdit* DatePicker1;
    QPushButton* BitBtn5;   // "Применить"
    QPushButton* BitBtn3;   // "Удалить"

    void reaData();
    void BitBtn3Click();
    SheetDescription sheet() const override;

    // The first day of the active school year (1 September of the year its
    // name begins with); today's school year when none is marked active.
    static QDate schoolYearStart();

protected:
    void bindParams(Dataset& ds) override;
};
