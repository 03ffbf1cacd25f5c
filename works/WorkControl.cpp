/*
 * Runs one file-server check per click. The olympiad combo reads m_edu, and the check lists the
 * configured server folder on a worker thread through the runner. It then opens the configured
 * query for the chosen olympiad and the session's area, and writes a protocol line to the memo for
 * each record whose file is absent from that listing. The protocol lives only in the memo, and
 * saving writes the memo's lines as they stand. While the listing runs, the runner disables the
 * window's controls and holds back a close until it ends.
 */
#include "works/WorkControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/TextFiles.h"
#include "forms/Footer.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"
#include "works/WorkTransfer.h"

WorkControlWindow::WorkControlWindow(WorkControlConfig config, QWidget* parent)
    : QWidget(parent), m_config(std::move(config)), m_edu(Dataset::fromCatalog(QStringLiteral("EDUwoc"), this))
{
    setObjectName(m_config.objectName);
    setWindowTitle(m_config.caption);

    DBLookupComboBox1 = new DbLookupCombo(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setToolTip(QStringLiteral("Выбор общеобразовательного мероприятия (олимпиады)"));
    DBLookupComboBox1->setMinimumWidth(320);
    QLabel* label = Controls::makeLabel(this, QStringLiteral("Label1"),
        QStringLiteral("Общеобразовательное мероприятие (олимпиада):"), DBLookupComboBox1);
    BitBtn2 = Controls::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Проверить"),
        QStringLiteral("Проверить наличие на сервере загруженных файлов-оригиналов (непроверенных работ)"));
    BitBtn3 = Controls::makeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Сохранить протокол"),
        QStringLiteral("Сохранить протокол проверки"));
    // Saving stays off until the first check has been attempted, since before that the memo holds
    // no protocol.
    BitBtn3->setEnabled(false);
    Footer footer(this, Footer::closeText(QStringLiteral("Закрыть окно контроля")));
    BitBtn1 = footer.closeButton();
    BitBtnCancel = Controls::makeButton(
        this, QStringLiteral("BitBtnCancel"), QStringLiteral("Прервать"), QStringLiteral("Прервать передачу файлов"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setAccessibleName(QStringLiteral("Протокол проверки"));
    ProgressBar1 = footer.progress();
    ProgressBar1->label()->hide();
    // No file bar is given, because the check moves a single listing; only the byte bar and the
    // cancel button are used.
    m_runner = new TransferRunner(this, ProgressBar1, nullptr, BitBtnCancel);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(DBLookupComboBox1, 1);
    footer.add(BitBtnCancel);
    footer.add(BitBtn2);
    footer.add(BitBtn3);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(Memo1, 1);
    v->addLayout(footer.row());
    resize(820, 520);

    connect(BitBtn2, &QPushButton::clicked, this, Guard::slot(this, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guard::slot(this, [this] { BitBtn3Click(); }));

    DBLookupComboBox1->setSource(m_edu, QStringLiteral("id"), QStringLiteral("nameEdu"));
    Guard::run(this, [this] {
        m_edu->open();
        if (DBLookupComboBox1->count() > 0)
            DBLookupComboBox1->setCurrentIndex(0);
    });
}

void WorkControlWindow::closeEvent(QCloseEvent* e)
{
    // While the listing runs, the close is refused and the transfer cancelled; the runner closes
    // the window once the transfer has ended.
    if (m_runner->interceptClose(e))
        return;
    QWidget::closeEvent(e);
}

void WorkControlWindow::restoreAfterError()
{
    // Override cursors stack, so they are popped until none remains; a single restore could leave
    // an earlier wait cursor showing.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    ProgressBar1->setValue(0);
}

void WorkControlWindow::append(const QString& line)
{
    Memo1->appendPlainText(line);
}

QStringList WorkControlWindow::protocol() const
{
    const QString text = Memo1->toPlainText();
    // Splitting an empty text would give one empty line, so an empty memo yields an empty list
    // instead.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void WorkControlWindow::BitBtn2Click()
{
    // A click during a running transfer, or with no olympiad chosen, does nothing.
    if (m_runner->running() || DBLookupComboBox1->currentIndex() < 0)
        return;
    readRemoteDir(m_config.folder);
    // Enabled after every attempt, including cancelled or failed ones, so whatever the memo then
    // shows can be saved.
    BitBtn3->setEnabled(true);
}

void WorkControlWindow::readRemoteDir(const QString& folder)
{
    const FtpSettings settings = Works::ftpSettings();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBar1->label()->show();
    ProgressBar1->setStage(QStringLiteral("Импорт с сервера списка файлов"));
    try {
        // The list is shared rather than copied, so that the worker's result is visible here;
        // runOne returns only after the pool has drained, so no worker still writes to it.
        auto names = std::make_shared<QStringList>();
        const bool listed = m_runner->runOne(
            [settings, folder, names](const std::atomic_bool& cancel, const TransferRunner::Progress& progress) {
                FtpClient ftp(settings);
                ftp.setCancelFlag(&cancel);
                ftp.progress = progress;
                *names = ftp.listNames(folder);
            });
        // A cancelled listing only restores the cursor and the status label; the memo keeps the
        // previous protocol.
        if (!listed) {
            QApplication::restoreOverrideCursor();
            ProgressBar1->clearStage();
            ProgressBar1->label()->hide();
            return;
        }

        Memo1->clear();
        // Moves m_edu to the combo's row, so that the olympiad name in the heading and the file
        // test below refer to the chosen olympiad.
        m_edu->setCurrent(DBLookupComboBox1->currentIndex());
        std::unique_ptr<Dataset> records(Dataset::fromCatalog(m_config.query));
        if (m_config.fioCalc)
            TDataMC::addFioCalc(records.get());
        records->setParam(QStringLiteral("eduID"), DBLookupComboBox1->keyValue());
        records->setParam(QStringLiteral("areaID"), DataMC->areaID);
        records->open();
        // The maximum is at least 1, so an empty result still gives the bar a usable range; with
        // 40 records the steps then run from 1 to 40.
        ProgressBar1->setMaximum(qMax(1, records->recordCount()));
        ProgressBar1->setStage(QStringLiteral("Проверка наличия файлов"));
        const QLocale locale;
        append(m_config.heading);
        append(QStringLiteral("Олимпиада - ") + m_edu->text(QStringLiteral("nameEdu")));
        append(QStringLiteral("Дата проверки - ") + locale.toString(QDate::currentDate(), QLocale::ShortFormat)
            + QStringLiteral(", время проверки - ") + locale.toString(QTime::currentTime(), QLocale::ShortFormat));
        bool missing = false;
        for (int r = 0; r < records->recordCount(); ++r) {
            records->setCurrent(r);
            ProgressBar1->step(r + 1);
            // Each record is tested with the listing taken above. A failing record adds the
            // configured missing line and turns the protocol's ending into the recommendations.
            if (!TDataMC::ExistsFileServer(m_edu, records.get(), *names)) {
                append(m_config.missingLine(*records));
                missing = true;
            }
        }
        records->close();
        ProgressBar1->setValue(0);
        ProgressBar1->setStage(QStringLiteral("Проверка завершена"));
        append(QStringLiteral("Процесс завершен"));
        if (missing) {
            append(QStringLiteral("Не все файлы найдены на сервере. Рекомендации:"));
            for (const QString& r : m_config.recommendations)
                append(r);
        } else {
            append(QStringLiteral("Все файлы в наличии."));
        }
        ProgressBar1->clearStage();
        ProgressBar1->label()->hide();
        QApplication::restoreOverrideCursor();
    } catch (const std::exception&) {
        QApplication::restoreOverrideCursor();
        ProgressBar1->setValue(0);
        ProgressBar1->label()->show();
        ProgressBar1->setStage(QStringLiteral("Ошибка связи с сервером"));
        append(QStringLiteral("Ошибка связи с сервером."));
        Dialogs::error(QStringLiteral("Ошибка связи с сервером"), this);
    }
}

void WorkControlWindow::BitBtn3Click()
{
    QString path = Dialogs::saveFile(QStringLiteral("Сохранение протокола проверки наличия файлов"), QString(),
        QStringLiteral("Текстовые файлы (*.txt)"), this);
    if (path.isEmpty())
        return;
    // A name without a suffix gets ".txt": "protocol" becomes "protocol.txt", while "protocol.log"
    // is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    TextFiles::writeCp1251Lines(path, protocol());
}
