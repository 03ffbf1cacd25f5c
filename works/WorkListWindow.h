#pragma once
// The list windows of the participants' works (upload, download, graded
// upload) on the list-window base: besides the list they carry the file
// progress bar ProgressBar2 (ProgressBar1 of the base shows the bytes), the
// cancel button of a running transfer and the total label Label3.
#include <QPointer>
#include <functional>

#include "data/Session.h"
#include "forms/ListWindow.h"
#include "works/WorkTransfer.h"

class DbLookupCombo;
class QLabel;
class QProgressBar;

class WorkListWindow : public ListWindow {
    Q_OBJECT
public:
    QLabel* Label3;
    QProgressBar* ProgressBar2;
    QPushButton* BitBtnCancel;   // "Прервать": shown while files move

    TransferRunner& transfers() { return *m_runner; }

    // Abandoned: somebody else (or nobody) was signed in by the time the
    // file had gone; nothing was recorded and the user has been told.
    enum class Upload { Sent, Failed, Cancelled, Abandoned };

protected:
    WorkListWindow(ListSpec spec, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

    // The olympiad choice of the upload windows ("DBLookupComboBoxEDU" over
    // EDUUploadWork) whose key is the list's parameter param.
    DbLookupCombo* addOlympiadFilter(const QString& param);
    // The work's file name by the catalogue query (GETnameFileWork or
    // GETnameFileCheckWork) for the olympiad and the participant.
    QString workFileName(const QString& query, const QVariant& olympiad, int userID) const;
    // POSTs the fields to hostGlobal + script off the window's thread.  True
    // when the server took them, false when the user cancelled; throws when
    // the request failed.
    bool postToServer(const QString& script, const QList<MultipartField>& fields);
    // Sends a work and then writes its record (both given as steps): the
    // record only once the server holds the file, and only for the identity
    // signed in when the upload started, which record is given (sign-in
    // stays open while the file travels); any error is a failure.
    Upload sendThenRecord(const std::function<bool()>& send, const std::function<void(const Session&)>& record);
    // After a single upload: re-read and tell the user, or report the failure
    // with its cause (a cancelled upload is not a failure).
    void reportUpload(Upload result);
    // What made the last failed sendThenRecord fail (the server's or the
    // client's words), for the boxes that report it.
    const QString& failureCause() const { return m_failure; }
    // The files of a batch one after another, those passing the size test
    // handed to uploadOne: ProgressBar2 counts them, a cancelled transfer
    // ends the batch, then the list is re-read and the end is told; a change
    // of the signed-in identity ends it with nothing more recorded.
    void runBatch(const QStringList& paths, const std::function<Upload(const QString& path)>& uploadOne);

private:
    TransferRunner* m_runner;
    QString m_failure;
};

namespace Works {
// The file filter of the works' choosers.
QString pdfFilter();
}   // namespace Works
