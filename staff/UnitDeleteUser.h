#pragma once
// Deleting an account of the area for good, through the database's own
// procedure.

#include "staff/UserSearch.h"

class TFormDeleteUser : public UserSearchWindow {
    Q_OBJECT
public:
    explicit TFormDeleteUser(QWidget* parent = nullptr);
    void BitBtn3Click() override;
};
