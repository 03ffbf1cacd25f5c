#pragma once
// The requisites of one school: names, address, contacts, urban or rural,
// active or not.  Used both to add a school and to change one.
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TFormListSchoolAdminEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFormListSchoolAdminEdit(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;   // short name
    QPlainTextEdit* Memo2;   // full name
    QPlainTextEdit* Memo3;   // address
    QLineEdit* Edit1;   // e-mail
    QLineEdit* Edit2;   // phone
    QGroupBox* RadioGroup1;   // status: "Городская", "Сельская"
    QGroupBox* RadioGroup2;   // activity: inactive, active
    QPushButton* BitBtn1;   // OK
    QPushButton* BitBtn2;   // Cancel

    // Index of the chosen button of a group (0 or 1); setting an index out of
    // range chooses none.
    int statusIndex() const;
    void setStatusIndex(int i);
    int activityIndex() const;
    void setActivityIndex(int i);

    // The two required names; the first failure is told and focused.
    bool checkParam();

    void accept() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QRadioButton* m_status[2];
    QRadioButton* m_activity[2];
};
