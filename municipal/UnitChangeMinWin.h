#pragma once
// Changes the passing score of one class of study for an olympiad.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormChangeMinWin : public QDialog {
    Q_OBJECT
public:
    explicit TFormChangeMinWin(QWidget* parent = nullptr);
    ~TFormChangeMinWin() override;

    QLabel* Label1;   // "Класс обучения - " + class
    QLabel* Label2;   // "Олимпиада: " + olympiad
    QLineEdit* Edit1;   // the score
    QPushButton* BitBtn1;   // "Изменить"
    QPushButton* BitBtn2;   // "Отмена"
};
