#pragma once
// The statuses a coordinator sets by hand in the rating window: the
// right-click menu of the status column (PopupStatus, items N1 .. N6) and the
// colour each status gives its row.
#include <QColor>
#include <QMenu>
#include <functional>

class DbGrid;

class StatusMenu : public QMenu {
    Q_OBJECT
public:
    explicit StatusMenu(QWidget* parent);

    // Pops up over the status column of the grid on a right click, while
    // `allowed` says so; the clicked cell becomes the grid's current one.
    void attachTo(DbGrid* grid, std::function<bool()> allowed);
    // Ticks the item named as the status, and no other.
    void tick(const QString& nameStatus);
    // The colour of a rating row of that status; invalid (the grid's own) for the others.
    static QColor rowColor(int statusID);

    QAction* N[6];

signals:
    // The user chose the item of this status.
    void chosen(int statusID);
};
