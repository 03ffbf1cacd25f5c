/*
 * Extends the list window with the transfer parts shared by the works windows. The runner drives
 * the base's ProgressBar1 as the byte bar and ProgressBar2 as the file bar. Helpers look up work
 * file names and post multipart forms off the window's thread. The upload flow records a work only
 * after the server holds it, and only for the identity that started it; runBatch feeds files one
 * by one to a per-file step and reports the batch's end once.
 */
#include "works/WorkListWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "data/AUnitDataMC.h"
#include "forms/ListBuilders.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"

WorkListWindow::WorkListWindow(ListSpec spec, QWidget* parent) : ListWindow(std::move(spec), parent)
{
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    filterRow()->addStretch(1);
    filterRow()->addWidget(Label3);

    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setTextVisible(false);
    ProgressBar2->setValue(0);
    ProgressBar2->setAccessibleName(QStringLiteral("Файлы"));
    // Index 1 puts the stretching file bar right after the button row's first widget; the cancel
    // button follows at index 2.
    buttonRow()->insertWidget(1, ProgressBar2, 1);

    BitBtnCancel = Controls::makeButton(
        this, QStringLiteral("BitBtnCancel"), QStringLiteral("Прервать"), QStringLiteral("Прервать передачу файлов"));
    buttonRow()->insertWidget(2, BitBtnCancel);
    m_runner = new TransferRunner(this, ProgressBar1, ProgressBar2, BitBtnCancel);
}

void WorkListWindow::closeEvent(QCloseEvent* e)
{
    // A close during a transfer cancels it instead, and the runner repeats the close once the
    // transfer has ended.
    if (m_runner->interceptClose(e))
        return;
    ListWindow::closeEvent(e);
}

DbLookupCombo* WorkListWindow::addOlympiadFilter(const QString& param)
{
    ListFilter olympiad = lookupFilter(QStringLiteral("DBLookupComboBoxEDU"),
        QStringLiteral("Образовательное мероприятие:"), QStringLiteral("EDUUploadWork"), param);
    olympiad.listField = QStringLiteral("nameEdu");
    olympiad.hint = QStringLiteral("Выбор общеобразовательного мероприятия (олимпиады)");
    return addLookupFilter(olympiad);
}

QString WorkListWindow::workFileName(const QString& query, const QVariant& olympiad, int userID) const
{
    // The same olympiad is bound under both EduID and EduID1. When no record matches, the QVariant
    // is invalid and the returned name is empty.
    return Works::queryValue(query,
        {{QStringLiteral("EduID"), olympiad}, {QStringLiteral("EduID1"), olympiad}, {QStringLiteral("UserID"), userID}},
        QStringLiteral("namefile"))
        .toString();
}

bool WorkListWindow::postToServer(const QString& script, const QList<MultipartField>& fields)
{
    const QString url = DataMC->hostGlobal + script;
    const TransferSettings settings = Works::transferSettings();
    // The url, settings and fields are copied into the job, which runs on a pool thread. runOne
    // returns true on success, false on a cancel, and throws on any other failure.
    return transfers().runOne([=](const std::atomic_bool& cancel, const TransferRunner::Progress& progress) {
        HttpClient http(settings);
        http.setCancelFlag(&cancel);
        http.progress = progress;
        http.postMultipart(url, fields, url);
    });
}

namespace {

bool identityChanged(const Session& who, QWidget* parent)
{
    if (DataMC->session == who)
        return false;
    Dialogs::error(QStringLiteral("Пока файл передавался, сменился пользователь программы: "
                                  "запись о загруженной работе не сохранена.\n\r"
                                  "Войдите под своей учетной записью и загрузите работу еще раз."),
        parent);
    return true;
}

}   // namespace

WorkListWindow::Upload WorkListWindow::sendThenRecord(
    const std::function<bool()>& send, const std::function<void(const Session&)>& record)
{
    // The identity is taken before the send, so a sign-in that happens while the file travels is
    // noticed afterwards.
    const Session who = DataMC->session;
    try {
        if (!send())
            return Upload::Cancelled;
        QCoreApplication::processEvents();
        if (identityChanged(who, this))
            return Upload::Abandoned;
        record(who);
        return Upload::Sent;
    } catch (const std::exception& e) {
        // Errors from both the send and the record land here. The text is kept for reportUpload
        // and failureCause, and no box is shown yet.
        m_failure = errorText(e);
        return Upload::Failed;
    }
}

void WorkListWindow::reportUpload(Upload result)
{
    // Cancelled and Abandoned show nothing here; an abandoned upload has already been reported by
    // identityChanged.
    if (result == Upload::Sent) {
        reload();
        Dialogs::information(QStringLiteral("Файл отправлен на сервер."), this);
    } else if (result == Upload::Failed) {
        Dialogs::errorWithCause(QStringLiteral("Возникла ошибка при загрузке файла на сервер"), m_failure, this);
    }
}

void WorkListWindow::runBatch(const QStringList& paths, const std::function<Upload(const QString&)>& uploadOne)
{
    ProgressBar2->setMaximum(int(paths.size()));
    ProgressBar2->setValue(0);
    const Session who = DataMC->session;
    bool cancelled = false, abandoned = false;
    // Only a cancel or an identity change ends the loop early; a failed or oversized file is
    // skipped and still counted. With 3 files and a cancel on the second, the bar stops at 2 and
    // the interrupted message follows.
    for (int i = 0; i < paths.size() && !cancelled && !abandoned; ++i) {
        // A box of the batch may have let somebody sign in meanwhile.
        if (identityChanged(who, this)) {
            abandoned = true;
            break;
        }
        if (Works::checkSizeFile(paths.at(i), this)) {
            const Upload result = uploadOne(paths.at(i));
            cancelled = result == Upload::Cancelled;
            abandoned = result == Upload::Abandoned;
        }
        // A transfer in between counted its own bytes on ProgressBar1 only.
        ProgressBar2->setMaximum(int(paths.size()));
        ProgressBar2->setValue(i + 1);
    }
    ProgressBar2->setValue(0);
    // An abandoned batch neither re-reads the list nor reports, since the user has just been told
    // of the identity change.
    if (abandoned)
        return;
    reload();
    Dialogs::information(
        cancelled ? QStringLiteral("Загрузка файлов прервана.") : QStringLiteral("Загрузка файлов завершена."), this);
}

namespace Works {
QString pdfFilter()
{
    return QStringLiteral("PDF файлы (*.pdf)");
}
}   // namespace Works
