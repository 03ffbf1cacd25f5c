/*
 * Draws the check box by hand so its caption wraps. The indicator sits beside the first text line
 * and the caption fills the width left beside it. The size hints ask for a width capped at a
 * number of average characters and compute the height for any width. paintEvent, heightForWidth
 * and both hints place the caption through textRect, so they agree.
 */
#include "ui/WrapCheckBox.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <climits>

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// The widest a caption asks to be before it prefers to wrap, in average characters.
constexpr int kPreferredChars = 60;
// The narrowest a caption may be squeezed to, in average characters.
constexpr int kMinimumChars = 8;

}   // namespace

WrapCheckBox::WrapCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

QRect WrapCheckBox::indicatorRect() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
    const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, this);
    // Beside the first line of the caption.
    return QRect(0, qMax(0, (fontMetrics().height() - h) / 2), w, h);
}

QRect WrapCheckBox::textRect(int width) const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const int left = indicatorRect().right() + 1 + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
    const int textWidth = qMax(1, width - left);
    // The very tall bound lets the word-wrapped text take as many lines as it needs, and only its
    // height is kept; the width is at least 1, so a zero width still measures.
    const QRect bound = fontMetrics().boundingRect(QRect(0, 0, textWidth, INT_MAX / 2), kTextFlags, text());
    return QRect(left, 0, textWidth, bound.height());
}

int WrapCheckBox::heightForWidth(int width) const
{
    return qMax(indicatorRect().bottom() + 1, textRect(width).height()) + 2;
}

QSize WrapCheckBox::sizeHint() const
{
    // textRect(0) is used only for the caption's left edge, which does not depend on the width.
    const int left = textRect(0).left();
    const int natural = fontMetrics().horizontalAdvance(text()) + 1;
    const int width = left + qMin(natural, fontMetrics().averageCharWidth() * kPreferredChars);
    return QSize(width, heightForWidth(width));
}

QSize WrapCheckBox::minimumSizeHint() const
{
    const int width = textRect(0).left() + fontMetrics().averageCharWidth() * kMinimumChars;
    return QSize(width, indicatorRect().bottom() + 3);
}

void WrapCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    QStyleOptionButton indicator = opt;
    indicator.rect = indicatorRect();
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
    const QRect t = textRect(width());
    p.drawItemText(t, kTextFlags, palette(), isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = t.adjusted(-1, 0, 1, 0);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrapCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}
