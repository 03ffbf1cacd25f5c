/*
 * Shows a ScoreImportPlan line by line before anything is stored, and records the coordinator's
 * choice of pupil for ambiguous lines. The dialog keeps its own copy of the plan. choose writes
 * into that copy, and plan() hands it back to the caller. choicesOf decides what a line offers,
 * and AcceptDelegate shows it as a combo box in the "Принять" column. F2 or Space anywhere on a
 * line, or a double click, opens it. Each choice updates the row's target and then refreshes the
 * line's marks and the summary. reportScoreImport tells how a finished import ended.
 */
#include "municipal/UnitScoreImportPreview.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "ui/Controls.h"
#include "ui/Dialogs.h"

namespace {

// Background of lines that would change a score. kBadScore colours a score text that is not a
// number, and kNotFound greys the pupil cell of a line with no match.
const QColor kChangeFill(255, 243, 205);
const QColor kBadScore(192, 0, 0);
const QColor kNotFound(128, 128, 128);

QString scoreText(double v)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(v, 'g', 15);
}

const QString kNoChoice = QStringLiteral("не принимать");

// The editor of a "Принять" cell: a combo box of the line's choices.  Each
// change is taken at once (the line shows what it would store); Enter, Tab
// or leaving the cell closes it, Escape too.
class AcceptDelegate : public QStyledItemDelegate {
public:
    explicit AcceptDelegate(TFormScoreImportPreview* preview)
        : QStyledItemDelegate(preview->GridPreview), m_preview(preview)
    { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const QStringList texts = m_preview->choiceTexts(index.row());
        // A line with no choices gets no editor at all, even if an edit trigger reaches it.
        if (texts.isEmpty())
            return nullptr;
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("ComboAccept"));
        combo->setAccessibleName(QStringLiteral("Принять для строки %1")
                                     .arg(index.siblingAtColumn(TFormScoreImportPreview::ColRow).data().toString()));
        combo->addItems(texts);
        connect(combo, &QComboBox::activated, this, [this, combo] {
            // Called from the combo box's own signal: nothing may escape.
            emit const_cast<AcceptDelegate*>(this)->commitData(combo);
        });
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // UserRole holds the index within choicesOf. A target that is not in the list is stored as
        // -1 and opens on the first item.
        static_cast<QComboBox*>(editor)->setCurrentIndex(qMax(0, index.data(Qt::UserRole).toInt()));
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // choose re-reads choicesOf, so the combo index must follow the same order in which
        // choiceTexts listed the items.
        m_preview->choose(index.row(), static_cast<QComboBox*>(editor)->currentIndex());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Enter takes the choice and ends there: passed on, it would reach
        // the dialog and press "Импортировать".
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* editor = qobject_cast<QComboBox*>(watched);
            if (editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    TFormScoreImportPreview* m_preview;
};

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

    // One table row per plan row, so a table row number is an index into m_plan.rows.
    GridPreview = new QTableWidget(int(m_plan.rows.size()), ColumnCount, this);
    GridPreview->setObjectName(QStringLiteral("GridPreview"));
    GridPreview->setAccessibleName(QStringLiteral("Строки файла"));
    GridPreview->setHorizontalHeaderLabels({QStringLiteral("Строка"), QStringLiteral("ФИО в файле"),
        QStringLiteral("Участник"), QStringLiteral("Балл в файле"), QStringLiteral("Балл сейчас"),
        QStringLiteral("Изменится"), QStringLiteral("Принять")});
    // Only the "Принять" cells of lines that offer a choice can be edited.
    GridPreview->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    GridPreview->setItemDelegateForColumn(ColAccept, new AcceptDelegate(this));
    // Catches F2 and Space before the grid does, so that they open the line's choice whatever cell
    // is current.
    GridPreview->installEventFilter(this);
    GridPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPreview->setWordWrap(false);
    GridPreview->verticalHeader()->hide();
    for (int line = 0; line < m_plan.rows.size(); ++line)
        fillLine(line);
    // One width per Column value, in enum order. The last column also stretches.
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

QList<int> TFormScoreImportPreview::choicesOf(int line) const
{
    // Namesakes: the first in the list's order takes the score unless another
    // is chosen.  A name not found: nobody unless a suggestion is accepted.
    const ScoreImportRow& row = m_plan.rows[line];
    // Namesakes offer only themselves and no "не принимать". The first of them is taken unless
    // another is chosen.
    if (row.matches.size() > 1)
        return row.matches;
    if (row.suggestions.isEmpty())
        return {};
    // For example, suggestions {4, 9} give {-1, 4, 9}: item 0 stores nobody, and items 1 and 2
    // store the entries with those indexes.
    return QList<int> {-1} + row.suggestions;
}

QString TFormScoreImportPreview::choiceTextOf(int entry) const
{
    if (entry < 0)
        return kNoChoice;
    // entry indexes m_plan.entries, as given by the plan's matches and suggestions.
    const ScoreImportEntry& e = m_plan.entries[entry];
    return QStringLiteral("%1 (%2)").arg(e.fullName, e.detail);
}

QStringList TFormScoreImportPreview::choiceTexts(int line) const
{
    QStringList texts;
    for (int entry : choicesOf(line))
        texts << choiceTextOf(entry);
    return texts;
}

bool TFormScoreImportPreview::choose(int line, int k)
{
    const QList<int> choices = choicesOf(line);
    // An index outside the list changes nothing and returns false, as does any index for a line
    // without choices.
    if (k < 0 || k >= choices.size())
        return false;
    m_plan.rows[line].target = choices[k];
    QTableWidgetItem* accept = GridPreview->item(line, ColAccept);
    accept->setText(choiceTextOf(choices[k]));
    // Keeps the combo index in step with the target, so the editor opens on the current choice
    // next time.
    accept->setData(Qt::UserRole, k);
    showLine(line);
    showSummary();
    return true;
}

bool TFormScoreImportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // A key that opens an editor opens the line's choice, whichever cell of
    // the line is current: the whole line is selected and read as one.
    if (watched == GridPreview && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int line = GridPreview->currentRow();
        // Only F2 and Space are rerouted. Other keys go through QDialog::eventFilter to the grid
        // unchanged.
        const bool opens = key->key() == Qt::Key_F2 || key->key() == Qt::Key_Space;
        if (opens && line >= 0 && !choicesOf(line).isEmpty()) {
            GridPreview->setCurrentCell(line, ColAccept);
            GridPreview->editItem(GridPreview->item(line, ColAccept));
            // Consumes the key so that the grid does not also act on it from the cell that was
            // current.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormScoreImportPreview::fillLine(int line)
{
    const ScoreImportRow& row = m_plan.rows[line];
    auto put = [&](int col, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        // Every cell made here is read-only. Only the "Принять" item below can be editable.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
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
    put(ColScore, row.scoreText);
    // These are empty placeholders: showLine fills them and dereferences them, so they must exist
    // before it runs.
    put(ColStored, QString());
    put(ColChange, QString());
    if (!row.scoreIsNumber) {
        QTableWidgetItem* score = GridPreview->item(line, ColScore);
        score->setForeground(kBadScore);
        score->setToolTip(QStringLiteral("Не число: импорт остановится на этой строке"));
    }

    // The choice is the cell's own text, so the table tells it as it tells
    // every other cell; lines without one cannot be edited at all.
    auto* accept = new QTableWidgetItem;
    // choicesOf is evaluated again for the index below. With no choices the cell stays empty and
    // read-only.
    if (choicesOf(line).isEmpty()) {
        accept->setFlags(accept->flags() & ~Qt::ItemIsEditable);
    } else {
        accept->setText(choiceTextOf(row.target));
        accept->setData(Qt::UserRole, choicesOf(line).indexOf(row.target));
        accept->setToolTip(QStringLiteral("Выбор: F2, пробел или двойной щелчок; Enter — принять"));
        accept->setData(Qt::AccessibleDescriptionRole, accept->toolTip());
    }
    GridPreview->setItem(line, ColAccept, accept);
    showLine(line);
}

void TFormScoreImportPreview::showLine(int line)
{
    const ScoreImportRow& row = m_plan.rows[line];
    const bool change = row.wouldChange(m_plan.entries);
    // Shows the stored score of the chosen entry, or nothing when the line has no target.
    GridPreview->item(line, ColStored)
        ->setText(row.target < 0 ? QString() : scoreText(m_plan.entries[row.target].result));
    GridPreview->item(line, ColChange)->setText(change ? QStringLiteral("да") : QString());
    for (int col = 0; col < ColumnCount; ++col) {
        QTableWidgetItem* item = GridPreview->item(line, col);
        QFont font = item->font();
        font.setBold(change);
        item->setFont(font);
        item->setBackground(change ? QBrush(kChangeFill) : QBrush());
        // The grey follows the file match, not the choice, so a not-found line stays grey even
        // after a suggestion is accepted.
        if (col == ColPupil)
            item->setForeground(row.matches.isEmpty() ? QBrush(kNotFound) : QBrush());
    }
}

void TFormScoreImportPreview::showSummary()
{
    int found = 0, changes = 0;
    for (const ScoreImportRow& row : m_plan.rows) {
        // Booleans add as 0 or 1. For example, 10 rows with 7 targets, 3 of which change a score,
        // give "без участника: 3".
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
    // Any outcome other than Completed shows the error box first.
    if (r.outcome != Outcome::Completed)
        Dialogs::error(QStringLiteral("Ошибка импорта"), parent);
    // A failed import stores nothing, so no names are reported.
    if (r.outcome == Outcome::Failed)
        return;
    const QString nl = QStringLiteral("\n\r");
    const QString notFound = r.notFound.isEmpty() ? QString() : r.notFound.join(nl) + nl;
    // trimmed() keeps a list of only blank names from opening an empty box. "Импорт завершен"
    // appears only for a completed import with no missing names.
    if (!notFound.trimmed().isEmpty())
        Dialogs::information(QStringLiteral("Не найдены участник(и):") + nl + notFound, parent);
    else if (r.outcome == Outcome::Completed)
        Dialogs::information(QStringLiteral("Импорт завершен"), parent);
}
