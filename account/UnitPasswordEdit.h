#pragma once
// The password dialog: one masked field under a heading.  It checks a
// password as designed ("Проверка пароля"); the list of school coordinators
// reuses it with its own caption and button texts to set a new one.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormPasswordEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFormPasswordEdit(QWidget* parent = nullptr);

    QLabel* Label1;   // heading
    QLabel* Label2;   // "Пароль:"
    QLineEdit* Edit2;   // the password, shown as "*"
    QPushButton* BitBtn1;   // OK: "Проверить"
    QPushButton* BitBtn2;   // Cancel: "Отмена"
};
