#pragma once
// The status label `Lb` laid over the progress bar `ProgressBar1`: long work
// says which stage it is in and how far it has come.
#include <QLabel>
#include <QProgressBar>

class ProgressLabel : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressLabel(QWidget* parent = nullptr);
    QLabel* label() const { return m_label; }
    void setStage(const QString& text);   // repaints at once: the work runs on this thread
    void step(int value);
    void clearStage();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QLabel* m_label;
};
