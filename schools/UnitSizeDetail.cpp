/*
 * Shows one grid row per record of the catalog query sizeDetail for the current area: the school
 * name, then 22 counts. A two-row header above them groups the counts into two blocks of eleven
 * classes. readData fills the grid from the query and paints zero counts in zeroColor(). The
 * export copies the grid itself, header and cells, into a sheet, so the sheet matches what is on
 * screen. restoreAfterError re-enables the grid and drops an export left half done.
 */
#include "schools/UnitSizeDetail.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ExportFlow.h"
#include "schools/CountCharts.h"
#include "ui/ProgressLabel.h"

namespace {

constexpr int kColumns = 23;   // the school, 11 classes, 11 classes with limited health
const QString kAll = QStringLiteral("Общая численность обучающихся по классам обучения");
const QString kOvz = QStringLiteral("В том числе с ОВЗ по классам обучения");

// Makes a bold Tahoma item of the given size. Header and count cells are centred; school names are
// left-aligned and vertically centred.
QTableWidgetItem* cell(const QString& text, int points, bool centred)
{
    auto* item = new QTableWidgetItem(text);
    QFont f(QStringLiteral("Tahoma"), points);
    f.setBold(true);
    item->setFont(f);
    item->setTextAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

}   // namespace

// m_rows is parented to the form, so it lives as long as the window and is reused by every
// readData call.
TFormSizeDetail::TFormSizeDetail(QWidget* parent)
    : QWidget(parent), m_rows(Dataset::fromCatalog(QStringLiteral("sizeDetail"), this))
{
    setObjectName(QStringLiteral("FormSizeDetail"));
    setWindowTitle(QStringLiteral("Детальная численность обучающихся муниципального образования"));

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(windowTitle());
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setWordWrap(true);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();

    const Footer footer = CountCharts::makeFooter(this, [this] { BitBtn4Click(); });
    ProgressBar1 = footer.progress();
    BitBtn4 = footer.exportButton();
    BitBtn1 = footer.closeButton();
    m_export = std::make_unique<ExportFlow>(ProgressBar1, this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(StringGrid1, 1);
    v->addLayout(footer.row());
    resize(1200, 600);

    // The first read happens at construction, through Guard::run.
    Guard::run(this, [this] { readData(); });
}

TFormSizeDetail::~TFormSizeDetail() = default;

void TFormSizeDetail::readData()
{
    // Items and spans are cleared first so a re-read does not keep the previous layout. The
    // dataset is closed before its areaID parameter changes, then reopened.
    StringGrid1->clear();
    StringGrid1->clearSpans();
    m_rows->close();
    m_rows->setParam(QStringLiteral("areaID"), DataMC->areaID);
    m_rows->open();

    StringGrid1->setColumnCount(kColumns);
    // The grid has two rows more than there are records: rows 0 and 1 hold the header and record r
    // sits at row r + 2, so five schools give seven rows.
    StringGrid1->setRowCount(m_rows->recordCount() + 2);
    // Two header rows: the school over both, the two groups of eleven classes.
    StringGrid1->setItem(0, 0, cell(QStringLiteral("ОО:"), 12, true));
    // Column 0 spans both header rows. Columns 1–11 and 12–22 each get a one-row heading eleven
    // columns wide above their class numbers.
    StringGrid1->setSpan(0, 0, 2, 1);
    StringGrid1->setItem(0, 1, cell(kAll, 12, true));
    StringGrid1->setSpan(0, 1, 1, 11);
    StringGrid1->setItem(0, 12, cell(kOvz, 12, true));
    StringGrid1->setSpan(0, 12, 1, 11);
    // Row 1 repeats the class numbers 1..11 under both groups, at columns k and k + 11.
    for (int k = 1; k <= 11; ++k) {
        StringGrid1->setItem(1, k, cell(QString::number(k), 12, true));
        StringGrid1->setItem(1, k + 11, cell(QString::number(k), 12, true));
    }
    for (int r = 0; r < m_rows->recordCount(); ++r) {
        StringGrid1->setItem(r + 2, 0, cell(m_rows->value(r, 0).toString(), 8, false));
        for (int c = 1; c < kColumns; ++c) {
            // Dataset column c matches grid column c. A null or non-numeric value reads as 0 and
            // is painted like an empty class.
            const int count = m_rows->value(r, c).toInt();
            QTableWidgetItem* item = cell(QString::number(count), 12, true);
            // A class without pupils stands out.
            item->setBackground(count == 0 ? zeroColor() : QColor(Qt::white));
            StringGrid1->setItem(r + 2, c, item);
        }
    }
    // 450 pixels for names plus 22 × 40 for counts make 1330 pixels, more than the window's
    // initial width of 1200.
    StringGrid1->setColumnWidth(0, 450);
    for (int c = 1; c < kColumns; ++c)
        StringGrid1->setColumnWidth(c, 40);
    // Rows are sized only after the widths are set, so wrapped school names get the height their
    // final width needs.
    StringGrid1->resizeRowsToContents();
}

void TFormSizeDetail::BitBtn4Click()
{
    SheetDescription d;
    d.folder = QStringLiteral("Статистика");
    d.prefix = QStringLiteral(" Детальная численность обучающихся ");
    d.titles = {SheetTitles::ministry(), SheetTitles::centre(),
        QStringLiteral("Детальная численность обучающихся. Муниципальное образование: ") + ExportFlow::areaName()};
    // Each grid cell at (column c, row r) goes to sheet row r + 4, column c + 1:
    // the two header rows to rows 4 and 5, the schools from row 6.
    d.headerRows = 2;
    // Copies the grid's two header rows as text. It then merges sheet cells to repeat the grid's
    // spans, shifted one column right: column 1 over both rows, and columns 2–12 and 13–23 in the
    // first row.
    d.writeHeader = [this](Workbook& wb, int first) {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (QTableWidgetItem* item = StringGrid1->item(r, c))
                    wb.setText(first + r, c + 1, item->text());
        wb.range(first, 1, first + 1, 1).merge();
        wb.range(first, 2, first, 12).merge();
        wb.range(first, 13, first, 23).merge();
    };
    for (int c = 0; c < kColumns; ++c) {
        SheetColumn col;
        // The school column is 50 wide and each count 5; only the counts are centred.
        col.width = c == 0 ? 50 : 5;
        col.centred = c > 0;
        // Each cell is read back from grid row record + 2 rather than from the dataset, so the
        // sheet carries the same zeroes as the screen. A missing item becomes an empty string.
        col.text = [this, c](const Dataset&, int record) {
            QTableWidgetItem* item = StringGrid1->item(record + 2, c);
            return item ? item->text() : QString();
        };
        d.columns << col;
    }
    m_export->exportList(d, m_rows, StringGrid1);
}

void TFormSizeDetail::restoreAfterError()
{
    // Undoes what a failed export leaves: the grid is enabled again and the export flow abandoned.
    StringGrid1->setEnabled(true);
    m_export->abandon();
}
