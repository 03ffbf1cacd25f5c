#include "ui/ElidedText.h"

#include <QHelpEvent>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>

namespace {

// Shows text as the tooltip of the hovered title or cell, or hides the
// tooltip when there is nothing to show.
void showTip(QHelpEvent* e, const QString& text, QWidget* owner)
{
    if (text.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
    } else {
        QToolTip::showText(e->globalPos(), text, owner);
    }
}

}   // namespace

ElidedHeader::ElidedHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{ }

QString ElidedHeader::shownText(int logicalIndex) const
{
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    return opt.text;
}

void ElidedHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // The section's rectangle as it is painted; the style keeps the label
    // clear of the margins and of the sort arrow.
    QStyleOptionHeader opt(*option);
    const int size = sectionSize(logicalIndex);
    opt.rect = orientation() == Qt::Horizontal ? QRect(0, 0, size, height()) : QRect(0, 0, width(), size);
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
    QFont f = font();
    const QVariant role = model() ? model()->headerData(logicalIndex, orientation(), Qt::FontRole) : QVariant();
    if (role.canConvert<QFont>())
        f = role.value<QFont>();
    option->text = QFontMetrics(f).elidedText(option->text, Qt::ElideRight, label.width());
}

bool ElidedHeader::viewportEvent(QEvent* e)
{
    if (e->type() != QEvent::ToolTip || !model())
        return QHeaderView::viewportEvent(e);
    auto* he = static_cast<QHelpEvent*>(e);
    const int logical = logicalIndexAt(he->pos());
    if (logical < 0 || model()->headerData(logical, orientation(), Qt::ToolTipRole).isValid())
        return QHeaderView::viewportEvent(e);
    const QString full = model()->headerData(logical, orientation(), Qt::DisplayRole).toString();
    showTip(he, shownText(logical) == full ? QString() : full, this);
    return true;
}

namespace {

// Reads a cell's style option as the standard delegate makes it: text as
// shown (numbers and dates in the locale), font, alignment, icon, check box.
class OptionReader : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

// Tooltips of the cells of one view whose text is elided.
class CellTips : public QObject {
public:
    explicit CellTips(QTableView* view) : QObject(view), m_view(view) { }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::ToolTip || watched != m_view->viewport())
            return false;
        auto* he = static_cast<QHelpEvent*>(e);
        const QModelIndex index = m_view->indexAt(he->pos());
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
            return false;
        showTip(he, elided(index) ? cellText(index) : QString(), m_view->viewport());
        return true;
    }

private:
    QStyleOptionViewItem option(const QModelIndex& index) const
    {
        QStyleOptionViewItem opt;
        opt.initFrom(m_view->viewport());
        opt.font = m_view->font();
        opt.fontMetrics = m_view->fontMetrics();
        opt.widget = m_view;
        opt.textElideMode = m_view->textElideMode();
        opt.rect = m_view->visualRect(index);
        m_reader.initStyleOption(&opt, index);
        return opt;
    }
    QString cellText(const QModelIndex& index) const { return option(index).text; }
    bool elided(const QModelIndex& index) const
    {
        const QStyleOptionViewItem opt = option(index);
        if (opt.text.isEmpty())
            return false;
        // The style draws the text inside this rectangle less a margin at
        // each side, and elides what is wider.
        const QStyle* style = m_view->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
        const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, m_view).width() - 2 * margin;
        return QFontMetrics(opt.font).horizontalAdvance(opt.text) > room;
    }

    QTableView* m_view;
    mutable OptionReader m_reader;
};

}   // namespace

namespace ElidedText {

void apply(QTableView* view)
{
    view->setHorizontalHeader(new ElidedHeader(Qt::Horizontal, view));
    // A wrapped cell shows its first line cut off at the row's height.
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->viewport()->installEventFilter(new CellTips(view));
}

}   // namespace ElidedText
