#pragma once
// The row many windows end in: the progress of long work (ProgressBar1, its
// label Lb laid over it), the window's own buttons, the export button and the
// close button.  The export runs guarded; the close button closes the window
// through closeWindow().
//
//   Footer footer(this);
//   BitBtn4 = footer.addExport({"BitBtn4", "Экспорт", "Экспорт списка в MS Excel"}, [this] { BitBtn4Click(); });
//   BitBtn1 = footer.closeButton();
//   ProgressBar1 = footer.progress();
//   v->addLayout(footer.row());
#include <QString>
#include <functional>

class ProgressLabel;
class QHBoxLayout;
class QPushButton;
class QWidget;

struct FooterButton {
    QString name;   // objectName ("BitBtn1")
    QString caption;
    QString hint;   // tool tip and status tip; may be empty
};

class Footer {
public:
    static FooterButton closeText(const QString& hint = QString())
    {
        return {QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"), hint};
    }

    // Makes the progress and the close button of owner; the row is not placed yet.
    explicit Footer(QWidget* owner, const FooterButton& close = closeText());

    // The export button, right of every other button but the close button.
    QPushButton* addExport(const FooterButton& b, std::function<void()> handler);
    // A button of the window's own, left of the export and close buttons (in
    // the order added); its handler runs guarded.
    QPushButton* addButton(const FooterButton& b, std::function<void()> handler);
    // A widget made by the window, placed as addButton places buttons.
    void add(QWidget* w);
    // A standard button of a family (the list's toggle): left of the export
    // and close buttons, right of everything addButton() places.
    QPushButton* addStandard(const FooterButton& b, std::function<void()> handler);
    // A widget left of the progress (a note on how to select).
    void addNote(QWidget* w);

    ProgressLabel* progress() const { return m_progress; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* closeButton() const { return m_close; }
    QHBoxLayout* row() const { return m_row; }

private:
    QWidget* m_owner;
    ProgressLabel* m_progress;
    QPushButton* m_export = nullptr;
    QPushButton* m_close;
    QHBoxLayout* m_row;
    QWidget* m_firstStandard;   // the leftmost of the standard buttons
};

// Closes w: inside the main window through the frame that holds it (which
// closes and frees both), else w itself.
void closeWindow(QWidget* w);
