/*
 * Exports the area's application for the chosen olympiad, in the short or full form, as an HTML
 * page or a workbook. The constructor builds the choices, wires the export button through the
 * footer and fills the olympiad combo with an "all" entry of id 0 followed by one entry per
 * catalog row. BitBtn2Click checks the output folder and the stage, and then exportForm counts
 * rows, warns where needed and either renders the whole page in memory or streams the rows into
 * the workbook through ExportFlow. m_lastFile is cleared at each start and set only when a file is
 * written; restoreAfterError abandons the flow and re-enables the button.
 */
#include "regional/UnitAppExport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/StreamedRead.h"
#include "forms/ExportFlow.h"
#include "forms/Footer.h"
#include "regional/AppExportHtml.h"
#include "ui/Controls.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"
#include "ui/RadioGroup.h"

using AppExport::Form;

TFormAppExport::TFormAppExport(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormAppExport"));
    setWindowTitle(QStringLiteral("Экспорт заявок"));

    ComboBoxEdu = new QComboBox(this);
    ComboBoxEdu->setObjectName(QStringLiteral("ComboBoxEdu"));
    ComboBoxEdu->setToolTip(QStringLiteral("Выбор общеобразовательного мероприятия"));
    ComboBoxEdu->setMinimumWidth(450);
    QLabel* eduLabel = Controls::makeLabel(
        this, QStringLiteral("Label1"), QStringLiteral("Общеобразовательное мероприятие"), ComboBoxEdu);

    RadioGroupLevel = new RadioGroup(
        QStringLiteral("Этапы:"), {QStringLiteral("Региональный этап"), QStringLiteral("Федеральный этап")}, this);
    RadioGroupLevel->setObjectName(QStringLiteral("RadioGroupLevel"));
    RadioGroupLevel->setItemIndex(0);
    RadioGroupForm = new RadioGroup(
        QStringLiteral("Форма заявки (отчета):"), {QStringLiteral("Краткая"), QStringLiteral("Полная")}, this);
    RadioGroupForm->setObjectName(QStringLiteral("RadioGroupForm"));
    RadioGroupForm->setItemIndex(0);
    RadioGroupFormat = new RadioGroup(
        QStringLiteral("Формат файла  отчета:"), {QStringLiteral("MS Excel"), QStringLiteral("HTML")}, this);
    RadioGroupFormat->setObjectName(QStringLiteral("RadioGroupFormat"));
    // Index 1 is HTML, so the form opens with HTML preselected.
    RadioGroupFormat->setItemIndex(1);

    Footer footer(this, Footer::closeText(QStringLiteral("Закрыть окно экспорта")));
    BitBtn2 = footer.addExport({QStringLiteral("BitBtn2"), QStringLiteral("Экспорт"),
                                   QStringLiteral("Начать экспорт в соответствии с выбранными параметрами выше")},
        [this] { BitBtn2Click(); });
    BitBtn1 = footer.closeButton();
    ProgressBar1 = footer.progress();
    m_flow = std::make_unique<ExportFlow>(ProgressBar1, this);
    Controls::column(this, {eduLabel, ComboBoxEdu, RadioGroupLevel, RadioGroupForm, RadioGroupFormat, footer.row()});
    resize(560, 330);

    Guard::run(this, [this] { fillMemEdu(); });
}

TFormAppExport::~TFormAppExport() = default;

void TFormAppExport::fillMemEdu()
{
    ComboBoxEdu->clear();
    // This first entry carries id 0, which exportForm passes on as olympiadID when all olympiads
    // are wanted.
    ComboBoxEdu->addItem(QStringLiteral("В отчете отобразить ВСЕ общеобразовательные мероприятия"), 0);
    std::unique_ptr<Dataset> edu(Dataset::fromCatalog(QStringLiteral("EDUappCopy1")));
    edu->open();
    for (int r = 0; r < edu->recordCount(); ++r)
        // MemEdu keeps names of up to 100 characters.
        ComboBoxEdu->addItem(
            edu->value(r, QStringLiteral("nameEdu")).toString().left(100), edu->value(r, QStringLiteral("id")).toInt());
    ComboBoxEdu->setCurrentIndex(0);
}

void TFormAppExport::restoreAfterError()
{
    m_flow->abandon();
    BitBtn2->setEnabled(true);
}

int TFormAppExport::count(const QString& sql) const
{
    Dataset q;
    q.setSqlText(sql);
    q.open();
    // An empty result gives 0 instead of reading a row that is not there; otherwise the total is
    // read from the RecordCount column of the first row.
    const int n = q.recordCount() > 0 ? q.value(0, QStringLiteral("RecordCount")).toInt() : 0;
    q.close();
    return n;
}

void TFormAppExport::BitBtn2Click()
{
    m_lastFile.clear();
    if (!m_flow->checkFolder(QStringLiteral("Заявки")))
        return;
    // Only index 0, the regional stage, is exported. The federal choice stops here with a notice
    // and writes nothing.
    if (RadioGroupLevel->itemIndex() == 1) {
        Dialogs::information(QStringLiteral("Вам не доступен федеральный этап"), this);
        return;
    }
    exportForm(RadioGroupForm->itemIndex() == 1 ? Form::Full : Form::Short, RadioGroupFormat->itemIndex() != 0,
        AppExport::kRegionalStage);
}

void TFormAppExport::exportForm(Form form, bool html, int stage)
{
    const int area = DataMC->areaID;
    const int olympiadID = ComboBoxEdu->currentData().toInt();
    const QString olympiad = ComboBoxEdu->currentText();
    // Busy is scoped to this routine, so whatever it does to the export button ends on every
    // return below.
    Guard::Busy busy(BitBtn2);

    const int shortCount = count(AppExport::shortCountSql(area, olympiadID, stage));
    // For the short form the row total and the entry count are one number. The full form takes
    // both from a single query; for example, shortCount 10 with EntryCount 8 shows the notice
    // below.
    int total = shortCount, entries = shortCount;
    if (form == Form::Full) {
        Dataset q;
        q.setSqlText(AppExport::fullCountsSql(area, olympiadID, stage));
        q.open();
        total = q.recordCount() > 0 ? q.value(0, QStringLiteral("RecordCount")).toInt() : 0;
        entries = q.recordCount() > 0 ? q.value(0, QStringLiteral("EntryCount")).toInt() : 0;
    }
    ProgressBar1->setRange(0, total);
    ProgressBar1->setValue(0);
    // Compared entry by entry: a pupil listed with two teachers lacks nothing.
    if (form == Form::Full && shortCount != entries)
        Dialogs::information(QStringLiteral("Не у всех участников заполнены дополнительные данные. "
                                            "Такие участники не будут отражены в отчете"),
            this);
    // Only a workbook asks before a large report. Answering Yes stops the export, and m_lastFile
    // stays empty.
    if (!html && total > AppExport::kQuietRowLimit) {
        const auto answer = Dialogs::show(Dialogs::Kind::Warning, QStringLiteral("Warning"),
            QStringLiteral("Отчет будет состоять из %1 записей. Его формирование может занять некоторое время.\n\r"
                           "ПРЕРВАТЬ создание отчета?")
                .arg(total),
            QMessageBox::Yes | QMessageBox::No, this);
        if (answer == QMessageBox::Yes)
            return;
    }

    const QString sql = form == Form::Full ? AppExport::fullSql(area, olympiadID, stage)
                                           : AppExport::shortSql(area, olympiadID, stage);
    const QString prefix = AppExport::filePrefix(form, olympiad);

    // The HTML branch reads every row and renders the page before any path is chosen;
    // progress.step is handed to the renderer so the label moves while the page is built.
    if (html) {
        Dataset rows;   // the run-time query of this export
        rows.setSqlText(sql);
        rows.open();
        SheetProgress progress = m_flow->progress();
        progress.stage(QStringLiteral("Импорт данных..."));
        const QByteArray page = AppExport::htmlPage(form, olympiad, rows, progress.step);
        rows.close();
        const QString path = AppExport::freeHtmlPath(DataMC->outputFolder(QStringLiteral("Заявки")), prefix);
        try {
            AppExport::writeHtml(path, page);
        } catch (const AppError& e) {
            // The page's own box, naming the file and the cause: the
            // workbook's advice about the spreadsheet program would mislead.
            // The page is written whole or not at all, and a link refused at
            // the path is not ours to remove.
            m_flow->abandon();
            Dialogs::errorWithCause(
                QStringLiteral("Не удалось записать файл HTML:\n\r") + QDir::toNativeSeparators(path), e, this);
            return;
        }
        // After a successful write the flow is also abandoned, because the HTML branch uses the
        // flow only for its label and progress.
        m_flow->abandon();   // clears the label and the progress
        m_lastFile = path;
        Desktop::open(path);
        return;
    }

    // The rows go into the workbook as the server sends them: libxlsxwriter
    // writes one batch on its own thread while the next is read.  A failure
    // on the way reaches the guard, which drops the half-written workbook.
    const SheetDescription d = AppExport::sheet(form, olympiad);
    // If createXLS returns false the export ends without a file and m_lastFile stays empty.
    if (!m_flow->createXLS(AppExport::layout(form).caption))
        return;
    {
        // The inner block ends the StreamedSheet, after finish has run, before saveXLS is called
        // on the workbook.
        StreamedSheet out(*m_flow->book(), d, m_flow->progress());
        DataMC->runStatement(
            [&](const QSqlDatabase& db) {
                // Rows arrive in batches of 256. The first callback receives the field names, and
                // the second receives each batch, which is moved into the sheet.
                return StreamedRead::runInBatches(
                    db, sql, 256, [&](const QStringList& fields) { out.start(fields); },
                    [&](QVector<QVector<QVariant>>&& rows) { out.add(std::move(rows)); });
            },
            false);
        out.finish();
    }
    // m_lastFile takes whatever saveXLS returns for this prefix and the sheet's folder.
    m_lastFile = m_flow->saveXLS(prefix, d.folder);
}
