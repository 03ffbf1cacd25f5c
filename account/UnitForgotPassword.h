#pragma once
// Resetting a forgotten password: anyone at the workstation, signed in or
// not, may have a new password mailed to the address of an account.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TFormForgotPassword : public QDialog {
    Q_OBJECT
public:
    explicit TFormForgotPassword(QWidget* parent = nullptr);

    // The whole "forgotten password" menu action.
    static void N10Click(QWidget* parent);

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
