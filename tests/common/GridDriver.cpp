/*
 * Drives a DbGrid with synthetic input sent synchronously. Mouse events go to the grid's viewport
 * or header, and key events go to the grid or its editor. Each click first passes through
 * cellCentre, which maps the field to a view column, checks that the column is shown and the row
 * exists, scrolls the cell into view and returns its centre. rowOf reads the dataset behind the
 * grid, while column reads the grid's model.
 */
#include "GridDriver.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <stdexcept>

#include "data/Dataset.h"
#include "ui/DbGrid.h"

namespace {

void mouse(QWidget* target, QEvent::Type type, const QPoint& at)
{
    // The left button is held on press and double click and released on release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// sendEvent delivers the event at once, so its handlers have run by the time this returns.
void key(QWidget* target, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

}   // namespace

// Values are compared as strings, so 5 and "5" match, and the first matching record wins.
int GridDriver::rowOf(const QString& keyField, const QVariant& key) const
{
    const Dataset* ds = m_grid->dataset();
    for (int r = 0; r < ds->recordCount(); ++r)
        if (ds->value(r, keyField).toString() == key.toString())
            return r;
    return -1;
}

QStringList GridDriver::column(const QString& field) const
{
    QStringList out;
    const int col = m_grid->viewColumnOf(field);
    for (int r = 0; r < m_grid->model()->rowCount(); ++r)
        out << m_grid->model()->index(r, col).data(Qt::DisplayRole).toString();
    return out;
}

QPoint GridDriver::cellCentre(int row, const QString& field) const
{
    const int col = m_grid->viewColumnOf(field);
    // Throws rather than send the click to some other place in the grid.
    if (col < 0 || m_grid->isColumnHidden(col))
        throw std::invalid_argument("the grid shows no column " + field.toStdString());
    const QModelIndex i = m_grid->model()->index(row, col);
    if (!i.isValid())
        throw std::invalid_argument("the grid has no row " + std::to_string(row));
    // Scrolling first keeps the cell's rect inside the viewport, where the click lands.
    m_grid->scrollTo(i);
    return m_grid->visualRect(i).center();
}

void GridDriver::clickCell(int row, const QString& field) const
{
    const QPoint at = cellCentre(row, field);
    mouse(m_grid->viewport(), QEvent::MouseButtonPress, at);
    mouse(m_grid->viewport(), QEvent::MouseButtonRelease, at);
}

QString GridDriver::firstShownField() const
{
    // The order of columns() decides which field counts as first.
    for (const GridColumn& c : m_grid->columns()) {
        const int col = m_grid->viewColumnOf(c.field);
        if (col >= 0 && !m_grid->isColumnHidden(col))
            return c.field;
    }
    throw std::invalid_argument("the grid shows no column");
}

void GridDriver::clickRow(int row) const
{
    clickCell(row, firstShownField());
}

void GridDriver::doubleClickRow(int row) const
{
    doubleClickCell(row, firstShownField());
}

void GridDriver::doubleClickCell(int row, const QString& field) const
{
    const QPoint at = cellCentre(row, field);
    QWidget* vp = m_grid->viewport();
    mouse(vp, QEvent::MouseButtonPress, at);
    mouse(vp, QEvent::MouseButtonRelease, at);
    // This is the order of events a real double click produces.
    mouse(vp, QEvent::MouseButtonDblClick, at);
    mouse(vp, QEvent::MouseButtonRelease, at);
}

void GridDriver::rightClickCell(int row, const QString& field) const
{
    const QPoint at = cellCentre(row, field);
    QWidget* vp = m_grid->viewport();
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, vp->mapToGlobal(at));
    QApplication::sendEvent(vp, &e);
}

void GridDriver::clickTitle(const QString& field) const
{
    QHeaderView* header = m_grid->horizontalHeader();
    const int col = m_grid->viewColumnOf(field);
    if (col < 0 || header->isSectionHidden(col))
        throw std::invalid_argument("the grid shows no column " + field.toStdString());
    // The point is the section's centre in header viewport coordinates. A section starting at 100
    // and 80 wide gives x 140.
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    mouse(header->viewport(), QEvent::MouseButtonPress, at);
    mouse(header->viewport(), QEvent::MouseButtonRelease, at);
}

QWidget* GridDriver::openEditor(int row, const QString& field) const
{
    clickCell(row, field);
    // F2 reaches the grid while the clicked cell is current. indexWidget then gives the editor it
    // opened, or nullptr.
    key(m_grid, Qt::Key_F2);
    return m_grid->indexWidget(m_grid->model()->index(row, m_grid->viewColumnOf(field)));
}

bool GridDriver::typeIntoCell(int row, const QString& field, const QString& text) const
{
    auto* editor = qobject_cast<QLineEdit*>(openEditor(row, field));
    if (!editor)
        return false;
    // Selecting all first makes the insert replace the cell's old text.
    editor->selectAll();
    editor->insert(text);
    key(editor, Qt::Key_Return);
    // The delegate commits and closes the editor from the event loop.
    QApplication::processEvents();
    return true;
}
