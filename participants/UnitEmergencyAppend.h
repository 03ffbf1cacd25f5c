#pragma once
// Registration of a pupil who could not register on the site: the account,
// the pupil's class and a placeholder birth date, and the record file.
#include <QWidget>

#include "forms/Registration.h"
#include "ui/RadioGroup.h"

class Dataset;
class DbLookupCombo;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormEmergencyAppend : public QWidget {
    Q_OBJECT
public:
    explicit TFormEmergencyAppend(QWidget* parent = nullptr);

    DbLookupCombo* DBLookupComboBox3;
    ClassRadioGroup* RadioClassStudy;
    QLineEdit* EditSurName;
    QLineEdit* EditName;
    QLineEdit* EditPatronymic;
    QLineEdit* EditEMail;
    QLineEdit* EditPassword;
    QToolButton* SpeedButton1;   // generates a password
    QLineEdit* EditPhone;
    QPushButton* BitBtn1;   // "&Закрыть"
    QPushButton* BitBtn2;   // "Зарегистрировать"

    void readOO();
    bool checkParams();
    Registration::Person person() const;
    void SpeedButton1Click();
    void BitBtn2Click();

private:
    Dataset* m_schools;
};
