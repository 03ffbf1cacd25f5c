#pragma once
// What the works windows share around the file server: its clients set up
// from the selected network profile, the size rule of a work, and the runner
// that moves files off the user-interface thread.
//
// A window hands the runner its transfers as jobs; the runner runs them on
// worker threads (a bounded number at a time, each with its own client),
// shows the byte and file progress, keeps the window's controls disabled but
// its cancel button, and returns when every job has ended, the window staying
// responsive meanwhile.  The database work before and after a transfer stays
// on the user-interface thread with the caller.  A window closed during a
// transfer cancels it and closes once it has ended.
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>

#include "net/FtpClient.h"
#include "net/HttpClient.h"

class QCloseEvent;
class QProgressBar;
class QPushButton;
class QWidget;

namespace Works {

// A work's file may be at most 50 MiB; one of exactly that size is accepted.
constexpr qint64 kMaxFileSize = 52428800;
// A downloaded work may be a little larger than an upload (room for what a
// server adds to a file it keeps), never much: a longer reply is no work.
constexpr qint64 kMaxReplySize = kMaxFileSize + (1 << 20);

// What a downloaded work must be: a PDF, the one kind of file the uploads
// take, of at most kMaxReplySize bytes.  An HTML error or sign-in page sent
// with status 200 is refused with a text naming what came instead.
DownloadCheck workCheck();

// Limits and trust of file-server transfers from the selected profile.
TransferSettings transferSettings();
FtpSettings ftpSettings();

// The first row's field of a catalogue query run with these parameters
// (invalid when it returns no row).
QVariant queryValue(const QString& query, const QList<QPair<QString, QVariant>>& params, const QString& field);
// Runs a catalogue statement with these parameters.
void execStatement(const QString& query, const QList<QPair<QString, QVariant>>& params);

// The size test of a chosen file (checkSizeFile): shows the size error, or
// an error naming a file that cannot be opened, and returns false for them.
bool checkSizeFile(const QString& path, QWidget* parent);

}   // namespace Works

class TransferRunner : public QObject {
    Q_OBJECT
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;
    // Runs on a worker thread; throws on failure.  It must give the cancel
    // flag to its client and report its bytes through progress.
    using Job = std::function<void(const std::atomic_bool& cancel, const Progress& progress)>;
    struct Outcome {
        bool ok = false;
        bool cancelled = false;
        QString error;
    };

    // bytes shows the bytes of the running transfers, files the jobs ended
    // (may be null); cancel is shown only while a transfer runs.
    TransferRunner(QWidget* window, QProgressBar* bytes, QProgressBar* files, QPushButton* cancel);
    ~TransferRunner() override;

    // Runs the jobs, at most parallel at a time, and returns their outcomes
    // in the jobs' order once all have ended.
    QVector<Outcome> run(const QVector<Job>& jobs, int parallel = 1);
    // One job: throws HttpError/FtpError-like text as a std::runtime_error
    // when it failed, returns false when it was cancelled.
    bool runOne(const Job& job);

    bool running() const { return m_running; }
    void cancel();
    // Whether cancel() was asked during the current or the last run.
    bool cancelled() const { return m_cancelled; }

    // For the window's closeEvent: true when a transfer runs; it is then
    // cancelled and the window closes after it, so the event must be ignored.
    bool interceptClose(QCloseEvent* e);

signals:
    void jobEnded(int index, bool ok);

private:
    void lockControls();
    void unlockControls();
    void showBytes();

    QPointer<QWidget> m_window;
    QPointer<QProgressBar> m_bytes;
    QPointer<QProgressBar> m_files;
    QPointer<QPushButton> m_cancelButton;
    QThreadPool m_pool;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_closePending = false;
    struct State;
    std::shared_ptr<State> m_state;
    QList<QPointer<QWidget>> m_locked;
};
