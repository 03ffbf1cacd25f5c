#include "works/WorkListWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "data/AUnitDataMC.h"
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
    buttonRow()->insertWidget(1, ProgressBar2, 1);

    BitBtnCancel = Controls::makeButton(
        this, QStringLiteral("BitBtnCancel"), QStringLiteral("Прервать"), QStringLiteral("Прервать передачу файлов"));
    buttonRow()->insertWidget(2, BitBtnCancel);
    m_runner = new TransferRunner(this, ProgressBar1, ProgressBar2, BitBtnCancel);
}

void WorkListWindow::closeEvent(QCloseEvent* e)
{
    if (m_runner->interceptClose(e))
        return;
    ListWindow::closeEvent(e);
}

DbLookupCombo* WorkListWindow::addOlympiadFilter(const QString& param)
{
    DbLookupCombo* combo =
        addLookupFilter({QStringLiteral("DBLookupComboBoxEDU"), QStringLiteral("Образовательное мероприятие:"),
            QStringLiteral("EDUUploadWork"), QStringLiteral("id"), QStringLiteral("nameEdu"), param, 300, {}});
    combo->setToolTip(QStringLiteral("Выбор общеобразовательного мероприятия (олимпиады)"));
    return combo;
}

QString WorkListWindow::workFileName(const QString& query, const QVariant& olympiad, int userID) const
{
    return Works::queryValue(query,
        {{QStringLiteral("EduID"), olympiad}, {QStringLiteral("EduID1"), olympiad}, {QStringLiteral("UserID"), userID}},
        QStringLiteral("namefile"))
        .toString();
}

bool WorkListWindow::postToServer(const QString& script, const QList<MultipartField>& fields)
{
    const QString url = DataMC->hostGlobal + script;
    const TransferSettings settings = Works::transferSettings();
    return transfers().runOne([=](const std::atomic_bool& cancel, const TransferRunner::Progress& progress) {
        HttpClient http(settings);
        http.setCancelFlag(&cancel);
        http.progress = progress;
        http.postMultipart(url, fields, url);
    });
}

WorkListWindow::Upload WorkListWindow::sendThenRecord(
    const std::function<bool()>& send, const std::function<void()>& record)
{
    try {
        if (!send())
            return Upload::Cancelled;
        QCoreApplication::processEvents();
        record();
        return Upload::Sent;
    } catch (const std::exception& e) {
        m_failure = errorText(e);
        return Upload::Failed;
    }
}

void WorkListWindow::reportUpload(Upload result)
{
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
    bool cancelled = false;
    for (int i = 0; i < paths.size() && !cancelled; ++i) {
        if (Works::checkSizeFile(paths.at(i), this))
            cancelled = uploadOne(paths.at(i)) == Upload::Cancelled;
        // A transfer in between counted its own bytes on ProgressBar1 only.
        ProgressBar2->setMaximum(int(paths.size()));
        ProgressBar2->setValue(i + 1);
    }
    ProgressBar2->setValue(0);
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
