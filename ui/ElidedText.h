#pragma once
// Grid titles and cells that do not fit their column end in "…" and show
// their full text as a tooltip when hovered; text that fits has no tooltip.
// A tooltip the model gives itself is shown as before.
#include <QHeaderView>

class QTableView;

// A header whose titles elide at the right instead of being clipped on both
// sides of a centred title.
class ElidedHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ElidedHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The title of the section as drawn: whole when it fits, else elided.
    QString shownText(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    bool viewportEvent(QEvent* e) override;
};

namespace ElidedText {

// Gives view an eliding horizontal header (call before configuring the
// header: it replaces it), one-line cells eliding at the right, and the
// tooltips of the cells that do not fit.
void apply(QTableView* view);

}   // namespace ElidedText
