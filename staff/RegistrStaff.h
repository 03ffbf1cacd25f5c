#pragma once
// The registration windows of experts and school coordinators share their
// fields, checks, insert sequence and record file; the expert window adds the
// level and the subject areas.
#include <QList>
#include <QString>
#include <QWidget>

#include "forms/Registration.h"

class Dataset;
class DbLookupCombo;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class RegistrStaffWindow : public QWidget {
    Q_OBJECT
public:
    DbLookupCombo* DBLookupComboBox3;   // school
    QLineEdit* Editsurname;
    QLineEdit* Editname;
    QLineEdit* Editpatronymic;
    QLineEdit* EditEMail;
    QLineEdit* EditPassword;
    QLineEdit* EditPhone;
    QPushButton* BitBtn1;   // "&Закрыть"
    QPushButton* BitBtn2;   // "Зарегистрировать"

    // Re-reads the area's active schools and selects the first.
    void readOO();
    // The fields' checks in their order; the first failure is reported.
    virtual bool checkParam();
    bool ExistsMail(const QString& login) const;
    // What the fields hold now.
    Registration::Person person() const;
    // The registration; returns the new id, 0 when nothing was registered.
    int INScoord(int IDrole, int IDarea, int IDschool, const QList<int>& subjects = {});
    // The record file's lines for the role.
    virtual QStringList recordLines() const = 0;

    void BitBtn2Click();

protected:
    struct Texts {
        QString objectName, caption;
        QString schoolHint;
        QString who;   // "эксперта" / "координатора", in the hints
        QString registerHint;
    };
    RegistrStaffWindow(const Texts& texts, QWidget* parent);
    // The registration itself, after the checks and the login check.
    virtual void registerUser() = 0;
    // The column the derived window adds its controls to, above the fields.
    QVBoxLayout* top() const { return m_top; }

private:
    Dataset* m_schools;
    QVBoxLayout* m_top;
};
