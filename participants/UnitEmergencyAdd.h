#pragma once
// The additional data of a pupil found by surname: citizenship, gender,
// class, birth date, SNILS, INN and limited-health status.  The editors show
// the pupil picked last, also after a new search or a sort of the list;
// before the first pick nothing can be saved.

#include "forms/ListWindow.h"
#include "forms/SurnameSearch.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

class TFormEmergencyAdd : public ListWindow {
    Q_OBJECT
public:
    explicit TFormEmergencyAdd(QWidget* parent = nullptr);

    QLineEdit* EditSurName;
    QLabel* LabelParticipants;   // "Участники" over the grid
    QPushButton* BitBtn2;   // "Найти"
    QLineEdit* Editcitizenship;
    QComboBox* ComboBoxgender;
    QComboBox* ComboBoxclassStudy;
    QDateEdit* Datebirthday;
    QLineEdit* MaskEditsnils;
    QLineEdit* Editinn;
    QComboBox* ComboBoxovz;
    QPushButton* BitBtn3;   // "Сохранить"

    void BitBtn2Click();
    // A click on a row: its pupil picked and the first editor focused.
    void DBGrid1CellClick(int row);
    // Shows the stored data of the row's pupil (creating the additional row
    // when missing); a row outside the list changes nothing.
    void showPupil(int row);
    void checkAppendData(int userID);
    // True when the text holds a Latin letter.
    static bool checkCyr(const QString& text);
    bool checkParams();
    void BitBtn3Click();
    // The id of the additional-data row the editors show; 0 for none.
    int shownRecord() const { return m_record; }

protected:
    void bindParams(Dataset& ds) override;
    void showEvent(QShowEvent* e) override;

private:
    void clearEditors();
    QString m_fragment;
    int m_record = 0;
    QGroupBox* m_panel;
};
