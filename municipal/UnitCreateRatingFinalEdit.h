#pragma once
// The modal dialog in which the coordinator corrects one pupil's score and
// status of the municipal rating.  It only collects the values; the rating
// window stores them.
#include <QDialog>

class Dataset;
class DbLookupCombo;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormCreateRatingFinalEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFormCreateRatingFinalEdit(QWidget* parent = nullptr);
    ~TFormCreateRatingFinalEdit() override;

    // The chosen status, or an invalid value when none is chosen.
    QVariant statusID() const;

    QLabel* LabelEdu;   // the pupil's present status
    QLabel* LabelFIO;   // the pupil's full name
    QLineEdit* EditResult;   // score as text in the user's locale
    DbLookupCombo* DBLookupComboBox1;   // the new status
    QPushButton* BitBtn1;   // "Применить"
    QPushButton* BitBtn2;   // "Отмена"

protected:
    void showEvent(QShowEvent* e) override;

private:
    Dataset* m_status;   // GETstatus
};
