/*
 * Lays a centred label over a progress bar whose own text is hidden, and resizes the label to
 * cover the bar each time the bar changes size. setStage repaints and processes pending non-input
 * events, so the text shows while long work holds this thread.
 */
#include "ui/ProgressLabel.h"

#include <QCoreApplication>

ProgressLabel::ProgressLabel(QWidget* parent) : QProgressBar(parent), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("ProgressBar1"));
    m_label->setObjectName(QStringLiteral("Lb"));
    m_label->setAlignment(Qt::AlignCenter);
    // Clicks pass through the label to the bar.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextVisible(false);
    setValue(0);
}

void ProgressLabel::resizeEvent(QResizeEvent* e)
{
    QProgressBar::resizeEvent(e);
    m_label->setGeometry(rect());
}

void ProgressLabel::setStage(const QString& text)
{
    m_label->setText(text);
    m_label->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressLabel::step(int v)
{
    setValue(v);
}

void ProgressLabel::clearStage()
{
    m_label->clear();
    setValue(minimum());
}
