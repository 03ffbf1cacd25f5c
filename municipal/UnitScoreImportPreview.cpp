#include "municipal/UnitScoreImportPreview.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

#include "ui/Controls.h"
#include "ui/Dialogs.h"

namespace {

const QColor kChangeFill(255, 243, 205);
const QColor kBadScore(192, 0, 0);
const QColor kNotFound(128, 128, 128);

QString scoreText(double v)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(v, 'g', 15);
}

QString choiceText(const ScoreImportEntry& e)
{
    return QStringLiteral("%1 (%2)").arg(e.fullName, e.detail);
}

}   // namespace

TFormScoreImportPreview::TFormScoreImportPreview(const ScoreImportPlan& plan, QWidget* parent)
    : QDialog(parent), m_plan(plan)
{
    setObjectName(QStringLiteral("FormScoreImportPreview"));
    setWindowTitle(QStringLiteral("Предварительный просмотр импорта результатов"));
    setModal(true);

    LabelHint = Controls::makeLabel(this, QStringLiteral("LabelHint"),
        QStringLiteral("Проверьте, кому будут записаны баллы. Строки, которые изменят балл, выделены. "
                       "Для не найденного участника можно принять один из похожих."));
    LabelHint->setWordWrap(true);

    GridPreview = new QTableWidget(int(m_plan.rows.size()), ColumnCount, this);
    GridPreview->setObjectName(QStringLiteral("GridPreview"));
    GridPreview->setAccessibleName(QStringLiteral("Строки файла"));
    GridPreview->setHorizontalHeaderLabels({QStringLiteral("Строка"), QStringLiteral("ФИО в файле"),
        QStringLiteral("Участник"), QStringLiteral("Балл в файле"), QStringLiteral("Балл сейчас"),
        QStringLiteral("Изменится"), QStringLiteral("Принять")});
    GridPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPreview->setWordWrap(false);
    GridPreview->verticalHeader()->hide();
    for (int line = 0; line < m_plan.rows.size(); ++line)
        fillLine(line);
    const int widths[ColumnCount] = {55, 210, 180, 95, 95, 80, 420};
    for (int col = 0; col < ColumnCount; ++col)
        GridPreview->setColumnWidth(col, widths[col]);
    GridPreview->horizontalHeader()->setStretchLastSection(true);

    LabelSummary = Controls::makeLabel(this, QStringLiteral("LabelSummary"), QString());
    showSummary();

    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtnImport,
        {QStringLiteral("BitBtnImport"), QStringLiteral("Импортировать"),
            QStringLiteral("Записать баллы принятых строк в БД")},
        BitBtnCancel,
        {QStringLiteral("BitBtnCancel"), QStringLiteral("Отмена"), QStringLiteral("Ничего не записывать")});
    Controls::column(this, {LabelHint, GridPreview, LabelSummary, buttons});
    resize(1180, 480);
}

QComboBox* TFormScoreImportPreview::acceptCombo(int line) const
{
    return qobject_cast<QComboBox*>(GridPreview->cellWidget(line, ColAccept));
}

void TFormScoreImportPreview::fillLine(int line)
{
    const ScoreImportRow& row = m_plan.rows[line];
    auto put = [&](int col, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        if (col == ColRow || col == ColScore || col == ColStored)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridPreview->setItem(line, col, item);
    };
    put(ColRow, QString::number(row.sheetRow));
    put(ColName, row.name);
    put(ColPupil,
        row.matches.size() > 1        ? QStringLiteral("несколько участников")
            : row.matches.size() == 1 ? m_plan.entries[row.matches.first()].fullName
                                      : QStringLiteral("не найден"));
    put(ColAccept, QString());
    put(ColScore, row.scoreText);
    put(ColStored, QString());
    put(ColChange, QString());
    if (!row.scoreIsNumber) {
        QTableWidgetItem* score = GridPreview->item(line, ColScore);
        score->setForeground(kBadScore);
        score->setToolTip(QStringLiteral("Не число: импорт остановится на этой строке"));
    }

    // Namesakes: the first in the list's order takes the score unless another
    // is chosen.  A name not found: nobody unless a near miss is accepted.
    const QList<int>& choices = row.matches.size() > 1 ? row.matches : row.suggestions;
    if (!choices.isEmpty()) {
        auto* combo = new QComboBox;
        combo->setObjectName(QStringLiteral("ComboAccept%1").arg(row.sheetRow));
        combo->setAccessibleName(QStringLiteral("Принять для строки %1").arg(row.sheetRow));
        if (row.matches.isEmpty())
            combo->addItem(QStringLiteral("не принимать"), -1);
        for (int entry : choices)
            combo->addItem(choiceText(m_plan.entries[entry]), entry);
        combo->setCurrentIndex(combo->findData(row.target));
        GridPreview->setCellWidget(line, ColAccept, combo);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, line, combo] {
            m_plan.rows[line].target = combo->currentData().toInt();
            showLine(line);
            showSummary();
        });
    }
    showLine(line);
}

void TFormScoreImportPreview::showLine(int line)
{
    const ScoreImportRow& row = m_plan.rows[line];
    const bool change = row.wouldChange(m_plan.entries);
    GridPreview->item(line, ColStored)
        ->setText(row.target < 0 ? QString() : scoreText(m_plan.entries[row.target].result));
    GridPreview->item(line, ColChange)->setText(change ? QStringLiteral("да") : QString());
    for (int col = 0; col < ColumnCount; ++col) {
        QTableWidgetItem* item = GridPreview->item(line, col);
        QFont font = item->font();
        font.setBold(change);
        item->setFont(font);
        item->setBackground(change ? QBrush(kChangeFill) : QBrush());
        if (col == ColPupil)
            item->setForeground(row.matches.isEmpty() ? QBrush(kNotFound) : QBrush());
    }
}

void TFormScoreImportPreview::showSummary()
{
    int found = 0, changes = 0;
    for (const ScoreImportRow& row : m_plan.rows) {
        found += row.target >= 0;
        changes += row.wouldChange(m_plan.entries);
    }
    LabelSummary->setText(
        QStringLiteral("Строк в файле: %1; с участником: %2, из них изменят балл: %3; без участника: %4")
            .arg(m_plan.rows.size())
            .arg(found)
            .arg(changes)
            .arg(m_plan.rows.size() - found));
}

void reportScoreImport(const ScoreImportResult& r, QWidget* parent)
{
    using Outcome = ScoreImportResult::Outcome;
    if (r.outcome != Outcome::Completed)
        Dialogs::error(QStringLiteral("Ошибка импорта"), parent);
    if (r.outcome == Outcome::Failed)
        return;
    const QString nl = QStringLiteral("\n\r");
    const QString notFound = r.notFound.isEmpty() ? QString() : r.notFound.join(nl) + nl;
    if (!notFound.trimmed().isEmpty())
        Dialogs::information(QStringLiteral("Не найдены участник(и):") + nl + notFound, parent);
    else if (r.outcome == Outcome::Completed)
        Dialogs::information(QStringLiteral("Импорт завершен"), parent);
}
