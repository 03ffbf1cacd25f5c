/*
 * Builds the pupil search window on top of ListWindow. The constructor puts the surname panel in
 * the filter row and a heading over the grid, and turns the dataset's row-change and close signals
 * into pupilChanged. BitBtn2Click stores the search fragment, reloads the list and then calls the
 * searched hook; bindParams passes the stored fragment as the searchString parameter.
 */
#include "participants/PupilSearch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"

PupilSearchWindow::PupilSearchWindow(
    ListSpec spec, const QString& gridTitle, QWidget* parent, const SurnameSearchPanel::Texts& texts)
    : ListWindow(std::move(spec), parent)
{
    const SurnameSearchPanel panel = SurnameSearchPanel::make(this, texts, [this] { BitBtn2Click(); });
    EditSurName = panel.EditSurName;
    SpeedButton1 = panel.SpeedButton1;
    BitBtn2 = panel.BitBtn2;
    filterRow()->addLayout(panel.row, 1);

    auto* column = qobject_cast<QVBoxLayout*>(layout());
    QLabel* heading = new QLabel(gridTitle, this);
    heading->setWordWrap(true);
    heading->setBuddy(DBGrid1);
    DBGrid1->setAccessibleName(gridTitle);
    // The heading goes just above the grid, at the grid's own position in the window's column.
    column->insertWidget(column->indexOf(DBGrid1), heading);

    Dataset* ds = list();
    // currentPupil is read inside the slot, so listeners get the id of the row just reached.
    connect(ds, &Dataset::currentChanged, this, [this](int) { emit pupilChanged(currentPupil()); });
    connect(ds, &Dataset::closed, this, [this] { emit pupilChanged(-1); });
}

QLabel* PupilSearchWindow::addSection(const QString& title, QWidget* body, int stretch)
{
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    QLabel* heading = new QLabel(title, this);
    heading->setWordWrap(true);
    heading->setBuddy(body);
    body->setAccessibleName(title);
    // Each new section goes above the last item, so sections appear in the order they were added.
    const int at = column->count() - 1;   // above the button row
    column->insertWidget(at, heading);
    column->insertWidget(at + 1, body, stretch);
    return heading;
}

void PupilSearchWindow::bindParams(Dataset& ds)
{
    ds.setParam(QStringLiteral("searchString"), m_fragment);
}

void PupilSearchWindow::BitBtn2Click()
{
    // The fragment is kept in a member so that bindParams can pass it on the next read of the
    // list.
    m_fragment = surnameSearchFragment(EditSurName->text());
    reload();
    searched(list()->isOpen() && list()->recordCount() > 0);
}

void PupilSearchWindow::searched(bool)
{ }

int PupilSearchWindow::currentPupil() const
{
    const Dataset* ds = list();
    // Returns -1 when the list is closed or the current row is out of range, for example when no
    // row is current (-1).
    if (!ds->isOpen() || ds->current() < 0 || ds->current() >= ds->recordCount())
        return -1;
    return ds->value(ds->current(), QStringLiteral("id")).toInt();
}

int PupilSearchWindow::currentClass() const
{
    const Dataset* ds = list();
    // currentPupil's checks guard the row index read below.
    if (currentPupil() < 0)
        return 0;
    return ds->value(ds->current(), QStringLiteral("classStudy")).toInt();
}

QList<GridColumn> PupilSearchWindow::pupilColumns(const QStringList& fields)
{
    QList<GridColumn> cols;
    for (const QString& f : fields) {
        // Field names other than these four are skipped, and the order of the given fields is
        // kept.
        if (f == QLatin1String("classStudy"))
            cols << GridColumn {f, QStringLiteral("Класс"), 50, Qt::AlignCenter};
        else if (f == QLatin1String("surnameCalc"))
            cols << GridColumn {f, QStringLiteral("Фамилия"), 150};
        else if (f == QLatin1String("namePCalc"))
            cols << GridColumn {f, QStringLiteral("Имя"), 130};
        else if (f == QLatin1String("patronymicCalc"))
            cols << GridColumn {f, QStringLiteral("Отчество"), 150};
    }
    return cols;
}

void PupilSearchWindow::pupilCalcFields(Dataset& ds)
{
    TDataMC::addNameCalcs(&ds, QStringLiteral("namePCalc"));
}
