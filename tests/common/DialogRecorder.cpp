#include "DialogRecorder.h"

DialogRecorder::DialogRecorder() : m_previous(Dialogs::recorder())
{
    Dialogs::setRecorder([this](const Dialogs::Record& r) {
        m_records << r;
        if (!m_answers.isEmpty())
            return m_answers.dequeue();
        if (r.buttons & QMessageBox::Yes)
            return QMessageBox::Yes;
        return QMessageBox::Ok;
    });
}

DialogRecorder::~DialogRecorder()
{
    Dialogs::setRecorder(m_previous);
}

QStringList DialogRecorder::texts() const
{
    QStringList t;
    for (const auto& r : m_records)
        t << r.text;
    return t;
}

DesktopRecorder::DesktopRecorder()
{
    Desktop::setRecorder([this](const Desktop::Request& r) { m_requests << r; });
}

DesktopRecorder::~DesktopRecorder()
{
    Desktop::setRecorder({});
}
