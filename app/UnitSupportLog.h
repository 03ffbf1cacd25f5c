#pragma once
// The program's log for the centre's support (data/SupportLog), shown as it
// stands, oldest first, with a button that copies all of it for a letter.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormSupportLog : public QDialog {
    Q_OBJECT
public:
    explicit TFormSupportLog(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;   // the log, read-only
    QPushButton* BitBtnCopy = nullptr;   // "Копировать"
    QPushButton* BitBtnClose = nullptr;   // "Закрыть"
    QLabel* LabelCopied = nullptr;   // tells the copy went to the clipboard

    // Reads the log again into the text.
    void readData();
    // The menu's "Журнал работы": the window, modal.
    static void supportLog1Click(QWidget* parent);

private:
    void BitBtnCopyClick();
};
