#pragma once
// Sets the class in which a pupil takes part in an olympiad (never below the
// class of study; the caller checks).
#include <QDialog>

class QLabel;
class QPushButton;
class RadioGroup;

class TFormChangeClassPart : public QDialog {
    Q_OBJECT
public:
    explicit TFormChangeClassPart(QWidget* parent = nullptr);
    ~TFormChangeClassPart() override;

    QLabel* Panel2;   // the participant
    RadioGroup* RadioGroup1;   // "Установить класс участия", items "1" .. "11"
    QPushButton* BitBtn1;   // "Изменить"
    QPushButton* BitBtn2;   // "Отмена"

    // The chosen class (item index + 1), 0 when none is chosen.
    int chosenClass() const;
};
