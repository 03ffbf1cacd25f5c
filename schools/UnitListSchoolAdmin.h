#pragma once
// The registry of the area's schools: every school, active or not, with its
// requisites; adding, changing, switching activity and the export.

#include "forms/ListWindow.h"

class TFormListSchoolAdminEdit;

class TFormListSchoolAdmin : public ListWindow {
    Q_OBJECT
public:
    explicit TFormListSchoolAdmin(QWidget* parent = nullptr);

    QPushButton* BitBtn3;   // "Добавить"
    QPushButton* BitBtn5;   // "Редактировать"

    void BitBtn3Click();
    void BitBtn5Click();

private:
    // Binds the dialog's fields to an insert or update.
    void bindRequisites(Dataset& q, const TFormListSchoolAdminEdit& dlg) const;
};
