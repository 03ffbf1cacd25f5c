/*
 * Swaps in capture functions for Dialogs and Desktop for the life of a recorder and puts the
 * previous ones back when it goes, so recorders nest.
 */
#include "DialogRecorder.h"

#include <gtest/gtest.h>

// The recorders in place are kept so that the destructor can restore them.
DialogRecorder::DialogRecorder() : m_previous(Dialogs::recorder()), m_previousFiles(Dialogs::fileRecorder())
{
    Dialogs::setFileRecorder([this](const Dialogs::FileRequest& r) {
        m_fileRequests << r;
        // An empty list stands for a cancelled chooser.
        return m_files.isEmpty() ? QStringList() : m_files.dequeue();
    });
    Dialogs::setRecorder([this](const Dialogs::Record& r) {
        m_records << r;
        m_expected << !m_answers.isEmpty();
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
    Dialogs::setFileRecorder(m_previousFiles);
    // Only boxes from m_seen onward are checked. With 3 boxes and m_seen 1, boxes 1 and 2 fail
    // unless they took a queued answer.
    for (int i = m_seen; i < m_records.size(); ++i)
        if (!m_expected.at(i))
            ADD_FAILURE() << "a message box the test did not look at [" << m_records.at(i).title.toStdString()
                          << "]: " << m_records.at(i).text.toStdString();
}

QStringList DialogRecorder::texts() const
{
    seeAll();
    QStringList t;
    for (const auto& r : m_records)
        t << r.text;
    return t;
}

namespace {
DesktopRecorder* g_desktop = nullptr;   // the recorder in place
}

DesktopRecorder::DesktopRecorder() : m_previous(g_desktop)
{
    g_desktop = this;
    Desktop::setRecorder([this](const Desktop::Request& r) { m_requests << r; });
}

// The outer recorder gets back a function that appends to its own list.
DesktopRecorder::~DesktopRecorder()
{
    g_desktop = m_previous;
    if (m_previous)
        Desktop::setRecorder([p = m_previous](const Desktop::Request& r) { p->m_requests << r; });
    else
        Desktop::setRecorder({});
}
