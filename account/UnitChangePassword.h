#pragma once
// A new password for the signed-in coordinator, stored as a bcrypt hash and
// mailed to the coordinator's login address.
#include <QDialog>

#include "data/MailSend.h"

class QLineEdit;
class QPushButton;

class TFormChangePassword : public QDialog {
    Q_OBJECT
public:
    explicit TFormChangePassword(QWidget* parent = nullptr);

    // The whole "new password" menu action.
    static void N104Click(QWidget* parent);

    QLineEdit* EditPassword;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
