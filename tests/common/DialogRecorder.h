#pragma once
// Captures every message box while alive and answers it: from the queue of
// answers when one is given, else OK / Yes.
#include <QList>
#include <QQueue>

#include "ui/Desktop.h"
#include "ui/Dialogs.h"

class DialogRecorder {
public:
    DialogRecorder();
    ~DialogRecorder();
    void answer(QMessageBox::StandardButton b) { m_answers.enqueue(b); }
    const QList<Dialogs::Record>& records() const { return m_records; }
    int count() const { return m_records.size(); }
    QStringList texts() const;
    const Dialogs::Record& last() const { return m_records.last(); }
    void clear() { m_records.clear(); }

private:
    QList<Dialogs::Record> m_records;
    QQueue<QMessageBox::StandardButton> m_answers;
    Dialogs::Recorder m_previous;
};

// Records every "open" request instead of the desktop.
class DesktopRecorder {
public:
    DesktopRecorder();
    ~DesktopRecorder();
    const QList<Desktop::Request>& requests() const { return m_requests; }

private:
    QList<Desktop::Request> m_requests;
};
