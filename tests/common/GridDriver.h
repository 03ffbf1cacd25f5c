#pragma once
// Drives a DbGrid as the mouse does: presses and releases (and double clicks)
// delivered to the grid's viewport at the centre of a cell, context-menu
// requests, and clicks on a column title in the header.  Rows are found by a
// key field's value, so a test names the row it means, not where it happens
// to be.
#include <QString>
#include <QStringList>
#include <QVariant>

class DbGrid;

class GridDriver {
public:
    explicit GridDriver(DbGrid* grid) : m_grid(grid) { }

    // The row whose keyField holds key, -1 when none.
    int rowOf(const QString& keyField, const QVariant& key) const;
    int rowOf(const QVariant& id) const { return rowOf(QStringLiteral("id"), id); }
    // The shown text of one column, in the list's order.
    QStringList column(const QString& field) const;

    void clickCell(int row, const QString& field) const;
    // A click on the first shown column of the row.
    void clickRow(int row) const;
    void doubleClickCell(int row, const QString& field) const;
    // A double click on the first shown column of the row.
    void doubleClickRow(int row) const;
    // The right button's request for the cell's context menu.
    void rightClickCell(int row, const QString& field) const;
    // Press and release on the title of the field's column.
    void clickTitle(const QString& field) const;
    // Types into the cell as the keyboard does: a click on it, F2 to open its
    // editor, the text over what the editor holds, then Enter.  False when no
    // editor opened (the cell cannot be edited).
    bool typeIntoCell(int row, const QString& field, const QString& text) const;
    // Opens the cell's editor (click, F2) and returns it, nullptr when none opened.
    QWidget* openEditor(int row, const QString& field) const;

private:
    QString firstShownField() const;
    QPoint cellCentre(int row, const QString& field) const;

    DbGrid* m_grid;
};
