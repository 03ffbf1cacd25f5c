#pragma once
// Captures every message box and file chooser while alive and answers it:
// boxes from the queue of answers when one is given, else OK / Yes; file
// choosers from the queue of chosen paths, else as if cancelled.
//
// A box is what the user sees, so a test must look at the boxes it met:
// reading them (count, texts, records, last) or clearing them marks every
// box recorded so far as seen, and a box answered from the queue was
// expected.  A box the test never looked at fails it when the recorder goes.
#include <QList>
#include <QQueue>

#include "ui/Desktop.h"
#include "ui/Dialogs.h"

class DialogRecorder {
public:
    DialogRecorder();
    ~DialogRecorder();
    void answer(QMessageBox::StandardButton b) { m_answers.enqueue(b); }
    const QList<Dialogs::Record>& records() const
    {
        seeAll();
        return m_records;
    }
    int count() const
    {
        seeAll();
        return m_records.size();
    }
    QStringList texts() const;
    const Dialogs::Record& last() const
    {
        seeAll();
        return m_records.last();
    }
    void clear()
    {
        m_records.clear();
        m_expected.clear();
        m_seen = 0;
    }

    // The next file chooser returns these paths (none: the user cancels).
    void choose(const QStringList& paths) { m_files.enqueue(paths); }
    void choose(const QString& path) { m_files.enqueue(QStringList {path}); }
    const QList<Dialogs::FileRequest>& fileRequests() const { return m_fileRequests; }

private:
    void seeAll() const { m_seen = m_records.size(); }

    QList<Dialogs::Record> m_records;
    QList<bool> m_expected;   // per box: answered from the queue
    mutable int m_seen = 0;   // the boxes before this one the test has looked at
    QQueue<QMessageBox::StandardButton> m_answers;
    Dialogs::Recorder m_previous;
    QList<Dialogs::FileRequest> m_fileRequests;
    QQueue<QStringList> m_files;
    Dialogs::FileRecorder m_previousFiles;
};

// Records every "open" request instead of the desktop.  Recorders nest: when
// one goes, the one before it records again.
class DesktopRecorder {
public:
    DesktopRecorder();
    ~DesktopRecorder();
    const QList<Desktop::Request>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }

private:
    QList<Desktop::Request> m_requests;
    DesktopRecorder* m_previous;
};
