#include "forms/PairList.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/SqlCatalog.h"
#include "data/Transaction.h"
#include "export/ExportSheet.h"
#include "forms/ExportFlow.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"

namespace {

const QColor kHeader(192, 192, 192);
// The server's code for a deadlock: the transaction was rolled back whole.
constexpr int kDeadlock = 1213;

}   // namespace

// ---------------------------------------------------------------- PairList

void PairList::add(const QString& text, int id, double number, bool blank)
{
    Pair p;
    p.text = text;
    p.id = id;
    p.number = number;
    p.blank = blank;
    if (!m_numeric)
        p.key = text.toCaseFolded();
    m_pairs.push_back(std::move(p));
}

void PairList::sort()
{
    if (m_numeric)
        std::stable_sort(m_pairs.begin(), m_pairs.end(), [](const Pair& a, const Pair& b) {
            if (a.blank != b.blank)
                return a.blank;
            if (!a.blank && a.number != b.number)
                return a.number < b.number;
            return a.id < b.id;
        });
    else
        std::stable_sort(m_pairs.begin(), m_pairs.end(), [](const Pair& a, const Pair& b) {
            const int c = a.key.compare(b.key);
            return c != 0 ? c < 0 : a.id < b.id;
        });
}

QStringList PairList::strings() const
{
    QStringList out;
    out.reserve(m_pairs.size());
    for (const Pair& p : m_pairs)
        out << p.text + QLatin1Char('=') + QString::number(p.id);
    return out;
}

// ---------------------------------------------------------------- PairModel

PairModel::PairModel(PairGrid* grid) : QAbstractTableModel(grid), m_grid(grid)
{ }

int PairModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid->rows();
}

int PairModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_grid->m_columns.size());
}

QVariant PairModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_grid->rows())
        return {};
    switch (role) {
    case Qt::DisplayRole: return m_grid->text(index.row(), index.column());
    case Qt::BackgroundRole:
        if (m_grid->rowColor) {
            const QColor c = m_grid->rowColor(*m_grid, m_grid->idAt(index.row()));
            if (c.isValid())
                return c;
        }
        return {};
    case Qt::TextAlignmentRole:
        return m_grid->m_columns.at(index.column()).numeric ? QVariant(int(Qt::AlignCenter)) : QVariant();
    default: return {};
    }
}

QVariant PairModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= m_grid->m_columns.size())
        return QAbstractTableModel::headerData(section, o, role);
    switch (role) {
    case Qt::DisplayRole: return m_grid->m_columns.at(section).title;
    case Qt::BackgroundRole: return kHeader;
    case Qt::FontRole: {
        QFont f = m_grid->font();
        f.setBold(true);
        return f;
    }
    default: return {};
    }
}

// ---------------------------------------------------------------- PairGrid

PairGrid::PairGrid(QWidget* parent) : QTableView(parent), m_model(new PairModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A range is picked with Shift and the mouse.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // The style draws the header; silver and bold are asked of it here too.
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(192,192,192); font-weight: bold; }"));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { sortByColumn(c); });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            emit rowDoubleClicked();
    });
}

void PairGrid::setColumns(const QList<PairColumn>& columns)
{
    m_model->reset();
    m_columns = columns;
    clear();
    for (int i = 0; i < m_columns.size(); ++i)
        setColumnWidth(i, m_columns.at(i).width);
}

void PairGrid::clear()
{
    m_model->reset();
    m_rows.clear();
    m_texts.clear();
    m_numbers.clear();
    m_blanks.clear();
    m_byId.clear();
    m_order.clear();
    m_lists.clear();
    for (const PairColumn& c : m_columns)
        m_lists.push_back(PairList(c.numeric));
    m_built.fill(false, m_columns.size());
}

void PairGrid::load(const Dataset& ds, const std::function<bool(int)>& visible)
{
    clearSelection();
    clear();
    const int n = ds.recordCount();
    const int cols = int(m_columns.size());
    QVector<int> fieldCol(cols);
    for (int c = 0; c < cols; ++c) {
        fieldCol[c] = ds.fieldIndex(m_columns.at(c).field);
        if (fieldCol[c] < 0)
            throw AppError(QStringLiteral("В списке нет поля %1").arg(m_columns.at(c).field));
    }
    const int idCol = ds.fieldIndex(QStringLiteral("id"));
    if (idCol < 0)
        throw AppError(QStringLiteral("В списке нет поля id"));
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    m_rows.reserve(n);
    m_texts.reserve(n * cols);
    m_numbers.reserve(n * cols);
    m_blanks.reserve(n * cols);
    for (int r = 0; r < n; ++r) {
        if (visible && !visible(r))
            continue;
        const int id = ds.value(r, idCol).toInt();
        for (int c = 0; c < cols; ++c) {
            const QVariant v = ds.value(r, fieldCol[c]);
            bool blank = v.isNull();
            double number = 0;
            if (m_columns.at(c).numeric && !blank) {
                bool ok = false;
                number = v.toDouble(&ok);
                blank = !ok;
            }
            // The text as the list shows it: numbers in the user's locale.
            m_texts.push_back(v.isNull()              ? QString()
                    : v.typeId() == QMetaType::Double ? loc.toString(v.toDouble(), 'g', 15)
                                                      : v.toString());
            m_numbers.push_back(number);
            m_blanks.push_back(blank || (!m_columns.at(c).numeric && m_texts.last().isEmpty()));
        }
        if (!m_byId.contains(id))
            m_byId.insert(id, int(m_rows.size()));
        m_rows.push_back(Row {id, r});
    }
    m_sortColumn = 0;
    rebuildOrder();
}

const PairList& PairGrid::list(int column) const
{
    // A column's pairs are made the first time the column is sorted or asked for.
    if (!m_built.at(column)) {
        PairList& l = m_lists[column];
        l.clear();
        const int cols = int(m_columns.size());
        for (int i = 0; i < m_rows.size(); ++i)
            l.add(m_texts.at(i * cols + column), m_rows.at(i).id, m_numbers.at(i * cols + column),
                m_blanks.at(i * cols + column));
        l.sort();
        m_built[column] = true;
    }
    return m_lists.at(column);
}

void PairGrid::rebuildOrder()
{
    m_model->reset();
    m_order.clear();
    if (!m_columns.isEmpty()) {
        const PairList& l = list(m_sortColumn);
        m_order.reserve(l.size());
        for (int i = 0; i < l.size(); ++i)
            m_order.push_back(m_byId.value(l.at(i).id));
    }
    m_model->reset();
}

void PairGrid::sortByColumn(int c)
{
    if (c < 0 || c >= m_columns.size())
        return;
    m_sortColumn = c;
    clearSelection();
    rebuildOrder();
}

int PairGrid::idAt(int row) const
{
    return row >= 0 && row < m_order.size() ? m_rows.at(m_order.at(row)).id : -1;
}

int PairGrid::recordAt(int row) const
{
    return row >= 0 && row < m_order.size() ? m_rows.at(m_order.at(row)).record : -1;
}

QString PairGrid::text(int row, int column) const
{
    if (row < 0 || row >= m_order.size() || column < 0 || column >= m_columns.size())
        return {};
    return m_texts.at(m_order.at(row) * m_columns.size() + column);
}

QString PairGrid::textOf(int id, int column) const
{
    const auto it = m_byId.constFind(id);
    if (it == m_byId.constEnd() || column < 0 || column >= m_columns.size())
        return QString();
    return m_texts.at(*it * m_columns.size() + column);
}

double PairGrid::numberOf(int id, int column) const
{
    const auto it = m_byId.constFind(id);
    if (it == m_byId.constEnd() || column < 0 || column >= m_columns.size())
        return 0;
    return m_numbers.at(*it * m_columns.size() + column);
}

bool PairGrid::blankOf(int id, int column) const
{
    const auto it = m_byId.constFind(id);
    if (it == m_byId.constEnd() || column < 0 || column >= m_columns.size())
        return true;
    return m_blanks.at(*it * m_columns.size() + column);
}

QList<int> PairGrid::ids() const
{
    QList<int> out;
    out.reserve(m_order.size());
    for (int i : m_order)
        out << m_rows.at(i).id;
    return out;
}

QList<int> PairGrid::selectedIds() const
{
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
    if (rows.isEmpty() && currentIndex().isValid())
        rows << currentIndex().row();
    std::sort(rows.begin(), rows.end());
    QList<int> out;
    for (int r : rows)
        if (idAt(r) >= 0)
            out << idAt(r);
    return out;
}

void PairGrid::selectRange(int first, int last)
{
    if (rows() == 0)
        return;
    first = qBound(0, first, rows() - 1);
    last = qBound(0, last, rows() - 1);
    setCurrentIndex(m_model->index(first, 0));
    const QItemSelection range(
        m_model->index(qMin(first, last), 0), m_model->index(qMax(first, last), m_model->columnCount() - 1));
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// ---------------------------------------------------------------- statements

namespace PairSql {

const QString& currentPeriod()
{
    static const QString p = QStringLiteral("(SELECT `id` FROM `tkz_periods` WHERE `active`=1)");
    return p;
}

QString idList(const QList<int>& ids)
{
    QString s;
    s.reserve(ids.size() * 8);
    for (int i = 0; i < ids.size(); ++i) {
        if (i)
            s += QLatin1Char(',');
        s += QString::number(ids.at(i));
    }
    return s;
}

QString addAll(int from, int to, int status, int koordID, const QList<int>& ids)
{
    return QStringLiteral(
        "INSERT INTO `tkz_application`\n"
        "(`userID`,`classStudy`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, "
        "`actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, `statusparticipantID`, `result`,`dateReg`,`classPart`)\n"
        "SELECT S.`userID`, S.`classStudy`, S.`educationlListID`, %1 as levelolimpID, S.`periodID`, S.`areaID`, %2 as koordID, "
        "S.`actionareaID`, S.`hotel`, S.`dateIn`, S.`dateOut`, S.`maintainerID`, %3 as statusparticipantID, 0 as result, "
        "S.`dateReg`, S.`classPart`\n"
        "FROM `tkz_application` S WHERE S.`id`in (%4) and S.`levelolimpID`=%5\n"
        "and NOT EXISTS (SELECT 1 FROM `tkz_application` D WHERE D.`userID`=S.`userID` "
        "and D.`educationlListID`=S.`educationlListID` and D.`levelolimpID`=%1 and D.`periodID`=%6)")
        .arg(to)
        .arg(koordID)
        .arg(status)
        .arg(idList(ids))
        .arg(from)
        .arg(currentPeriod());
}

QString removeAll(const QList<int>& ids)
{
    return QStringLiteral("DELETE FROM `tkz_application` WHERE `id`in (") + idList(ids) + QLatin1Char(')');
}

}   // namespace PairSql

// ---------------------------------------------------------------- the window

PairListWindow::PairListWindow(PairListSpec spec, QWidget* parent) : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(m_spec.objectName);
    setWindowTitle(m_spec.caption);
    m_subject = Dataset::fromCatalog(QStringLiteral("GETsubject"), this);
    m_candidates = Dataset::fromCatalog(m_spec.candidateQuery, this);
    m_list = Dataset::fromCatalog(m_spec.listQuery, this);
    m_addOne = Dataset::fromCatalog(m_spec.addOneStatement, this);
    m_removeOne = Dataset::fromCatalog(QStringLiteral("GETappCreateRegRemove"), this);
    m_emptySQL = new Dataset(this);
    m_emptySQL->setObjectName(QStringLiteral("emptySQL"));
    TDataMC::addFioCalc(m_candidates);
    TDataMC::addFioCalc(m_list);
    buildUi();
}

PairListWindow::~PairListWindow() = default;

void PairListWindow::buildUi()
{
    auto* lay = new QVBoxLayout(this);

    DBLookupComboBox1 = new DbLookupCombo(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setToolTip(QStringLiteral("Выбор олимпиады:"));
    DBLookupComboBox1->setMinimumWidth(420);
    DBLookupComboBox1->setSource(m_subject, QStringLiteral("id"), QStringLiteral("name"));
    QLabel* eduLabel = Controls::makeLabel(
        this, QString(), QStringLiteral("Общеобразовательное мероприятие (олимпиада):"), DBLookupComboBox1);
    auto* eduRow = new QHBoxLayout;
    eduRow->addWidget(eduLabel);
    eduRow->addWidget(DBLookupComboBox1, 1);
    lay->addLayout(eduRow);

    m_top = new QVBoxLayout;
    lay->addLayout(m_top);

    GroupBoxClass = new QGroupBox(QStringLiteral("Показать классы обучения"), this);
    GroupBoxClass->setObjectName(QStringLiteral("GroupBoxClass"));
    auto* classes = new QHBoxLayout(GroupBoxClass);
    for (int k = 1; k <= 11; ++k) {
        auto* box = new QCheckBox(QString::number(k), GroupBoxClass);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(k));
        box->setChecked(true);
        connect(box, &QCheckBox::clicked, this, Guard::slot(this, [this] { CheckBox1Click(); }));
        CheckBox[k - 1] = box;
        classes->addWidget(box);
    }
    BitBtn7 = Controls::makeButton(GroupBoxClass, QStringLiteral("BitBtn7"), QStringLiteral("Применить"),
        QStringLiteral("Применить значение фильтра к отображению данных"));
    BitBtn7->setEnabled(false);
    connect(BitBtn7, &QPushButton::clicked, this, Guard::slot(this, [this] { BitBtn7Click(); }));
    classes->addWidget(BitBtn7);
    classes->addStretch(1);
    lay->addWidget(GroupBoxClass);

    StringGrid1 = new PairGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumns(m_spec.candidateColumns);
    StringGrid2 = new PairGrid(this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setColumns(m_spec.listColumns);
    // A participation class below the class of study is marked.
    const int study = [this] {
        for (int i = 0; i < m_spec.listColumns.size(); ++i)
            if (m_spec.listColumns.at(i).field == m_spec.listClassStudy)
                return i;
        return -1;
    }();
    const int part = [this] {
        for (int i = 0; i < m_spec.listColumns.size(); ++i)
            if (m_spec.listColumns.at(i).field == m_spec.listClassPart)
                return i;
        return -1;
    }();
    if (study >= 0 && part >= 0)
        StringGrid2->rowColor = [study, part](const PairGrid& g, int id) {
            if (g.blankOf(id, study) || g.blankOf(id, part))
                return QColor();
            return g.numberOf(id, study) > g.numberOf(id, part) ? QColor(240, 128, 128) : QColor();
        };
    LabelCandidates = Controls::makeLabel(this, QStringLiteral("LabelCandidates"), m_spec.candidatesLabel, StringGrid1);
    LabelList = Controls::makeLabel(this, QStringLiteral("LabelList"), m_spec.listLabel, StringGrid2);
    connect(StringGrid1, &PairGrid::rowDoubleClicked, this, Guard::slot(this, [this] { SpeedButton1Click(); }));
    connect(StringGrid2, &PairGrid::rowDoubleClicked, this, Guard::slot(this, [this] { SpeedButton4Click(); }));

    auto makeMove = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setStatusTip(hint);
        b->setMinimumWidth(40);
        b->setEnabled(false);
        return b;
    };
    SpeedButton1 = makeMove(
        "SpeedButton1", QStringLiteral(">"), QStringLiteral("Для добавления выбранных кандидатов нажмите кнопку"));
    SpeedButton2 =
        makeMove("SpeedButton2", QStringLiteral(">>"), QStringLiteral("Для добавления ВСЕХ кандидатов нажмите кнопку"));
    SpeedButton3 = makeMove(
        "SpeedButton3", QStringLiteral("<<"), QStringLiteral("Для удаления из заявки ВСЕХ участников нажмите кнопку"));
    SpeedButton4 = makeMove("SpeedButton4", QStringLiteral("<"),
        QStringLiteral("Для удаления из списка выбранных участников нажмите кнопку"));
    connect(SpeedButton1, &QToolButton::clicked, this, Guard::slot(this, [this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, Guard::slot(this, [this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, Guard::slot(this, [this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, Guard::slot(this, [this] { SpeedButton4Click(); }));

    auto* left = new QVBoxLayout;
    left->addWidget(LabelCandidates);
    left->addWidget(StringGrid1, 1);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        moves->addWidget(b);
    moves->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(LabelList);
    right->addWidget(StringGrid2, 1);
    m_middle = new QHBoxLayout;
    m_middle->addLayout(left, 1);
    m_middle->addLayout(moves);
    m_middle->addLayout(right, 1);
    lay->addLayout(m_middle, 1);

    ProgressBar1 = new ProgressLabel(this);
    Lb = ProgressBar1->label();
    m_export = std::make_unique<ExportFlow>(ProgressBar1, this);
    auto* note = new QLabel(QStringLiteral("Выделение группы: Shift+Left Mouse Key"), this);
    BitBtn4 = Controls::makeButton(this, QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"), m_spec.exportHint);
    connect(BitBtn4, &QPushButton::clicked, this, Guard::slot(this, [this] { BitBtn4Click(); }));
    BitBtn1 = Controls::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"), m_spec.closeHint);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    m_buttons = new QHBoxLayout;
    m_buttons->addWidget(note);
    m_buttons->addWidget(ProgressBar1, 1);
    m_buttons->addWidget(BitBtn4);
    m_buttons->addWidget(BitBtn1);
    lay->addLayout(m_buttons);
    resize(m_spec.size);
}

void PairListWindow::start()
{
    Guard::run(this, [this] {
        {
            QSignalBlocker block(DBLookupComboBox1);
            m_subject->open();
            if (m_subject->recordCount() > 0)
                DBLookupComboBox1->setCurrentIndex(0);
        }
        olympiadChanged();
        reread();
    });
    connect(
        DBLookupComboBox1, &DbLookupCombo::keyChanged, this, Guard::slot(this, [this] { DBLookupComboBox1CloseUp(); }));
}

int PairListWindow::olympiadID() const
{
    return DBLookupComboBox1->keyValue().toInt();
}

QString PairListWindow::olympiadName() const
{
    return DBLookupComboBox1->currentText();
}

void PairListWindow::DBLookupComboBox1CloseUp()
{
    olympiadChanged();
    reread();
}

void PairListWindow::bindCommon(Dataset& ds) const
{
    for (const QString& n : ds.paramNames()) {
        const QString k = n.toLower();
        if (k == QLatin1String("areaid") || k == QLatin1String("areaid1"))
            ds.setParam(n, DataMC->areaID);
        else if (k == QLatin1String("eduid1") || k == QLatin1String("eduid2"))
            ds.setParam(n, olympiadID());
    }
}

bool PairListWindow::visible(const Dataset& ds, int record) const
{
    if (m_classes.isEmpty())
        return true;
    const QVariant v = ds.value(record, QStringLiteral("classStudy"));
    return !v.isNull() && m_classes.contains(v.toInt());
}

bool PairListWindow::readSide(Dataset* ds, PairGrid* grid, QToolButton* one, QToolButton* all)
{
    ds->close();
    grid->clear();
    bindCommon(*ds);
    bindParams(*ds);
    ds->open();
    grid->load(*ds, [this, ds](int r) { return visible(*ds, r); });
    const bool any = grid->rows() > 0;
    one->setEnabled(any);
    all->setEnabled(any);
    if (any)
        grid->selectRange(0, 0);
    return any;
}

void PairListWindow::readCandidate()
{
    candidatesRead(readSide(m_candidates, StringGrid1, SpeedButton1, SpeedButton2));
}

void PairListWindow::readCandidateSet()
{
    listRead(readSide(m_list, StringGrid2, SpeedButton3, SpeedButton4));
}

void PairListWindow::candidatesRead(bool)
{ }
void PairListWindow::listRead(bool)
{ }

void PairListWindow::reread()
{
    readCandidate();
    readCandidateSet();
}

void PairListWindow::CheckBox1Click()
{
    BitBtn7->setEnabled(true);
}

void PairListWindow::BitBtn7Click()
{
    QSet<int> ticked;
    QStringList numbers;
    for (int k = 1; k <= 11; ++k)
        if (CheckBox[k - 1]->isChecked()) {
            ticked.insert(k);
            numbers << QString::number(k);
        }
    if (ticked.isEmpty()) {
        Dialogs::error(QStringLiteral("Не выбран класс обучения"), this);
        return;
    }
    // The filter belongs to this window; it never touches a query another window reads.
    m_classes = ticked;
    FiltrValue = QStringLiteral("classStudy in (") + numbers.join(QLatin1Char(',')) + QLatin1Char(')');
    reread();
    BitBtn7->setEnabled(false);
}

void PairListWindow::inTransaction(const std::function<void()>& fn)
{
    for (int attempt = 0;; ++attempt) {
        try {
            Transaction t;
            fn();
            t.commit();
            return;
        } catch (const DbError& e) {
            if (e.nativeCode() != kDeadlock || attempt > 0)
                throw;
        }
    }
}

void PairListWindow::SpeedButton1Click()
{
    const QList<int> ids = StringGrid1->selectedIds();
    if (ids.isEmpty())
        return;
    // Each statement adds its pupil only when the list does not hold them yet,
    // so two coordinators moving the same pupil at once leave one entry.
    inTransaction([&] {
        for (int id : ids) {
            m_addOne->setParam(QStringLiteral("koordID"), DataMC->userID);
            m_addOne->setParam(QStringLiteral("id"), id);
            m_addOne->exec();
        }
    });
    reread();
}

bool PairListWindow::confirmReplace()
{
    return Dialogs::show(Dialogs::Kind::Warning, QStringLiteral("Warning"),
               QStringLiteral("Существующая заявка будет обнулена и создана новая\n\rПродолжить?"),
               QMessageBox::Yes | QMessageBox::Cancel, this)
        == QMessageBox::Yes;
}

void PairListWindow::removeShown()
{
    const QList<int> ids = StringGrid2->ids();
    if (ids.isEmpty())
        return;
    m_emptySQL->setSqlText(PairSql::removeAll(ids));
    m_emptySQL->exec();
}

void PairListWindow::SpeedButton2Click()
{
    const QList<int> ids = StringGrid1->ids();
    if (ids.isEmpty()) {
        Dialogs::information(QStringLiteral("Нет кандидатов для добавления в заявку"), this);
        return;
    }
    if (m_spec.addAllReplaces) {
        if (!confirmReplace())
            return;
        if (StringGrid2->rows() == 0)
            Dialogs::information(QStringLiteral("Нет участников для исключения из заявки"), this);
    }
    const QString insert = PairSql::addAll(m_spec.fromLevel, m_spec.toLevel, m_spec.status, DataMC->userID, ids);
    inTransaction([&] {
        if (m_spec.addAllReplaces)
            removeShown();
        m_emptySQL->setSqlText(insert);
        m_emptySQL->exec();
    });
    reread();
}

void PairListWindow::SpeedButton3Click()
{
    if (StringGrid2->rows() == 0) {
        Dialogs::information(QStringLiteral("Нет участников для исключения из заявки"), this);
        return;
    }
    if (!confirmReplace())
        return;
    removeShown();
    reread();
}

void PairListWindow::SpeedButton4Click()
{
    const QList<int> ids = StringGrid2->selectedIds();
    if (ids.isEmpty())
        return;
    inTransaction([&] {
        for (int id : ids) {
            m_removeOne->setParam(QStringLiteral("id"), id);
            m_removeOne->exec();
        }
    });
    reread();
}

void PairListWindow::BitBtn4Click()
{
    if (StringGrid2->rows() == 0) {
        Dialogs::error(QStringLiteral("Нет данных для экспорта"), this);
        return;
    }
    // The rows shown (the class filter holds), in the list query's order or in
    // the order of the full names.
    QVector<int> records;
    if (m_spec.exportInNameOrder) {
        const PairList& sorted = StringGrid2->list(0);
        QHash<int, int> recordOf;
        for (int r = 0; r < StringGrid2->rows(); ++r)
            recordOf.insert(StringGrid2->idAt(r), StringGrid2->recordAt(r));
        for (int i = 0; i < sorted.size(); ++i)
            records << recordOf.value(sorted.at(i).id);
    } else {
        for (int r = 0; r < StringGrid2->rows(); ++r)
            records << StringGrid2->recordAt(r);
        std::sort(records.begin(), records.end());
    }

    SheetDescription d;
    d.folder = QStringLiteral("Списки");
    d.prefix = m_spec.exportPrefix;
    d.titles = {SheetTitles::ministry(), SheetTitles::centre(SheetTitles::Centre::MoLineLatin, ExportFlow::areaName()),
        m_spec.exportTitle + QStringLiteral("\n\r") + olympiadName()};
    d.rowHeights = {{2, 40}, {3, 40}};
    d.columns = {
        {QStringLiteral("№ п/п"), 6, QString(), true, {}},
        {QStringLiteral("ФИО участника"), 50, QStringLiteral("fioCalc"), false, {}},
        {m_spec.resultHeader, 15, QStringLiteral("ResultSchool"), true, {}},
        {QStringLiteral("Образовательная организация"), 50, m_spec.listSchoolField, false, {}},
        {QStringLiteral("Класс обучения"), 15, m_spec.listClassStudy, true, {}},
        {QStringLiteral("Класс участия"), 15, m_spec.listClassPart, true, {}},
    };
    d.records = [records](const Dataset&) { return records; };
    const QString path = m_export->exportList(d, m_list, StringGrid2);
    if (!path.isEmpty())
        m_lastExport = path;
}

void PairListWindow::restoreAfterError()
{
    StringGrid1->setEnabled(true);
    StringGrid2->setEnabled(true);
    m_export->abandon();
}
