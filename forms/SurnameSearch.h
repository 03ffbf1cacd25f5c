#pragma once
// The search by surname of the participant and user windows.  Surnames are
// stored as Base64 of their UTF-8 bytes, so the search compares encoded text:
// the typed text is trimmed and encoded, and its last two characters (which
// depend on what follows in a longer name) are dropped.
#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// The fragment to look for: Base64 of the trimmed text without its last two
// characters; an empty text stays empty.
QString surnameSearchFragment(const QString& typed);

// The panel over a search list: "label [EditSurName] [X] [Найти]".
struct SurnameSearchPanel {
    QLabel* label;
    QLineEdit* EditSurName;
    QToolButton* SpeedButton1;   // "X": clears the text and focuses it
    QPushButton* BitBtn2;   // "Найти": enabled only while the trimmed text is not empty
    QHBoxLayout* row;   // the panel's row, not yet placed

    struct Texts {
        QString label = QStringLiteral("Поиск участника по фамилии:");
        QString editHint;
        QString clearHint;
        QString findCaption = QStringLiteral("Найти");
        QString findHint;
        int maxLength = 0;   // 0: the toolkit's limit
        bool findNeedsText = true;   // "Найти" disabled while the trimmed text is empty
    };

    // Builds the panel on owner.  find runs guarded when "Найти" is clicked
    // (or Enter is pressed in the edit while "Найти" is enabled).
    static SurnameSearchPanel make(QWidget* owner, const Texts& texts, std::function<void()> find);
};
