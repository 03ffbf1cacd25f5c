#pragma once
// Correction of a pupil's main personal data.  A change of class is carried
// into every record of the current school year that holds the class.

#include "forms/ListWindow.h"
#include "forms/SurnameSearch.h"

class QLineEdit;
class TFormGeneralDataPart;

class TFormChangeGenData : public ListWindow {
    Q_OBJECT
public:
    explicit TFormChangeGenData(QWidget* parent = nullptr);

    QLineEdit* EditSurName;
    QPushButton* BitBtn2;   // "Найти"
    QPushButton* BitBtn3;   // "Редактировать"

    void BitBtn2Click();
    void BitBtn3Click();

    struct Change {
        int userID;
        QString surname, name, patronymic, phone;   // as typed
        int schoolID;
        int classStudy;
    };
    // The six statements of a correction, as one transaction.
    static void save(const Change& c);

protected:
    void bindParams(Dataset& ds) override;

private:
    QString m_fragment;
};
