#pragma once
// The area's accompanying persons: add, edit, (de)activate, delete and the
// export.  A person who needs a hotel is drawn red, an inactive one silver.

#include "forms/ListWindow.h"

class TFormMaintainerEdit;

class TFormMaintainer : public ListWindow {
    Q_OBJECT
public:
    explicit TFormMaintainer(QWidget* parent = nullptr);

    QPushButton* BitBtn5;   // "Добавить"
    QPushButton* BitBtn3;   // "Редактировать"
    QPushButton* BitBtn6;   // "Удалить"

    void BitBtn5Click();
    void BitBtn3Click();
    void BitBtn2Click() { toggleCurrent(); }
    void BitBtn6Click();
    void BitBtn4Click() { exportList(); }

private:
    // The dialog's fields as the insert and the update bind them.
    void bindPerson(Dataset& q, const TFormMaintainerEdit& dlg) const;
    // Back to a row by its number, the last one when the list got shorter.
    void returnToRow(int row);
};
