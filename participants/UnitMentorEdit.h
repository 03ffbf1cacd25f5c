#pragma once
// The dialog of one mentor row: kind of mentor, names, workplace (typed or
// picked from the area's schools), position and contacts.  Names, workplace
// and position are checked live for Latin letters, each field on its own (a
// change of the phone or e-mail re-checks the position); on OK the same texts
// are checked once more, the contacts never, and the caller's save runs — a
// save the server refuses keeps the dialog open with what was typed.
#include <QDialog>
#include <functional>

class DbLookupCombo;
class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormMentorEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFormMentorEdit(QWidget* parent = nullptr);
    ~TFormMentorEdit() override;

    QLabel* Label2;   // "Участник - ... Олимпиада - ..."
    DbLookupCombo* DBLookupComboBox1;   // kind of mentor (mentorType)
    QLineEdit* Editsurname;
    QLineEdit* Editname;
    QLineEdit* Editpatronymic;
    QLineEdit* EditplaceOfwork;
    QToolButton* SpeedButton1;   // "...": the area's schools
    QLineEdit* EditpostWork;
    QLineEdit* EditPhone;
    QLineEdit* EditEmail;
    QPushButton* BitBtn1;   // "Сохранить"
    QPushButton* BitBtn2;   // "Отмена"

    // Opens the mentor types (the combo's list).
    void openTypes();
    // Colours the field after its text and decides "Сохранить" from it.
    void CheckSymbol(QLineEdit* field);
    // The checks on OK, in order; the first failure is shown and focused.
    bool checkParams();
    // Offers the full names of the area's schools; the chosen one becomes the workplace.
    void SpeedButton1Click();

    // Runs on OK after the checks; an exception keeps the dialog open.
    std::function<void()> save;

    void accept() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    Dataset* m_types;
};
