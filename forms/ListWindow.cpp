#include "forms/ListWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "forms/ExportFlow.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"

ListWindow::ListWindow(ListSpec spec, QWidget* parent)
    : QWidget(parent), m_spec(std::move(spec)), m_ds(Dataset::fromCatalog(m_spec.query, this)),
      m_filterRow(new QHBoxLayout), m_footer(this, m_spec.close)
{
    setObjectName(m_spec.objectName);
    setWindowTitle(m_spec.caption);
    if (m_spec.calcFields)
        m_spec.calcFields(*m_ds);

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(m_spec.caption);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setDataset(m_ds);
    DBGrid1->setColumns(m_spec.columns);
    DBGrid1->setRowSelect(true);
    DBGrid1->setMultiSelect(m_spec.multiSelect);
    // A title click asks this window to sort: the list is read again as any
    // reload reads it (filters, session, the row kept), and guarded.
    DBGrid1->setSortHandler([this](const QString& field) { sortBy(field); });
    m_ds->setProgressive(true);
    connect(m_ds, &Dataset::readEnded, this, [this] { readEnded(); });
    if (m_spec.rowColor)
        DatasetModel::of(m_ds)->rowColor = [this](int row) { return m_spec.rowColor(*m_ds, row); };

    ProgressBar1 = m_footer.progress();
    m_export = std::make_unique<ExportFlow>(ProgressBar1, this);
    if (m_spec.sheet)
        exportButton = m_footer.addExport(m_spec.exportButton, [this] { exportList(); });
    if (!m_spec.toggleStatement.isEmpty()) {
        toggleButton = m_footer.addStandard(m_spec.toggle, [this] { toggleCurrent(); });
        m_needRows << toggleButton;
    }
    closeButton = m_footer.closeButton();
    // The button is looked up when pressed: the window adds its own after this.
    if (!m_spec.doubleClick.isEmpty())
        connect(DBGrid1, &DbGrid::cellDoubleClicked, this,
            [this] { Guard::press(findChild<QPushButton*>(m_spec.doubleClick)); });

    auto* v = new QVBoxLayout(this);
    v->addLayout(m_filterRow);
    v->addWidget(DBGrid1, 1);
    v->addLayout(m_footer.row());
    resize(m_spec.size);
}

ListWindow::~ListWindow() = default;

std::function<QColor(const Dataset&, int)> ListSpec::silverWhenZero(const QString& field)
{
    return [field](const Dataset& ds, int row) -> QColor {
        const QVariant v = ds.value(row, field);
        return !v.isNull() && v.toInt() == 0 ? QColor(192, 192, 192) : QColor();
    };
}

void ListWindow::bindSession(Dataset& ds)
{
    if (DataMC)
        DataMC->session.bind(ds);
}

DbLookupCombo* ListWindow::addLookupFilter(const ListFilter& filter)
{
    auto* items = Dataset::fromCatalog(filter.query, this);
    auto* combo = new DbLookupCombo(this);
    combo->setObjectName(filter.name);
    combo->setMinimumWidth(filter.width);
    if (!filter.hint.isEmpty())
        combo->setToolTip(filter.hint);
    if (!filter.label.isEmpty()) {
        QLabel* label = Controls::makeLabel(this, QString(), filter.label, combo);
        m_filterRow->addWidget(label);
    }
    m_filterRow->addWidget(combo);
    combo->setSource(items, filter.keyField, filter.listField);
    m_filters << Filter {filter, combo, items};
    connect(combo, &DbLookupCombo::keyChanged, this, [this] {
        if (m_started)
            reload();
    });
    return combo;
}

QPushButton* ListWindow::addButton(const ListButton& b, std::function<void()> handler, bool needsRow)
{
    // Extra buttons stand left of the standard ones, in the order they are added.
    QPushButton* btn = m_footer.addButton(b, std::move(handler));
    if (needsRow)
        enableWithRows(btn);
    return btn;
}

void ListWindow::enableWithRows(QWidget* w)
{
    m_needRows << w;
    w->setEnabled(m_ds->recordCount() > 0);
}

void ListWindow::start()
{
    for (const Filter& f : m_filters) {
        Guard::run(this, [&] {
            f.items->close();
            bindSession(*f.items);
            if (f.spec.bind)
                f.spec.bind(*f.items);
            f.items->open();
            QSignalBlocker block(f.combo);
            if (f.spec.initialKey) {
                const QVariant initial = f.spec.initialKey(*f.items);
                if (!(initial.isValid() && f.combo->setKeyValue(initial)))
                    f.combo->setCurrentIndex(-1);
            } else if (f.combo->count() > 0) {
                f.combo->setCurrentIndex(0);
            }
        });
    }
    m_started = true;
    if (m_spec.readOnStart)
        reload();
    else
        updateButtons();
}

bool ListWindow::reload()
{
    m_keepKey = currentKey();
    m_keepRow = m_ds->current();
    const bool ok = Guard::run(this, [&] {
        m_ds->close();
        for (const Filter& f : m_filters)
            if (f.spec.required && !f.combo->keyValue().isValid())
                return;
        bindSession(*m_ds);
        for (const Filter& f : m_filters)
            m_ds->setParam(f.spec.param, f.combo->keyValue());
        if (m_spec.bind)
            m_spec.bind(*m_ds);
        bindParams(*m_ds);
        m_ds->open();
        for (const GridColumn& c : m_spec.columns)
            if (!m_ds->hasField(c.field)) {
                m_ds->close();
                throw AppError(QStringLiteral("В списке нет поля %1").arg(c.field));
            }
        if (!m_ds->isReading())
            keepRow();
    });
    if (!ok)
        m_ds->close();
    if (ok && m_ds->isReading()) {
        // The first rows are shown; the rest arrive while events run.  What
        // needs the whole list (the buttons, the export, a sort, the row
        // kept) waits for readEnded().
        for (QWidget* w : m_needRows)
            w->setEnabled(false);
        if (exportButton)
            exportButton->setEnabled(false);
        return true;
    }
    updateButtons();
    emit reloaded();
    return ok;
}

void ListWindow::readEnded()
{
    // A read that failed half-way leaves the list empty with the error box.
    const bool ok = Guard::run(this, [&] {
        m_ds->throwReadError();
        keepRow();
    });
    if (!ok)
        m_ds->close();
    updateButtons();
    emit reloaded();
}

// Back to the row current before the list was read again; a key listed
// twice (an expert under two subjects) is told apart by its place, which a
// reload keeps.
void ListWindow::keepRow()
{
    if (!m_keepKey.isValid() || !m_ds->hasField(m_spec.keyField))
        return;
    if (m_keepRow >= 0 && m_keepRow < m_ds->recordCount() && m_ds->value(m_keepRow, m_spec.keyField) == m_keepKey)
        m_ds->setCurrent(m_keepRow);
    else
        m_ds->locate(m_spec.keyField, m_keepKey);
}

bool ListWindow::sortBy(const QString& field)
{
    // A title clicked while the rows still arrive is let go: the order of a
    // read in progress stays as asked.
    if (m_ds->isReading())
        return false;
    if (!Guard::run(this, [&] { m_ds->setOrderBy(field); }))
        return false;
    return reload();
}

QVariant ListWindow::currentKey() const
{
    if (!m_ds->isOpen() || m_ds->current() < 0 || !m_ds->hasField(m_spec.keyField))
        return QVariant();
    return m_ds->value(m_spec.keyField);
}

void ListWindow::updateButtons()
{
    const bool hasRows = m_ds->isOpen() && m_ds->recordCount() > 0;
    for (QWidget* w : m_needRows)
        w->setEnabled(hasRows);
    // A list that was read exports its title block and headers even without
    // rows; one that could not be read has nothing to export.
    if (exportButton)
        exportButton->setEnabled(m_spec.exportNeedsRows ? hasRows : m_ds->isOpen());
    rowsChanged(hasRows);
}

void ListWindow::rowsChanged(bool)
{ }

void ListWindow::toggleCurrent()
{
    if (m_ds->current() < 0 || m_spec.toggleStatement.isEmpty())
        return;
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(m_spec.toggleStatement));
    q->setParam(QStringLiteral("id"), currentKey());
    q->exec();
    reload();
}

SheetDescription ListWindow::sheet() const
{
    return m_spec.sheet ? m_spec.sheet(ExportFlow::areaName()) : SheetDescription();
}

void ListWindow::exportList()
{
    if (!m_spec.sheet || !m_ds->isOpen() || m_ds->isReading() || (m_spec.exportNeedsRows && m_ds->recordCount() == 0))
        return;
    m_export->exportList(sheet(), m_ds, DBGrid1);
}

void ListWindow::closeWindow()
{
    ::closeWindow(this);
}

void ListWindow::restoreAfterError()
{
    DBGrid1->setEnabled(true);
    m_export->abandon();
    updateButtons();
}
