/*
 * A two-grid window: candidates on the left and the entries of a list on the right, both read for
 * the olympiad chosen in the combo. The constructor makes the datasets and builds the widgets.
 * start(), called later, opens the olympiads, picks the first one, reads both sides and only then
 * connects the combo. readSide reads one dataset into its grid through the class filter in
 * visible() and turns that side's move buttons on or off. Each move changes the database, single
 * moves inside a retried transaction, and then rereads both sides. Derived windows bind extra
 * parameters in bindParams and can react to a read through candidatesRead and listRead.
 */
#include "forms/PairList.h"

#include <QHBoxLayout>
#include <QLabel>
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
#include "forms/Footer.h"
#include "ui/ClassChecks.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"

namespace {

// Runs of a move that meets a deadlock with another coordinator's move.
constexpr int kAttempts = 2;

}   // namespace

PairListWindow::PairListWindow(PairListSpec spec, QWidget* parent) : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(m_spec.objectName);
    setWindowTitle(m_spec.caption);
    // The olympiad list uses a fixed catalogue query. The candidate and list queries and the
    // add-one statement come from the spec.
    m_subject = Dataset::fromCatalog(QStringLiteral("GETsubject"), this);
    m_candidates = Dataset::fromCatalog(m_spec.candidateQuery, this);
    m_list = Dataset::fromCatalog(m_spec.listQuery, this);
    m_addOne = Dataset::fromCatalog(m_spec.addOneStatement, this);
    m_removeOne = Dataset::fromCatalog(QStringLiteral("GETappCreateRegRemove"), this);
    m_emptySQL = new Dataset(this);
    m_emptySQL->setObjectName(QStringLiteral("emptySQL"));
    // Both sides get the calculated field that the export's name column reads as "fioCalc".
    TDataMC::addFioCalc(m_candidates);
    TDataMC::addFioCalc(m_list);
    // buildUi runs last because it hands m_subject to the combo.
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
    // Only the combo's source is set here; its keyChanged is connected in start() after the first
    // fill.
    DBLookupComboBox1->setSource(m_subject, QStringLiteral("id"), QStringLiteral("name"));
    QLabel* eduLabel = Controls::makeLabel(
        this, QString(), QStringLiteral("Общеобразовательное мероприятие (олимпиада):"), DBLookupComboBox1);
    auto* eduRow = new QHBoxLayout;
    eduRow->addWidget(eduLabel);
    eduRow->addWidget(DBLookupComboBox1, 1);
    lay->addLayout(eduRow);

    m_top = new QVBoxLayout;
    lay->addLayout(m_top);

    GroupBoxClass = new ClassChecks(QStringLiteral("Показать классы обучения"), ClassChecks::all(), this);
    connect(GroupBoxClass, &ClassChecks::clicked, this, Guard::slot(this, [this] { CheckBox1Click(); }));
    BitBtn7 = Controls::makeButton(GroupBoxClass, QStringLiteral("BitBtn7"), QStringLiteral("Применить"),
        QStringLiteral("Применить значение фильтра к отображению данных"));
    // Apply stays disabled until a class box is clicked.
    BitBtn7->setEnabled(false);
    connect(BitBtn7, &QPushButton::clicked, this, Guard::slot(this, [this] { BitBtn7Click(); }));
    GroupBoxClass->addTrailing(BitBtn7);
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
    // When either field is not among the list's columns, no colour rule is set.
    if (study >= 0 && part >= 0)
        StringGrid2->rowColor = [study, part](const PairGrid& g, int id) {
            // A blank class on either side gives no colour. Otherwise, for example, study 9 and
            // participation 8 paints the row light red.
            if (g.blankOf(id, study) || g.blankOf(id, part))
                return QColor();
            return g.numberOf(id, study) > g.numberOf(id, part) ? QColor(240, 128, 128) : QColor();
        };
    LabelCandidates = Controls::makeLabel(this, QStringLiteral("LabelCandidates"), m_spec.candidatesLabel, StringGrid1);
    LabelList = Controls::makeLabel(this, QStringLiteral("LabelList"), m_spec.listLabel, StringGrid2);
    // A screen reader names each grid by the label above it.
    StringGrid1->setAccessibleName(m_spec.candidatesLabel);
    StringGrid2->setAccessibleName(m_spec.listLabel);

    auto makeMove = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setStatusTip(hint);
        b->setMinimumWidth(40);
        // The move buttons stay off until readSide finds rows on their side.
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
    // A double click on a row moves it as its side's button does.
    Guard::pressOnDoubleClick(StringGrid1, SpeedButton1);
    Guard::pressOnDoubleClick(StringGrid2, SpeedButton4);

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

    // The footer object is local; its widgets belong to the window, and its row is kept in
    // m_buttons.
    Footer footer(this, Footer::closeText(m_spec.closeHint));
    footer.addNote(new QLabel(QStringLiteral("Выделение группы: Shift+Left Mouse Key"), this));
    BitBtn4 = footer.addExport(
        {QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"), m_spec.exportHint}, [this] { BitBtn4Click(); });
    BitBtn1 = footer.closeButton();
    ProgressBar1 = footer.progress();
    Lb = ProgressBar1->label();
    m_export = std::make_unique<ExportFlow>(ProgressBar1, this);
    m_buttons = footer.row();
    lay->addLayout(m_buttons);
    resize(m_spec.size);
}

void PairListWindow::start()
{
    Guard::run(this, [this] {
        {
            // The blocker keeps the first choice from emitting keyChanged; the reads below are
            // started explicitly instead.
            QSignalBlocker block(DBLookupComboBox1);
            m_subject->open();
            if (m_subject->recordCount() > 0)
                DBLookupComboBox1->setCurrentIndex(0);
        }
        olympiadChanged();
        reread();
    });
    // The connection is made outside the guarded block, so it exists even when the first read
    // fails.
    connect(
        DBLookupComboBox1, &DbLookupCombo::keyChanged, this, Guard::slot(this, [this] { DBLookupComboBox1CloseUp(); }));
}

int PairListWindow::olympiadID() const
{
    // With no olympiad chosen the key is invalid and converts to 0.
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
    DataMC->session.bind(ds);
    // Any parameter named eduID1 or eduID2, in any letter case, takes the olympiad id. Queries
    // without such parameters are left as the session bound them.
    for (const QString& n : ds.paramNames())
        if (n.compare(QLatin1String("eduID1"), Qt::CaseInsensitive) == 0
            || n.compare(QLatin1String("eduID2"), Qt::CaseInsensitive) == 0)
            ds.setParam(n, olympiadID());
}

bool PairListWindow::visible(const Dataset& ds, int record) const
{
    // With no class filter applied, every record passes. With a filter, a record with a null
    // classStudy is hidden.
    if (m_classes.isEmpty())
        return true;
    const QVariant v = ds.value(record, QStringLiteral("classStudy"));
    return !v.isNull() && m_classes.contains(v.toInt());
}

bool PairListWindow::readSide(Dataset* ds, PairGrid* grid, QToolButton* one, QToolButton* all)
{
    // The dataset is closed before binding so the new parameters take effect on open.
    ds->close();
    grid->clear();
    // No moves over an empty grid, whether the read below finds rows or fails.
    one->setEnabled(false);
    all->setEnabled(false);
    bindCommon(*ds);
    // bindParams runs after bindCommon, so a derived window can override the common values.
    bindParams(*ds);
    // If open or load throws, the grid is already empty and both buttons are already off.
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
    try {
        // The candidates are read first. An error on the list side propagates after the candidates
        // are already shown.
        readCandidate();
    } catch (...) {
        // The list was read for the olympiad shown before: left as it is, its
        // rows would stand under another olympiad's name, and "<" would
        // remove entries the coordinator does not mean.
        StringGrid2->clear();
        SpeedButton3->setEnabled(false);
        SpeedButton4->setEnabled(false);
        throw;
    }
    readCandidateSet();
}

void PairListWindow::CheckBox1Click()
{
    // Any click on a class box only enables Apply; the filter changes when Apply is pressed.
    BitBtn7->setEnabled(true);
}

void PairListWindow::BitBtn7Click()
{
    const QList<int> classes = GroupBoxClass->classes();
    // An empty choice shows an error and keeps the filter already in force.
    if (classes.isEmpty()) {
        Dialogs::error(QStringLiteral("Не выбран класс обучения"), this);
        return;
    }
    // The filter belongs to this window; it never touches a query another window reads.
    m_classes = QSet<int>(classes.begin(), classes.end());
    FiltrValue = QStringLiteral("classStudy in (") + PairSql::idList(classes) + QLatin1Char(')');
    reread();
    // Apply is disabled only once the reread has succeeded, so a failed reread leaves it available
    // to retry.
    BitBtn7->setEnabled(false);
}

void PairListWindow::inTransaction(const std::function<void()>& fn)
{
    Transaction::run(fn, kAttempts);
}

void PairListWindow::rereadAfterFailure()
{
    try {
        reread();
    } catch (const std::exception&) {
        // A side that could not be read stays empty; the failure already being reported says why.
    }
}

void PairListWindow::rereadAfterChange()
{
    try {
        reread();
    } catch (const DbError& e) {
        // A DbError that worthShowing rejects is rethrown as it is. Other exception types are not
        // caught.
        if (!worthShowing(e))
            throw;
        // The change is committed: without saying so the box reads as if the
        // move had failed, and a coordinator would make it once more.
        throw DbError(changeStoredText() + QStringLiteral("\n\r") + e.message(), e.nativeCode());
    }
}

QString PairListWindow::changeStoredText()
{
    return QStringLiteral("Изменения заявки сохранены в БД, но списки не удалось прочитать заново:");
}

void PairListWindow::SpeedButton1Click()
{
    // Only the selected candidates are added, and an empty selection does nothing.
    const QList<int> ids = StringGrid1->selectedIds();
    if (ids.isEmpty())
        return;
    // Each statement adds its pupil only when the list does not hold them yet,
    // so two coordinators moving the same pupil at once leave one entry.
    inTransaction([&] {
        for (int id : ids) {
            // The coordinator is the signed-in user and is bound on every run, next to the
            // candidate's id.
            m_addOne->setParam(QStringLiteral("koordID"), DataMC->userID);
            m_addOne->setParam(QStringLiteral("id"), id);
            m_addOne->exec();
        }
    });
    // When the transaction throws, the exception leaves before any reread.
    rereadAfterChange();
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
    // Only the ids shown are removed, so entries hidden by the class filter stay.
    const QList<int> ids = StringGrid2->ids();
    if (ids.isEmpty())
        return;
    m_emptySQL->setSqlText(PairSql::removeAll(ids));
    m_emptySQL->exec();
}

void PairListWindow::SpeedButton2Click()
{
    if (StringGrid1->ids().isEmpty()) {
        Dialogs::information(QStringLiteral("Нет кандидатов для добавления в заявку"), this);
        return;
    }
    if (m_spec.addAllReplaces) {
        if (!confirmReplace())
            return;
        // With an empty list this only informs the user; the replacement still goes on.
        if (StringGrid2->rows() == 0)
            Dialogs::information(QStringLiteral("Нет участников для исключения из заявки"), this);
    }
    // Replacing removes the shown list first and reads both sides again, so
    // the pupils who were on it are candidates once more and go back on it.
    // A second run after a deadlock starts from what the database holds then.
    int run = 0;
    const auto work = [&] {
        // A second run rereads first, so it works from what the database holds at that moment.
        if (run++ > 0)
            reread();
        if (m_spec.addAllReplaces) {
            removeShown();
            reread();
        }
        // The candidates are taken from the grid as just reread, with the class filter still
        // applied. If none remain after replacing, only the removal is made.
        const QList<int> ids = StringGrid1->ids();
        if (ids.isEmpty())
            return;
        m_emptySQL->setSqlText(PairSql::addAll(m_spec.fromLevel, m_spec.toLevel, m_spec.status, DataMC->userID, ids));
        m_emptySQL->exec();
    };
    try {
        inTransaction(work);
    } catch (...) {
        // The grids are reread to show the database's state, and then the original error is
        // rethrown.
        rereadAfterFailure();
        throw;
    }
    rereadAfterChange();
}

void PairListWindow::SpeedButton3Click()
{
    if (StringGrid2->rows() == 0) {
        Dialogs::information(QStringLiteral("Нет участников для исключения из заявки"), this);
        return;
    }
    // Removing all asks nothing in either window: only adding all and the
    // rebuild of the municipal list, which replace the list, ask first.
    removeShown();
    rereadAfterChange();
}

void PairListWindow::SpeedButton4Click()
{
    // Only the selected entries are removed; one statement runs per id inside the transaction.
    const QList<int> ids = StringGrid2->selectedIds();
    if (ids.isEmpty())
        return;
    inTransaction([&] {
        for (int id : ids) {
            m_removeOne->setParam(QStringLiteral("id"), id);
            m_removeOne->exec();
        }
    });
    rereadAfterChange();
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
    // Name order follows how column 0's pair list sorts, and each id is mapped back to its dataset
    // record through the grid's rows.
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
        // Otherwise the shown records are sorted ascending, which is the dataset's order. For
        // example, shown records 5, 2, 9 export as 2, 5, 9.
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
    // The record list is captured by value, so the exported rows are fixed to what was shown when
    // the export began.
    d.records = [records](const Dataset&) { return records; };
    const QString path = m_export->exportList(d, m_list, StringGrid2);
    // An empty path leaves the last export's path as it was.
    if (!path.isEmpty())
        m_lastExport = path;
}

void PairListWindow::restoreAfterError()
{
    // Both grids are enabled again, and the export flow is told to abandon its work.
    StringGrid1->setEnabled(true);
    StringGrid2->setEnabled(true);
    m_export->abandon();
}
