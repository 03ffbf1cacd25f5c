#pragma once
// Answers the score import's preview when it opens, as the coordinator does:
// by default with a click on "Импортировать".  The preview is modal and opens
// after the file has been read (which repaints the progress and so runs the
// event loop), so it is caught as it is shown and answered from its own loop.
#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "municipal/UnitScoreImportPreview.h"

class PreviewAnswer : public QObject {
public:
    using Action = std::function<void(TFormScoreImportPreview*)>;

    explicit PreviewAnswer(Action act = [](TFormScoreImportPreview* p) { p->BitBtnImport->click(); })
        : m_act(std::move(act))
    {
        qApp->installEventFilter(this);
    }
    ~PreviewAnswer() override { qApp->removeEventFilter(this); }

    int shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* preview = qobject_cast<TFormScoreImportPreview*>(watched)) {
                ++m_shown;
                QTimer::singleShot(0, preview, [this, preview] {
                    m_act(preview);
                    // An action that gave up half-way (a failed assertion)
                    // must not leave the test waiting on the dialog.
                    if (preview->isVisible())
                        preview->reject();
                });
            }
        return false;
    }

private:
    Action m_act;
    int m_shown = 0;
};
