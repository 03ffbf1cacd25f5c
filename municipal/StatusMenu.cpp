/*
 * Provides the right-click status menu of the rating grid and the row colour of each status. Each
 * of the six checkable items emits chosen with its status id; tick checks the item whose text
 * equals the row's status name.
 */
#include "municipal/StatusMenu.h"

#include "ui/DbGrid.h"

namespace {

// In the order of the items N1 .. N6.
struct StatusItem {
    int id;
    const char* name;
};
// Index i is item N(i+1), and id is the status id that chosen emits for it.
const StatusItem kStatusItems[6] = {
    {3, "Участник муниципального этапа"},
    {6, "Победитель муниципального этапа"},
    {12, "Призер муниципального этапа"},
    {8, "Победитель прошлых лет"},
    {9, "Экстренно добавленный"},
    {14, "Не прибыл на муниципальный этап"},
};

}   // namespace

StatusMenu::StatusMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("PopupStatus"));
    for (int i = 0; i < 6; ++i) {
        N[i] = addAction(QString::fromUtf8(kStatusItems[i].name));
        N[i]->setObjectName(QStringLiteral("N%1").arg(i + 1));
        N[i]->setCheckable(true);
        const int id = kStatusItems[i].id;
        connect(N[i], &QAction::triggered, this, [this, id] { emit chosen(id); });
    }
}

void StatusMenu::attachTo(DbGrid* grid, std::function<bool()> allowed)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
        [this, grid, allowed = std::move(allowed)](const QPoint& pos) {
            const QModelIndex i = grid->indexAt(pos);
            // Opens only while allowed() holds, over a valid cell whose field is nameStatus,
            // compared without regard to case.
            if (!allowed() || !i.isValid()
                || grid->fieldAt(i.column()).compare(QLatin1String("nameStatus"), Qt::CaseInsensitive) != 0)
                return;
            // Making the clicked cell current lets the handler of chosen know which row to change.
            grid->setCurrentIndex(i);
            popup(grid->viewport()->mapToGlobal(pos));
        });
}

void StatusMenu::tick(const QString& nameStatus)
{
    for (QAction* a : N)
        a->setChecked(a->text() == nameStatus);
}

QColor StatusMenu::rowColor(int statusID)
{
    // Statuses 6, 12, 8, 9 and 15 have a colour. Any other status, including 3 and 14, returns an
    // invalid QColor.
    switch (statusID) {
    case 6: return QColor(240, 128, 128);
    case 12: return QColor(255, 218, 185);
    case 8: return QColor(152, 251, 152);
    case 9: return QColor(250, 250, 210);
    case 15: return QColor(192, 192, 192);
    default: return QColor();
    }
}
