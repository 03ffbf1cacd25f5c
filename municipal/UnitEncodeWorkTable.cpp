/*
 * Shows the coded works of the participants of one olympiad, chosen in a lookup filter whose key
 * is bound as the list's eduID2 parameter. The list reads GETcodeTable, adds a calculated full
 * name and is keyed on CODEuser. The Export button builds a workbook from the listed rows with the
 * columns and titles described by codeSheet. It saves the workbook under the olympiad's name in
 * the code-table folder.
 */
#include "municipal/UnitEncodeWorkTable.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/TextFiles.h"
#include "forms/ExportFlow.h"
#include "forms/ListBuilders.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"

namespace {

ListSpec codeTableSpec()
{
    ListSpec s = listSpec(QStringLiteral("FormEncodeWorkTable"),
        QStringLiteral("Формирование таблицы кодирования работ участников"), QStringLiteral("GETcodeTable"));
    // fioCalc is not a stored column; this hook adds it to the dataset so both the grid's first
    // column and the sheet's name column can read it.
    s.calcFields = [](Dataset& ds) { TDataMC::addFioCalc(&ds); };
    s.columns = {
        {QStringLiteral("fioCalc"), QStringLiteral("ФИО участника"), 300, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("classStudy"), QStringLiteral("Класс"), 60, Qt::AlignCenter},
        {QStringLiteral("CODEuser"), QStringLiteral("Код работы"), 200, Qt::AlignLeft | Qt::AlignVCenter},
    };
    s.keyField = QStringLiteral("CODEuser");
    s.close.hint = QStringLiteral("Закрыть окно формирования таблицы кодов");
    s.size = QSize(700, 500);
    return s;
}

}   // namespace

TFormEncodeWorkTable::TFormEncodeWorkTable(QWidget* parent) : ListWindow(codeTableSpec(), parent)
{
    ListFilter olympiad = lookupFilter(QStringLiteral("DBLookupComboBox1"),
        QStringLiteral("Общеобразовательное мероприятие (олимпиада):"), QStringLiteral("EDUwoc"),
        QStringLiteral("eduID1"));
    olympiad.listField = QStringLiteral("nameEdu");
    olympiad.width = 400;
    DBLookupComboBox1 = addLookupFilter(olympiad);
    DBLookupComboBox1->setToolTip(QStringLiteral("Выбор общеобразовательного мероприятия (олимпиады)"));
    filterRow()->addStretch(1);
    // The export writes its own file name, so it is a button of this window.
    QPushButton* exportBtn =
        addButton({QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"), QStringLiteral("Экспорт таблицы в MS Excel")},
            [this] { BitBtn4Click(); });
    Q_UNUSED(exportBtn);
    start();
}

void TFormEncodeWorkTable::bindParams(Dataset& ds)
{
    // The chosen olympiad's key is what each read of the list is filtered by.
    ds.setParam(QStringLiteral("eduID2"), DBLookupComboBox1->keyValue());
}

SheetDescription TFormEncodeWorkTable::codeSheet(const QString& olympiad, const QString& areaName)
{
    SheetDescription d;
    d.folder = QStringLiteral("Таблицы кодов");
    // The olympiad's name as stored may hold what a file name cannot.
    d.prefix = TextFiles::safeFileName(olympiad) + QLatin1Char('_');
    d.titles = {SheetTitles::ministry(), SheetTitles::centre(SheetTitles::Centre::AreaSentence, areaName),
        olympiad + QStringLiteral(". Таблица кодирования работ")};
    d.columns = {
        {QStringLiteral("№ п/п"), 6, QString(), false,
            [](const Dataset&, int rec) { return QString::number(rec + 1) + QLatin1Char('.'); }},
        {QStringLiteral("Фамилия, Имя, Отчество участника"), 50, QStringLiteral("fioCalc"), false, {}},
        {QStringLiteral("Класс"), 6, QStringLiteral("classStudy"), false, {}},
        {QStringLiteral("Код работы"), 18, QStringLiteral("CODEuser"), true, {}},
    };
    // With no data rows, lastRow is below firstData and nothing is aligned. With firstData 5 and
    // three records, rows 5 to 7 of columns 1 to 4 are centred vertically.
    d.finish = [](Workbook& wb, int firstData, int lastRow) {
        if (lastRow >= firstData)
            wb.range(firstData, 1, lastRow, 4).vAlign(Workbook::VAlign::Center);
    };
    return d;
}

void TFormEncodeWorkTable::BitBtn4Click()
{
    Dataset* ds = list();
    // An empty list stops here, before any folder or workbook is made.
    if (ds->recordCount() == 0) {
        Dialogs::information(QStringLiteral("Нет данных для импорта"), this);
        return;
    }
    const SheetDescription d = codeSheet(DBLookupComboBox1->currentText(), ExportFlow::areaName());
    ExportFlow& flow = exporter();
    // The code table stops without a word when its folder cannot be made.
    if (!DataMC->DirectoryCreate(d.folder))
        return;
    // The progress runs one step per record written.
    ProgressBar1->setRange(0, ds->recordCount());
    if (!flow.createXLS(QStringLiteral("Таблица кодирования работ")))
        return;
    // writeSheet is handed the dataset itself, so the current record is saved here and set back
    // after writing.
    const int keep = ds->current();
    {
        // The busy guard is scoped so the grid is released before the current record is restored
        // and the file is saved.
        Guard::Busy busy(DBGrid1);
        writeSheet(*flow.book(), d, *ds, flow.progress());
    }
    ds->setCurrent(keep);
    flow.saveXLS(d.prefix, d.folder);
}
