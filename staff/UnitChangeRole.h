#pragma once
// Giving an account of the area another role (after a wrong registration),
// through the database's own procedure.

#include "staff/UserSearch.h"

class TFormChangeRole : public UserSearchWindow {
    Q_OBJECT
public:
    explicit TFormChangeRole(QWidget* parent = nullptr);
    void BitBtn3Click() override;
};
