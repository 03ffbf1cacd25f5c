#pragma once
// The card of one accompanying person: names, place of work (typed or picked
// from the area's schools), position, contacts, stay dates and whether a hotel
// is needed.  OK is accepted only with the six required fields filled.
#include <QDate>
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class RadioGroup;

class TFormMaintainerEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFormMaintainerEdit(QWidget* parent = nullptr);

    QLineEdit* Editsurname;
    QLineEdit* EditName;
    QLineEdit* Editpatronymic;
    QLineEdit* EditplaceOfwork;
    QToolButton* SpeedButton1;   // "...": the area's schools
    QLineEdit* Editpost;
    QLineEdit* Editemail;
    QLineEdit* EditPhone;
    QDateEdit* DateIn;
    QDateEdit* DateOut;
    RadioGroup* RadioGroupHotel;   // "Нет" (0), "Да" (1)
    QPushButton* BitBtn1;   // OK
    QPushButton* BitBtn2;   // "Отмена"

    // The first empty required field is reported and focused; false then.
    bool checkParams();
    void SpeedButton1Click();

    void done(int r) override;
};
