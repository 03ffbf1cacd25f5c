#pragma once
// The announcement shown after a successful sign-in: the text of the
// coordinators' announcement, as rich text (or plain text) on its own
// background colour.
#include <QByteArray>
#include <QColor>
#include <QDialog>
#include <QString>

class QPushButton;
class QTextEdit;

class TFormAnnPrewiew : public QDialog {
    Q_OBJECT
public:
    explicit TFormAnnPrewiew(QWidget* parent = nullptr);

    // Reads the announcement and shows it; runs each time the window is shown.
    void FormShow();

    // A Windows colour value (0x00BBGGRR; system colours carry 0xFF in the
    // high byte) as a colour.
    static QColor colorFromWindows(qint64 value);
    // The stored text as the bytes it stands for: the low 8 bits of each character.
    static QByteArray bodyBytes(const QString& body);
    // Loads the bytes the way a rich-text box loads a file: RTF when they begin
    // with an RTF header, otherwise plain 8-bit text.
    static void loadBody(QTextEdit* edit, const QByteArray& bytes);

    QTextEdit* RichEdit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
