#pragma once
// The signed-in coordinator's own personal data: surname, name, patronymic and
// phone (stored encoded), with the login shown but not editable.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormGeneralData : public QDialog {
    Q_OBJECT
public:
    explicit TFormGeneralData(QWidget* parent = nullptr);

    // The whole "personal data" menu action: reads the coordinator's row,
    // shows the dialog and stores what was confirmed.
    static void N102Click(QWidget* parent);

    // True when S holds a Latin letter; everything else passes.
    static bool checkCyr(const QString& S);
    // Validates the names in order; reports the first failure and focuses it.
    bool checkParams();
    // Colours the edit by its content and sets whether saving is possible.
    void CheckSymbol(QLineEdit* Edit);
    void EditsurnameChange();
    void EditnameChange();
    void EditpatronymicChange();
    // Whether the dialog may close with this result.
    bool FormCloseQuery(int result);

    QLineEdit* Editsurname;
    QLineEdit* Editname;
    QLineEdit* Editpatronymic;
    QLineEdit* EditPhone;
    QLabel* LabelEmail;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

public slots:
    void done(int r) override;
};
