#pragma once
// A check box whose caption wraps onto as many lines as the width leaves it,
// instead of widening the box (and the scroll box holding it) to the whole
// caption.  The box sits beside the first line; a click anywhere on the
// caption toggles it, as on a one-line check box.
#include <QCheckBox>

class WrapCheckBox : public QCheckBox {
public:
    explicit WrapCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // Where the indicator and the caption go in a box of the given width.
    QRect indicatorRect() const;
    QRect textRect(int width) const;
};
