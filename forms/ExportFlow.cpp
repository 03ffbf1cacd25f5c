/*
 * Runs an export from folder to opened file. exportList checks the folder, sizes the progress bar,
 * creates the workbook through createXLS, has writeSheet fill it with the grid disabled, puts the
 * dataset's current record back and hands over to saveXLS; windows that fill the sheet themselves
 * call these steps one by one. m_book is the state they share: createXLS sets it, the writer and
 * saveXLS use it, and both abandon and a successful save reset it.
 */
#include "forms/ExportFlow.h"

#include <QDate>
#include <QDir>
#include <QLabel>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"

ExportFlow::ExportFlow(ProgressLabel* progress, QWidget* owner) : m_progress(progress), m_owner(owner)
{
    QLabel* lb = m_progress->label();
    lb->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    lb->setAlignment(Qt::AlignCenter);
    lb->hide();
}

ExportFlow::~ExportFlow() = default;

QString ExportFlow::areaName()
{
    // With no DataMC the titles get an empty area name.
    return DataMC ? DataMC->areaName() : QString();
}

void ExportFlow::stage(const QString& text)
{
    // The constructor hid the label, so each stage shows it again before setting its text.
    m_progress->label()->show();
    m_progress->setStage(text);
}

void ExportFlow::cleanup()
{
    m_progress->clearStage();
    m_progress->label()->hide();
}

void ExportFlow::abandon()
{
    // The workbook is dropped first, so nothing half written can be saved later.
    m_book.reset();
    cleanup();
}

SheetProgress ExportFlow::progress()
{
    // Both callbacks capture this, so they may only be called while this flow exists.
    return SheetProgress {[this](const QString& text) { stage(text); }, [this](int n) { m_progress->step(n); }};
}

bool ExportFlow::checkFolder(const QString& folder) const
{
    if (DataMC->DirectoryCreate(folder))
        return true;
    Dialogs::error(QStringLiteral("Не удалось создать папку \"%1\"").arg(folder), m_owner);
    return false;
}

bool ExportFlow::createXLS(const QString& appCaption)
{
    stage(QStringLiteral("Создание экземпляра MS Excel"));
    try {
        m_book = std::make_unique<Workbook>();
        m_book->setTitle(appCaption);
    } catch (const std::exception&) {
        // The label stays as it is, saying why nothing happens.
        m_book.reset();
        stage(QStringLiteral("Ошибка создания экземпляра MS Excel"));
        return false;
    }
    // The caller writes its headers under this stage text.
    stage(QStringLiteral("Создание заголовков таблицы"));
    return true;
}

QString ExportFlow::saveXLS(const QString& prefixFileName, const QString& folder)
{
    // Without a workbook (creation failed, or it is already saved) nothing is saved and the user
    // sees nothing here.
    if (!m_book)
        return QString();
    stage(QStringLiteral("Сохранение таблицы MS Excel в файл"));
    QString path;
    try {
        // The path is chosen inside the try, so a failing output folder ends in the same error box
        // as a failing save.
        path = SheetFiles::freePath(DataMC->outputFolder(folder), prefixFileName, QDate::currentDate());
        m_book->save(path);
    } catch (const std::exception& e) {
        abandon();
        Dialogs::errorWithCause(
            QStringLiteral("Ошибка записи в MS Excel.\n\rСкорее всего у Вас не лицензионная версия MS Excel.\n\r"
                           "РЕКОМЕНДАЦИЯ:\n\rПеред экспортом данных откройте MS Excel и создайте пустой лист."),
            e, m_owner);
        return QString();
    }
    // The saved file stands on its own; the workbook in memory is not needed any more.
    m_book.reset();
    Dialogs::information(QStringLiteral("Таблица сохранена в файле:\n\r") + QDir::toNativeSeparators(path), m_owner);
    cleanup();
    Desktop::open(path);
    return path;
}

QString ExportFlow::exportList(const SheetDescription& d, Dataset* ds, QWidget* boundControl)
{
    if (!checkFolder(d.folder))
        return QString();
    // The bar counts what will be written: 250 records picked by d.records give a range of 0 to
    // 250, otherwise every record of ds counts.
    m_progress->setRange(0, d.records ? int(d.records(*ds).size()) : ds->recordCount());
    m_progress->setValue(0);
    if (!createXLS(d.caption.isEmpty() ? d.prefix : d.caption))
        return QString();

    // The current record is kept for after writeSheet, on both the success and the error path.
    const int keep = ds->current();
    try {
        // The grid stays still while its rows are read.
        const bool wasEnabled = boundControl && boundControl->isEnabled();
        if (boundControl)
            boundControl->setEnabled(false);
        // The destructor restores the grid's state as the scope ends, also when writeSheet throws,
        // before the catch runs.
        struct Enable {
            QWidget* w;
            bool on;
            ~Enable()
            {
                if (w)
                    w->setEnabled(on);
            }
        } enable {boundControl, wasEnabled};
        writeSheet(*m_book, d, *ds, progress());
    } catch (const std::exception& e) {
        // Give the window back as it was and drop what was half written.
        ds->setCurrent(keep);
        abandon();
        Dialogs::showException(e, m_owner);
        return QString();
    }
    ds->setCurrent(keep);

    const QString path = saveXLS(d.prefix, d.folder);
    // The label is hidden whatever saveXLS did, including its early return without a workbook.
    m_progress->label()->hide();
    return path;
}
