#pragma once
// The list windows of the participants' works (upload, download, graded
// upload) on the list-window base: besides the list they carry the file
// progress bar ProgressBar2 (ProgressBar1 of the base shows the bytes), the
// cancel button of a running transfer and the total label Label3.
#include <QPointer>

#include "forms/ListWindow.h"
#include "works/WorkTransfer.h"

class QLabel;
class QProgressBar;

class WorkListWindow : public ListWindow {
    Q_OBJECT
public:
    QLabel* Label3;
    QProgressBar* ProgressBar2;
    QPushButton* BitBtnCancel;   // "Прервать": shown while files move

    TransferRunner& transfers() { return *m_runner; }

protected:
    WorkListWindow(ListSpec spec, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

private:
    TransferRunner* m_runner;
};

namespace Works {
// The file filter of the works' choosers.
QString pdfFilter();
}
