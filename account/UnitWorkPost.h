#pragma once
// The signed-in coordinator's place of work and position.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TFormWorkPost : public QDialog {
    Q_OBJECT
public:
    explicit TFormWorkPost(QWidget* parent = nullptr);

    // The whole "place of work" menu action.
    static void N103Click(QWidget* parent);

    QLineEdit* EditplaceWork;
    QLineEdit* EditpostWork;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
