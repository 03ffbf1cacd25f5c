/*
 * Lists the participants' ungraded work files for an olympiad and downloads the selected ones, or
 * all of them, into a local folder named after the olympiad. localNames gives each server file a
 * local name built from the pupil's full name, unique over the whole list. download fetches each
 * distinct server file once in parallel jobs, then reports saved, failed or cancelled files and
 * opens the folder.
 */
#include "works/UnitWorkLoadOriginal.h"

#include <algorithm>

#include <QDir>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/FileServerPaths.h"
#include "data/SafeFile.h"
#include "data/TextFiles.h"
#include "forms/ListBuilders.h"
#include "ui/DbLookupCombo.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"

static ListSpec loadOriginalSpec()
{
    ListSpec s = listSpec(QStringLiteral("FormWorkLoadOriginal"),
        QStringLiteral("Сохранение на локальном компьютере работ участников"), QStringLiteral("GETloadWork"));
    s.calcFields = [](Dataset& ds) { TDataMC::addFioCalc(&ds); };
    s.columns = {
        {QStringLiteral("name"), QStringLiteral("МО"), 160},
        {QStringLiteral("fioCalc"), QStringLiteral("ФИО участника"), 300},
        {QStringLiteral("bodyFile"), QStringLiteral("Файл"), 220},
    };
    s.multiSelect = true;
    s.close.hint = QStringLiteral("Закрыть окно загрузки непроверенных оригинальных работ");
    s.size = QSize(800, 520);
    return s;
}

TFormWorkLoadOriginal::TFormWorkLoadOriginal(QWidget* parent) : WorkListWindow(loadOriginalSpec(), parent)
{
    // The summary label is not used by this window.
    Label3->hide();
    ListFilter olympiad = lookupFilter(QStringLiteral("DBLookupComboBox1"),
        QStringLiteral("Общеобразовательное мероприятие (олимпиада):"), QStringLiteral("EDUworkLoadOriginal"),
        QStringLiteral("eduID"));
    olympiad.listField = QStringLiteral("nameEdu");
    olympiad.hint = QStringLiteral("Выбор общеобразовательного мероприятия");
    DBLookupComboBox1 = addLookupFilter(olympiad);
    BitBtn2 = addButton({QStringLiteral("BitBtn2"), QStringLiteral("Сохранить выбранные"),
                            QStringLiteral("Скачать и сохранить на локальном компьютере выбранные файлы")},
        [this] { BitBtn2Click(); });
    BitBtn3 = addButton(
        {QStringLiteral("BitBtn3"), QStringLiteral("Сохранить ВСЕ"),
            QStringLiteral("Скачать и сохранить на локальном компьютере ВСЕ файлы общеобразовательного мероприятия")},
        [this] { BitBtn3Click(); }, false);
    start();
}

QString TFormWorkLoadOriginal::targetFolder() const
{
    // The folder is named after the olympiad shown in the filter, made safe as a file name.
    return DataMC->outputFolder(TextFiles::safeFileName(DBLookupComboBox1->currentText()));
}

bool TFormWorkLoadOriginal::canDownload()
{
    // A running transfer refuses silently; an empty list is reported to the user.
    if (transfers().running())
        return false;
    if (list()->recordCount() == 0) {
        Dialogs::information(QStringLiteral("Нет файлов для скачивания"), this);
        return false;
    }
    return true;
}

void TFormWorkLoadOriginal::BitBtn2Click()
{
    if (!canDownload())
        return;
    const QList<int> rows = DBGrid1->selectedRows();
    if (rows.isEmpty()) {
        Dialogs::information(QStringLiteral("Нет выбранных файлов для скачивания"), this);
        return;
    }
    download(rows);
}

void TFormWorkLoadOriginal::BitBtn3Click()
{
    if (!canDownload())
        return;
    QList<int> rows;
    // Every row index is passed, so the same naming and deduplication apply as for a selected
    // download.
    for (int r = 0; r < list()->recordCount(); ++r)
        rows << r;
    download(rows);
}

QHash<QString, QString> TFormWorkLoadOriginal::localNames() const
{
    // Named over the whole list, never over the chosen rows only: otherwise
    // "save all" and then "save selected" could give one pupil's work the
    // name another's file already has, and overwrite it.  Namesakes are told
    // apart by their number, whatever order the list shows them in: the
    // lowest number keeps the plain name.
    const Dataset* ds = list();
    QList<int> byId;
    for (int r = 0; r < ds->recordCount(); ++r)
        byId << r;
    const auto key = [ds](int r) {
        return std::make_pair(
            ds->value(r, QStringLiteral("id")).toLongLong(), ds->value(r, QStringLiteral("bodyFile")).toString());
    };
    // Rows are ordered by id, then by file name, so the naming loop below sees them in the same
    // order on every call.
    std::sort(byId.begin(), byId.end(), [&key](int a, int b) { return key(a) < key(b); });
    QHash<QString, QString> names;   // server file -> local name without extension
    QSet<QString> taken;   // local names given, case-folded
    for (int r : byId) {
        const QString body = ds->value(r, QStringLiteral("bodyFile")).toString();
        // Rows without a file are skipped, and a file recorded on several rows keeps the name
        // given at its lowest-id row.
        if (body.isEmpty() || names.contains(body))
            continue;
        const QString base = TextFiles::safeFileName(ds->value(r, QStringLiteral("fioCalc")).toString().trimmed());
        const QString id = ds->value(r, QStringLiteral("id")).toString();
        QString name = base;
        // For a base X already taken and id 7, the loop tries "X (7)", then "X (7-2)", "X (7-3)"
        // and so on until the case-folded name is free.
        for (int n = 1; taken.contains(name.toCaseFolded()); ++n)
            name = base + QStringLiteral(" (") + id + (n > 1 ? QLatin1Char('-') + QString::number(n) : QString())
                + QLatin1Char(')');
        taken.insert(name.toCaseFolded());
        names.insert(body, name);
    }
    return names;
}

void TFormWorkLoadOriginal::download(const QList<int>& rows)
{
    const QString folderName = TextFiles::safeFileName(DBLookupComboBox1->currentText());
    // The folder is created first; if that fails, nothing is downloaded.
    if (!DataMC->DirectoryCreate(folderName)) {
        Dialogs::error(QStringLiteral("Не удалось создать папку \"") + folderName + QStringLiteral("\""), this);
        return;
    }
    const QString folder = targetFolder();

    // One download per server file: a work recorded twice is fetched once.
    struct Item {
        QString fio, bodyFile, target;
    };
    const QHash<QString, QString> names = localNames();
    QList<Item> items;
    QSet<QString> bodies;
    const Dataset* ds = list();
    for (int r : rows) {
        const QString body = ds->value(r, QStringLiteral("bodyFile")).toString();
        if (body.isEmpty() || bodies.contains(body))
            continue;
        bodies.insert(body);
        // localNames is computed over the whole list, so every file picked here has a name.
        items.append({ds->value(r, QStringLiteral("fioCalc")).toString(), body,
            QDir(folder).filePath(names.value(body) + QStringLiteral(".pdf"))});
    }

    const QString host = DataMC->hostGlobal;
    const TransferSettings settings = Works::transferSettings();
    QVector<TransferRunner::Job> jobs;
    for (const Item& it : items) {
        const QString url = HttpClient::fileUrl(host, FileServerPaths::kUntestedWorks, it.bodyFile);
        const QString target = it.target;
        // Each job captures copies of the URL, target and settings and builds its own HttpClient,
        // so parallel jobs share only the cancel flag and the progress callback handed to them.
        jobs << [url, target, settings](const std::atomic_bool& cancel, const TransferRunner::Progress& progress) {
            HttpClient http(settings);
            http.setCancelFlag(&cancel);
            http.progress = progress;
            SafeFile::checkTarget(target);
            http.download(url, target, Works::workCheck());
        };
    }
    const QVector<TransferRunner::Outcome> outcomes = transfers().run(jobs, kParallel);

    int saved = 0;
    QStringList failed;
    // Outcomes are read at the same index as items, since the jobs were built in items order;
    // cancelled jobs count neither as saved nor as failed.
    for (int i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].ok)
            ++saved;
        else if (!outcomes[i].cancelled)
            failed << items[i].fio + QStringLiteral(" (") + items[i].bodyFile + QStringLiteral("): ")
                    + outcomes[i].error;
    }
    // After a cancel only the number of saved files is shown, and the folder is not opened.
    if (transfers().cancelled()) {
        Dialogs::information(
            QStringLiteral("Скачивание файлов прервано.\n\rСохранено файлов: ") + QString::number(saved), this);
        return;
    }
    if (!failed.isEmpty())
        Dialogs::error(QStringLiteral("Не удалось скачать файлы:\n\r") + failed.join(QStringLiteral("\n\r")), this);
    // Failures are reported first; the folder opens only when at least one file was saved.
    if (saved > 0) {
        Dialogs::information(
            QStringLiteral("Скачивание файлов завершено.\n\rФайлы сохранены в папке:\n\r") + folder, this);
        Desktop::open(folder);
    }
}
