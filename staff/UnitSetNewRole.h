#pragma once
// The new role of one account: the active roles it may be given, never the
// one it holds.
#include <QDialog>

class Dataset;
class DbLookupCombo;
class QLabel;
class QPushButton;

class TFormSetNewRole : public QDialog {
    Q_OBJECT
public:
    explicit TFormSetNewRole(QWidget* parent = nullptr);

    // Lists the roles offered to an account of this role; the first is chosen.
    void readRoles(int currentRoleID);

    QLabel* Label1;
    DbLookupCombo* DBLookupComboBox1;
    QPushButton* BitBtn1;   // "Назначить"
    QPushButton* BitBtn2;   // "Отмена"

private:
    Dataset* m_roles;
};
