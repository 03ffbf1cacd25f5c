/*
 * Runs file transfers as jobs on a thread pool while the window's thread waits in a nested event
 * loop, and gathers the settings, catalogue helpers and checks that the works windows need around
 * them. run locks the window's controls and starts each job with a shared cancel flag and its own
 * byte counters. A timer refreshes the byte bar from those counters, and queued calls back to the
 * window's thread count ended jobs and quit the loop after the last one. Outcomes are read only
 * after the pool has drained, then the controls are restored and any close requested meanwhile is
 * carried out.
 */
#include "works/WorkTransfer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <limits>
#include <stdexcept>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/Footer.h"
#include "ui/Dialogs.h"

namespace Works {

TransferSettings transferSettings()
{
    TransferSettings s;
    if (DataMC) {
        s.caFile = DataMC->fileServerCaFile;
        // A timeout of 0 or less keeps the default. The connect timeout never exceeds 15 s: a 60 s
        // stall timeout gives 15, a 10 s one gives 10.
        if (DataMC->fileServerTimeoutSec > 0)
            s.stallTimeoutSec = DataMC->fileServerTimeoutSec;
        s.connectTimeoutSec = qMin(s.stallTimeoutSec, 15);
    }
    return s;
}

FtpSettings ftpSettings()
{
    FtpSettings s;
    if (DataMC) {
        s.host = DataMC->FTPhost;
        s.port = DataMC->FTPport;
        s.user = DataMC->FTPuserName;
        s.password = DataMC->FTPpassword;
        s.tls = DataMC->FTPtls;
    }
    s.transfer = transferSettings();
    return s;
}

QVariant queryValue(const QString& query, const QList<QPair<QString, QVariant>>& params, const QString& field)
{
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(query));
    for (const auto& p : params)
        q->setParam(p.first, p.second);
    q->open();
    // Returns the field of the first record, or an invalid QVariant when the query returns none.
    const QVariant v = q->recordCount() > 0 ? q->value(0, field) : QVariant();
    q->close();
    return v;
}

void execStatement(const QString& query, const QList<QPair<QString, QVariant>>& params)
{
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(query));
    for (const auto& p : params)
        q->setParam(p.first, p.second);
    q->exec();
}

DownloadCheck workCheck()
{
    DownloadCheck c;
    c.maxBytes = kMaxReplySize;
    c.refuse = [](const QByteArray& contentType, const QByteArray& head) {
        // Readers of PDF accept the header anywhere in the first kilobyte.
        if (head.contains("%PDF-"))
            return QString();
        const QString type = QString::fromLatin1(contentType).trimmed();
        return QStringLiteral("Сервер прислал не файл PDF, а ")
            + (type.isEmpty() ? QStringLiteral("данные без указания типа") : type);
    };
    return c;
}

bool checkSizeFile(const QString& path, QWidget* parent)
{
    QFile f(path);
    // The file is opened only to prove it can be read; a file of exactly kMaxFileSize bytes still
    // passes the size test below.
    if (!f.open(QIODevice::ReadOnly)) {
        Dialogs::error(
            QStringLiteral("Не удалось открыть файл \n\r") + path + QStringLiteral("\n\r") + f.errorString(), parent);
        return false;
    }
    if (f.size() > kMaxFileSize) {
        Dialogs::error(QStringLiteral("Размер файла \n\r") + path
                + QStringLiteral("\n\r превышает 50 мегабайт и не может быть загружен на сервер."),
            parent);
        return false;
    }
    return true;
}

}   // namespace Works

// What the worker threads share with the runner: it outlives the runner's
// wait only through the pool, which the destructor drains.
struct TransferRunner::State {
    std::atomic_bool cancel {false};
    std::vector<std::atomic<qint64>> done, total;
    QVector<Outcome> outcomes;   // each written by its own worker
    int ended = 0;   // counted on the window's thread
    // Atomics can be neither copied nor moved, so both vectors get their final size here and are
    // never resized.
    explicit State(int n) : done(size_t(n)), total(size_t(n)) { }
};

TransferRunner::TransferRunner(QWidget* window, QProgressBar* bytes, QProgressBar* files, QPushButton* cancel)
    : QObject(window), m_window(window), m_bytes(bytes), m_files(files), m_cancelButton(cancel)
{
    if (m_cancelButton) {
        m_cancelButton->setVisible(false);
        connect(m_cancelButton, &QPushButton::clicked, this, &TransferRunner::cancel);
    }
}

TransferRunner::~TransferRunner()
{
    // Raising the flag lets running jobs stop early, and the wait ensures no worker still runs
    // once the runner is gone.
    if (m_state)
        m_state->cancel = true;
    m_pool.waitForDone();
}

void TransferRunner::cancel()
{
    if (!m_running)
        return;
    // The disabled button ignores repeated clicks; the next lockControls enables it again.
    m_cancelled = true;
    if (m_state)
        m_state->cancel = true;
    if (m_cancelButton)
        m_cancelButton->setEnabled(false);
}

bool TransferRunner::interceptClose(QCloseEvent* e)
{
    if (!m_running)
        return false;
    // True tells the caller to return at once: the event is ignored, and run closes the window
    // after the transfer ends.
    m_closePending = true;
    cancel();
    e->ignore();
    return true;
}

void TransferRunner::lockControls()
{
    m_locked.clear();
    if (!m_window)
        return;
    const QList<QWidget*> all = m_window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        // Widgets that are already disabled are left out, so unlockControls re-enables only what
        // was disabled here.
        if (w == m_cancelButton || !w->isEnabled())
            continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QAbstractItemView*>(w)) {
            // A line edit inside a combo box goes with its combo.
            if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget()))
                continue;
            w->setEnabled(false);
            m_locked << w;
        }
    }
    if (m_cancelButton) {
        m_cancelButton->setEnabled(true);
        m_cancelButton->setVisible(true);
    }
}

void TransferRunner::unlockControls()
{
    for (const QPointer<QWidget>& w : std::as_const(m_locked))
        if (w)
            w->setEnabled(true);
    m_locked.clear();
    if (m_cancelButton)
        m_cancelButton->setVisible(false);
}

void TransferRunner::showBytes()
{
    if (!m_bytes || !m_state)
        return;
    qint64 done = 0, total = 0;
    for (size_t i = 0; i < m_state->done.size(); ++i) {
        done += m_state->done[i].load();
        total += m_state->total[i].load();
    }
    // The bar counts in int: large totals are shown in KiB.
    int shift = 0;
    // A total of 5,368,709,120 bytes exceeds 1,073,741,823, so shift becomes 10 and the bar's
    // maximum is 5,242,880.
    while ((total >> shift) > std::numeric_limits<int>::max() / 2)
        shift += 10;
    // The maximum is at least 1, so a zero total before the first report still gives a range; qMin
    // keeps the value at or below the maximum.
    m_bytes->setMaximum(int(qMax<qint64>(total >> shift, 1)));
    m_bytes->setValue(int(qMin(done, total) >> shift));
}

QVector<TransferRunner::Outcome> TransferRunner::run(const QVector<Job>& jobs, int parallel)
{
    // run spins an event loop, so a click handled inside it could ask for a second transfer; that
    // request is refused rather than nested.
    if (m_running)
        throw std::logic_error("a transfer is already running");
    // With no jobs, nothing is locked or shown and the result is empty.
    if (jobs.isEmpty())
        return {};
    m_running = true;
    m_cancelled = false;
    m_state = std::make_shared<State>(int(jobs.size()));
    m_pool.setMaxThreadCount(qMax(1, parallel));
    lockControls();
    // A single file's progress is its bytes; the file bar counts batches.
    const bool countFiles = m_files && jobs.size() > 1;
    if (countFiles) {
        m_files->setMaximum(int(jobs.size()));
        m_files->setValue(0);
    }
    showBytes();

    QEventLoop loop;
    // If the loop ends because the application is quitting, queued calls can arrive after run has
    // returned; the guard becomes null then, so they cannot quit a destroyed loop.
    QPointer<QEventLoop> waiting(&loop);
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, &TransferRunner::showBytes);
    ticker.start(100);

    // Each worker writes only its own outcome; they are read after the pool
    // has been drained.  The window's thread only counts the ended jobs.
    const std::shared_ptr<State> state = m_state;
    state->outcomes.resize(jobs.size());
    for (int i = 0; i < jobs.size(); ++i) {
        Job job = jobs.at(i);
        m_pool.start([this, state, job, i, countFiles, waiting] {
            Outcome out;
            const Progress progress = [state, i](qint64 done, qint64 total) {
                state->done[size_t(i)] = done;
                // The total never reads below the bytes done, so the summed value never passes the
                // summed maximum.
                state->total[size_t(i)] = qMax(total, done);
            };
            // A job that had not started when cancel was pressed is skipped and reported as
            // cancelled.
            if (state->cancel) {
                out.cancelled = true;
            } else {
                try {
                    job(state->cancel, progress);
                    out.ok = true;
                } catch (const HttpError& e) {
                    out.cancelled = e.cancelled();
                    out.error = e.text();
                } catch (const FtpError& e) {
                    out.cancelled = e.cancelled();
                    out.error = e.text();
                } catch (const std::exception& e) {
                    out.error = QString::fromUtf8(e.what());
                } catch (...) {
                    out.error = QStringLiteral("Неизвестная ошибка");
                }
                // An error that arrives after a cancel was requested counts as a cancel, whatever
                // its type.
                if (!out.ok && state->cancel)
                    out.cancelled = true;
            }
            state->outcomes[i] = out;
            // The count and the file bar are touched only on the runner's thread, which is why
            // ended needs no atomic.
            QMetaObject::invokeMethod(
                this,
                [this, state, i, ok = out.ok, countFiles, waiting] {
                    const int ended = ++state->ended;
                    if (countFiles && m_files)
                        m_files->setValue(ended);
                    emit jobEnded(i, ok);
                    if (ended == state->outcomes.size() && waiting)
                        waiting->quit();
                },
                Qt::QueuedConnection);
        });
    }
    loop.exec();
    ticker.stop();
    // The loop also ends when the application quits: nothing may still run then.
    if (state->ended < state->outcomes.size())
        state->cancel = true;
    m_pool.waitForDone();
    QVector<Outcome> outcomes = state->outcomes;

    if (m_bytes) {
        m_bytes->setMaximum(100);
        m_bytes->setValue(0);
    }
    if (countFiles && m_files)
        m_files->setValue(0);
    unlockControls();
    m_running = false;
    if (m_closePending && m_window) {
        m_closePending = false;
        QPointer<QWidget> w = m_window;
        // The close runs from the event loop after run has returned, and is skipped if the window
        // was destroyed in the meantime.
        QTimer::singleShot(0, w, [w] {
            if (!w)
                return;
            closeWindow(w);
        });
    }
    return outcomes;
}

bool TransferRunner::runOne(const Job& job)
{
    const Outcome out = run({job}, 1).value(0);
    if (out.ok)
        return true;
    if (out.cancelled)
        return false;
    // Any failure other than a cancel becomes std::runtime_error carrying the job's error text,
    // which readRemoteDir catches as std::exception.
    throw std::runtime_error(out.error.toStdString());
}
