#pragma once
// The sign-in dialog: e-mail login and password of a municipal coordinator.
#include <QDialog>

class QLineEdit;
class QLabel;
class QPushButton;

class TFormCheckauthorization : public QDialog {
    Q_OBJECT
public:
    explicit TFormCheckauthorization(QWidget* parent = nullptr);

    QLineEdit* Edit1;   // login
    QLineEdit* Edit2;   // password
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* e) override;   // FormShow
};
