#pragma once
// A pupil's main personal data: school, class, names and phone; the login is
// shown only.  A class must be chosen and names may not be left empty.
#include <QDialog>

#include "ui/RadioGroup.h"

class Dataset;
class DbLookupCombo;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormGeneralDataPart : public QDialog {
    Q_OBJECT
public:
    explicit TFormGeneralDataPart(QWidget* parent = nullptr);

    // Reads the area's active schools.
    void readOO();
    bool checkParams();

    DbLookupCombo* DBLookupComboBox3;
    ClassRadioGroup* RadioClassStudy;
    QLineEdit* Editsurname;
    QLineEdit* Editname;
    QLineEdit* Editpatronymic;
    QLabel* LabelEmail;
    QLineEdit* EditPhone;
    QPushButton* BitBtn1;   // "Сохранить"
    QPushButton* BitBtn2;   // "Отмена"

public slots:
    void done(int r) override;

private:
    Dataset* m_schools;
};
