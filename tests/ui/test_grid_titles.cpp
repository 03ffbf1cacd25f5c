// Titles and cells too wide for their column: elided at the right with "…",
// the full text shown as a tooltip; text that fits shows whole, with no
// tooltip.  Both grids of the program are checked: the lists' DbGrid and the
// pair lists' PairGrid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <memory>

#include "TestSupport.h"
#include "ToolTip.h"
#include "data/Dataset.h"
#include "forms/PairGrid.h"
#include "ui/DbGrid.h"

namespace {

const QString kNarrowTitle = QStringLiteral("Класс участника");
const QString kWideTitle = QStringLiteral("Результат");
const QString kLongName = QStringLiteral("Константинопольская Анастасия Всеволодовна");
constexpr int kNarrow = 40;
constexpr int kWide = 400;

// Records what the style is asked to draw: the header labels' texts and the
// cells' options.
class DrawRecorder : public QProxyStyle {
public:
    void drawItemText(QPainter* p, const QRect& r, int flags, const QPalette& pal, bool enabled, const QString& text,
        QPalette::ColorRole role) const override
    {
        labels << text;
        QProxyStyle::drawItemText(p, r, flags, pal, enabled, text, role);
    }
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (e == CE_ItemViewItem)
            if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(o))
                cells.push_back(*item);
        QProxyStyle::drawControl(e, o, p, w);
    }
    mutable QStringList labels;
    mutable QList<QStyleOptionViewItem> cells;
};

// One row: the long name under the narrow title, a short number under the wide one.
struct Grid {
    std::unique_ptr<Dataset> ds = std::make_unique<Dataset>();
    std::unique_ptr<QTableView> view;
};

Grid makeDbGrid()
{
    Grid g;
    g.ds->setRows({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("score")}, {{1, kLongName, 12}});
    auto* grid = new DbGrid;
    grid->setDataset(g.ds.get());
    grid->setColumns({{QStringLiteral("name"), kNarrowTitle, kNarrow}, {QStringLiteral("score"), kWideTitle, kWide}});
    g.view.reset(grid);
    return g;
}

Grid makePairGrid()
{
    Grid g;
    g.ds->setRows({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("score")}, {{1, kLongName, 12}});
    auto* grid = new PairGrid;
    grid->setColumns(
        {{kNarrowTitle, QStringLiteral("name"), false, kNarrow}, {kWideTitle, QStringLiteral("score"), true, kWide}});
    grid->load(*g.ds);
    g.view.reset(grid);
    return g;
}

class GridTitles : public ::testing::TestWithParam<Grid (*)()> {
protected:
    void SetUp() override
    {
        g = GetParam()();
        g.view->resize(kNarrow + kWide + 40, 200);
        g.view->show();
        QApplication::processEvents();
    }
    QHeaderView* header() const { return g.view->horizontalHeader(); }
    // Column c of the view (the order the window gave).
    int logical(int c) const { return header()->logicalIndex(c); }
    QString titleTip(int c) const
    {
        return toolTipAt(header()->viewport(), QPoint(header()->sectionViewportPosition(logical(c)) + 5, 5));
    }
    QString cellTip(int c) const
    {
        return toolTipAt(g.view->viewport(), g.view->visualRect(g.view->model()->index(0, logical(c))).center());
    }
    // The texts the style is asked to draw as titles and the cells' options,
    // for one painting of the grid.
    std::unique_ptr<DrawRecorder> paint() const
    {
        auto rec = std::make_unique<DrawRecorder>();
        header()->setStyle(rec.get());
        g.view->setStyle(rec.get());
        g.view->grab();
        header()->setStyle(nullptr);
        g.view->setStyle(nullptr);
        return rec;
    }
    Grid g;
};

TEST_P(GridTitles, NarrowTitleElidesAndShowsFullTextAsTooltip)
{
    EXPECT_EQ(titleTip(1), QString());   // fits: no tooltip
    EXPECT_EQ(titleTip(0), kNarrowTitle);

    const auto rec = paint();
    EXPECT_TRUE(rec->labels.contains(kWideTitle)) << rec->labels.join(" | ").toStdString();
    EXPECT_FALSE(rec->labels.contains(kNarrowTitle)) << rec->labels.join(" | ").toStdString();
    QString elided;
    for (const QString& l : rec->labels)
        if (l.endsWith(QChar(0x2026)))
            elided = l;
    ASSERT_FALSE(elided.isEmpty()) << rec->labels.join(" | ").toStdString();
    EXPECT_TRUE(kNarrowTitle.startsWith(elided.chopped(1))) << elided.toStdString();
}

TEST_P(GridTitles, WidenedColumnShowsItsTitleWholeWithoutTooltip)
{
    header()->resizeSection(logical(0), kWide);
    QApplication::processEvents();
    EXPECT_EQ(titleTip(0), QString());
    EXPECT_TRUE(paint()->labels.contains(kNarrowTitle));
}

TEST_P(GridTitles, ClippedCellElidesOnOneLineAndShowsFullTextAsTooltip)
{
    EXPECT_EQ(cellTip(1), QString());
    EXPECT_EQ(cellTip(0), kLongName);

    // The style elides a one-line text at the right; a wrapped one would be
    // cut off at the row's height instead.
    bool seen = false;
    const auto rec = paint();
    for (const QStyleOptionViewItem& o : rec->cells)
        if (o.text == kLongName) {
            seen = true;
            EXPECT_EQ(o.textElideMode, Qt::ElideRight);
            EXPECT_FALSE(o.features & QStyleOptionViewItem::WrapText);
        }
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Grids, GridTitles, ::testing::Values(&makeDbGrid, &makePairGrid),
    [](const ::testing::TestParamInfo<Grid (*)()>& i) { return i.index == 0 ? "DbGrid" : "PairGrid"; });

}   // namespace
