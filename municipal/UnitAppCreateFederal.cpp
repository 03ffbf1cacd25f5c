/*
 * Builds the municipal-stage application window on the shared two-list window. listSpec supplies
 * the captions, queries and columns, and this class adds a gender filter, a passing-score edit, a
 * per-class score panel and buttons for last years' winners and the class of participation. The
 * base window reads both lists and calls back candidatesRead, listRead and olympiadChanged, which
 * keep the buttons and the score edit in step. bindParams feeds the gender choice into each query
 * it is given. BitBtn2Click rebuilds the list in one transaction, from either the olympiad's
 * passing score or the per-class scores, depending on CheckWinNermo.
 */
#include "municipal/UnitAppCreateFederal.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "municipal/UnitChangeClassPart.h"
#include "municipal/UnitChangeMinWin.h"
#include "municipal/UnitPassingScoreEdit.h"
#include "participants/UnitVictoryOld.h"
#include "ui/Controls.h"
#include "ui/DbGrid.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/RadioGroup.h"

// Gives the shared window everything it needs: window names, the two queries, the column layouts,
// the statement that adds one pupil and the export texts. The level and status numbers go to the
// base as they stand.
PairListSpec TFormAppCreateFederal::listSpec()
{
    PairListSpec s;
    s.objectName = QStringLiteral("FormAppCreateFederal");
    s.caption = QStringLiteral("Контроль формирования списка (заявки) на участие в мероприятиях муниципального этапа");
    s.candidatesLabel = QStringLiteral("Список участников школьного этапа (кандидаты:)");
    s.listLabel = QStringLiteral("Список для заявки на участие в муниципальном этапе:");
    s.closeHint = QStringLiteral("Закрыть окно формирования списка участников муниципального этапа");
    s.exportHint =
        QStringLiteral("Формирование предварительного списка заявки на участие в муниципальном этапе в MS Excel");
    s.candidateQuery = QStringLiteral("GETappCreateFed");
    s.listQuery = QStringLiteral("GETappCreateFedSet");
    s.candidateColumns = {
        {QStringLiteral("ФИО кандидата"), QStringLiteral("fioCalc"), false, 210},
        {QStringLiteral("Класс уч."), QStringLiteral("classStudy"), true, 48},
        {QStringLiteral("Результат"), QStringLiteral("result"), true, 58},
        {QStringLiteral("Образовательная организация"), QStringLiteral("name"), false, 150},
    };
    s.listColumns = {
        {QStringLiteral("ФИО участника"), QStringLiteral("fioCalc"), false, 210},
        {QStringLiteral("Рез.ШЭ"), QStringLiteral("ResultSchool"), true, 58},
        {QStringLiteral("Образовательная организация"), QStringLiteral("name"), false, 150},
        {QStringLiteral("Кл.Об."), QStringLiteral("classStudy"), true, 48},
        {QStringLiteral("Кл.Уч."), QStringLiteral("classPart"), true, 48},
    };
    s.fromLevel = 1;
    s.toLevel = 2;
    s.status = 3;
    s.addOneStatement = QStringLiteral("GETappCreateFedIns");
    s.addAllReplaces = true;
    s.exportPrefix = QStringLiteral(" Предварительный на МЭ ");
    s.exportTitle = QStringLiteral("Предварительный список заявки на участие в муниципальном этапе");
    s.resultHeader = QStringLiteral("Результат школьного этапа");
    s.listSchoolField = QStringLiteral("name");
    s.exportInNameOrder = true;
    s.size = QSize(1280, 720);
    return s;
}

TFormAppCreateFederal::TFormAppCreateFederal(QWidget* parent) : PairListWindow(listSpec(), parent)
{
    // Holds the per-class passing scores of the chosen olympiad; the window owns it and
    // readWinNermo reads it.
    m_winNermo = Dataset::fromCatalog(QStringLiteral("GETwinNermo"), this);

    RadioGroup1 = new RadioGroup(QStringLiteral("Фильтр по гендерному признаку"),
        {QStringLiteral("ВСЕ"), QStringLiteral("M"), QStringLiteral("Ж")}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setColumns(3);
    RadioGroup1->setToolTip(
        QStringLiteral("Фильтр по гендерному признаку (M - отображает юношей, Ж - девушек, ВСЕ - всех М+Ж)"));
    // Starts on "ВСЕ", so the first read is not filtered by gender.
    RadioGroup1->setItemIndex(0);
    connect(RadioGroup1, &RadioGroup::clicked, this, Guard::slot(this, [this] { RadioGroup1Click(); }));

    EditPassingScore = Controls::makeEdit(this, QStringLiteral("EditPassingScore"), Controls::kAnyLength, QString());
    EditPassingScore->setMaximumWidth(90);
    LabelPassingScore = Controls::makeLabel(
        this, QStringLiteral("LabelPassingScore"), QStringLiteral("Проходной балл:"), EditPassingScore);
    BitBtn2 = Controls::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Применить к формированию списка"),
        QStringLiteral("Добавить в заявку всех, удовлетворяющих условию проходного балла"));
    connect(BitBtn2, &QPushButton::clicked, this, Guard::slot(this, [this] { BitBtn2Click(); }));
    CheckWinNermo = new QCheckBox(QStringLiteral("Учитывать баллы для классов участия"), this);
    CheckWinNermo->setObjectName(QStringLiteral("CheckWinNermo"));
    CheckWinNermo->setToolTip(
        QStringLiteral("Учитывать проходные баллы для каждого класса участия при формировании списка заявки"));
    connect(CheckWinNermo, &QCheckBox::clicked, this, Guard::slot(this, [this] { CheckWinNermoClick(); }));
    auto* row = new QHBoxLayout;
    row->addWidget(RadioGroup1);
    row->addWidget(LabelPassingScore);
    row->addWidget(EditPassingScore);
    row->addWidget(BitBtn2);
    row->addWidget(CheckWinNermo);
    row->addStretch(1);
    topArea()->addLayout(row);

    // The per-class passing scores.
    PanelWinNermo = new QFrame(this);
    PanelWinNermo->setObjectName(QStringLiteral("PanelWinNermo"));
    PanelWinNermo->setFrameShape(QFrame::StyledPanel);
    DBGrid3 = new DbGrid(PanelWinNermo);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setSortOnTitleClick(false);
    DBGrid3->setDataset(m_winNermo);
    DBGrid3->setColumns({
        {QStringLiteral("classStudy"), QStringLiteral("Класс"), 50, Qt::AlignCenter},
        {QStringLiteral("prizeWinnerMin"), QStringLiteral("Прох. балл"), 80, Qt::AlignCenter},
    });
    // Only the score can be changed; the row is written back when it is left.
    m_winNermo->setUpdateTable(
        QStringLiteral("tkz_winnermo"), QStringLiteral("id"), {QStringLiteral("prizeWinnerMin")});
    // The delegate writes an accepted score straight into the dataset row; the postPending calls
    // elsewhere flush a row still being edited.
    DBGrid3->setItemDelegate(new ScoreDelegate(
        [this](const QModelIndex& i, double v) { m_winNermo->setValue(i.row(), i.column(), v); }, DBGrid3));
    QLabel* scoresLabel = Controls::makeLabel(PanelWinNermo, QString(), QStringLiteral("Проходные баллы:"), DBGrid3);
    BitBtn3 = Controls::makeButton(PanelWinNermo, QStringLiteral("BitBtn3"), QStringLiteral("Изменить"),
        QStringLiteral("Изменить проходной балл для класса обучения"));
    connect(BitBtn3, &QPushButton::clicked, this, Guard::slot(this, [this] { BitBtn3Click(); }));
    auto* panel = new QVBoxLayout(PanelWinNermo);
    panel->addWidget(scoresLabel);
    panel->addWidget(DBGrid3, 1);
    panel->addWidget(BitBtn3);
    PanelWinNermo->setFixedWidth(190);
    middleRow()->addWidget(PanelWinNermo);

    BitBtn5 = Controls::makeButton(this, QStringLiteral("BitBtn5"), QStringLiteral("Добавить победителей прошлых лет"));
    connect(BitBtn5, &QPushButton::clicked, this, Guard::slot(this, [this] { BitBtn5Click(); }));
    BitBtn6 = Controls::makeButton(this, QStringLiteral("BitBtn6"), QStringLiteral("Изменить класс участия"),
        QStringLiteral("Изменить класс участия (класс участия не может быть меньше класса обучения)"));
    connect(BitBtn6, &QPushButton::clicked, this, Guard::slot(this, [this] { BitBtn6Click(); }));
    // Both buttons go in front of BitBtn4. BitBtn6 is inserted first and BitBtn5 at the same
    // index, which leaves the order BitBtn5, BitBtn6, BitBtn4.
    const int at = buttonRow()->indexOf(BitBtn4);
    buttonRow()->insertWidget(at, BitBtn6);
    buttonRow()->insertWidget(at, BitBtn5);

    start();
    // Sets the panel's visibility and the score edit from the unchecked box and m_anyCandidates,
    // so the per-class panel starts hidden.
    applyPanelState();
}

TFormAppCreateFederal::~TFormAppCreateFederal() = default;

void TFormAppCreateFederal::closeEvent(QCloseEvent* e)
{
    // A score typed into the panel is stored before the window goes.
    DBGrid3->postPending();
    PairListWindow::closeEvent(e);
}

// Sets gender1 and gender2 in whichever query is given, matching names without regard to case; a
// query without them gets nothing set.
void TFormAppCreateFederal::bindParams(Dataset& ds)
{
    // "ВСЕ": both genders; "M": boys (1); "Ж": girls (0).
    static const int pairs[3][2] = {{0, 1}, {1, 1}, {0, 0}};
    // qBound turns no selection (-1) into 0, so an unset group filters as "ВСЕ".
    const int i = qBound(0, RadioGroup1->itemIndex(), 2);
    for (const QString& n : ds.paramNames()) {
        if (n.compare(QLatin1String("gender1"), Qt::CaseInsensitive) == 0)
            ds.setParam(n, pairs[i][0]);
        else if (n.compare(QLatin1String("gender2"), Qt::CaseInsensitive) == 0)
            ds.setParam(n, pairs[i][1]);
    }
}

void TFormAppCreateFederal::olympiadChanged()
{
    // A score still being typed into the per-class grid is stored before its rows are replaced by
    // those of the next olympiad.
    DBGrid3->postPending();
    const int i = DBLookupComboBox1->currentIndex();
    Dataset* subject = DBLookupComboBox1->source();
    // The edit shows the olympiad's stored passing score, or stays empty when no olympiad is
    // chosen (index -1).
    EditPassingScore->setText(i >= 0 ? Scores::text(subject->value(i, QStringLiteral("passingScore"))) : QString());
    readWinNermo();
}

void TFormAppCreateFederal::readWinNermo()
{
    // Closes first, so the session binding and eduID take effect on the next open.
    m_winNermo->close();
    DataMC->session.bind(*m_winNermo);
    m_winNermo->setParam(QStringLiteral("eduID"), olympiadID());
    m_winNermo->open();
}

void TFormAppCreateFederal::candidatesRead(bool any)
{
    // Remembered for applyPanelState, which also runs when the check box changes.
    m_anyCandidates = any;
    BitBtn2->setEnabled(any);
    applyPanelState();
}

void TFormAppCreateFederal::listRead(bool any)
{
    // Changing the class of participation and BitBtn4 both need at least one row on the municipal
    // list.
    BitBtn6->setEnabled(any);
    BitBtn4->setEnabled(any);
}

void TFormAppCreateFederal::applyPanelState()
{
    const bool perClass = CheckWinNermo->isChecked();
    PanelWinNermo->setVisible(perClass);
    // The shared score edit is usable only with candidates and with per-class scores off; in
    // per-class mode BitBtn2Click does not read it.
    EditPassingScore->setEnabled(m_anyCandidates && !perClass);
    LabelPassingScore->setEnabled(m_anyCandidates && !perClass);
}

void TFormAppCreateFederal::CheckWinNermoClick()
{
    applyPanelState();
}

void TFormAppCreateFederal::RadioGroup1Click()
{
    reread();
}

void TFormAppCreateFederal::BitBtn2Click()
{
    // With no candidates it returns before the confirmation and before anything is removed.
    if (StringGrid1->rows() == 0) {
        Dialogs::information(QStringLiteral("Нет кандидатов для добавления в заявку"), this);
        return;
    }
    const bool perClass = CheckWinNermo->isChecked();
    // The score is read before anything is asked or removed: an empty edit
    // (an olympiad without a stored score) or a text that is not a number
    // leaves the list and the olympiad's shared score as they were.
    double score = 0;
    if (!perClass && !Scores::parse(EditPassingScore->text(), &score)) {
        const QString typed = EditPassingScore->text().trimmed();
        Dialogs::error(typed.isEmpty() ? QStringLiteral("Не указан проходной балл")
                                       : QStringLiteral("Проходной балл \"%1\" не является числом").arg(typed),
            this);
        EditPassingScore->setFocus();
        return;
    }
    // A refusal re-reads the lists and restores the panel state without writing anything.
    if (!confirmReplace()) {
        reread();
        applyPanelState();
        return;
    }
    // A per-class score still in the grid is stored before the per-class insert runs; that insert
    // is given no score parameter.
    DBGrid3->postPending();
    // An empty municipal list is only reported; the rebuild goes on and inserts.
    if (StringGrid2->rows() == 0)
        Dialogs::information(QStringLiteral("Нет участников для исключения из заявки"), this);

    // Removing and inserting succeed together or not at all.  The inserts
    // skip pupils already on the list (those of classes the filter hides).
    inTransaction([&] {
        removeShown();
        std::unique_ptr<Dataset> ins;
        // Per-class mode inserts with INSappCreateFedPass1. Otherwise the typed score is first
        // stored on the olympiad (UPDappCreateFedPass), then INSappCreateFedPass runs.
        if (perClass) {
            ins.reset(Dataset::fromCatalog(QStringLiteral("INSappCreateFedPass1")));
        } else {
            std::unique_ptr<Dataset> upd(Dataset::fromCatalog(QStringLiteral("UPDappCreateFedPass")));
            upd->setParam(QStringLiteral("passingScore"), score);
            upd->setParam(QStringLiteral("id"), olympiadID());
            upd->exec();
            ins.reset(Dataset::fromCatalog(QStringLiteral("INSappCreateFedPass")));
        }
        // Both inserts get the session binding, the coordinator, the olympiad twice (eduID1 and
        // eduID2) and the gender pair of the current filter.
        DataMC->session.bind(*ins);
        ins->setParam(QStringLiteral("koordID"), DataMC->userID);
        ins->setParam(QStringLiteral("eduID1"), olympiadID());
        ins->setParam(QStringLiteral("eduID2"), olympiadID());
        bindParams(*ins);
        ins->exec();
    });
    if (!perClass) {
        // The olympiad's stored score is what the edit shows from now on.
        DBLookupComboBox1->source()->close();
        // The combo emits no signals while its source is reopened and its key restored, so the
        // reopen is not passed on as an olympiad change.
        QSignalBlocker block(DBLookupComboBox1);
        const int id = olympiadID();
        DBLookupComboBox1->source()->open();
        DBLookupComboBox1->setKeyValue(id);
        EditPassingScore->setText(Scores::text(score));
    }
    reread();
    applyPanelState();
}

void TFormAppCreateFederal::BitBtn3Click()
{
    // A score typed directly into the grid is stored first, so the dialog opens with the current
    // value.
    DBGrid3->postPending();
    const int row = m_winNermo->current();
    if (row < 0)
        return;
    const QString cls = m_winNermo->value(row, QStringLiteral("classStudy")).toString();
    TFormChangeMinWin dlg(this);
    dlg.Label1->setText(QStringLiteral("Класс обучения - ") + cls);
    dlg.Label2->setText(QStringLiteral("Олимпиада: ") + olympiadName());
    dlg.BitBtn1->setToolTip(QStringLiteral("Изменить проходной балл для ") + cls + QStringLiteral(" класса обучения"));
    dlg.Edit1->setText(Scores::text(m_winNermo->value(row, QStringLiteral("prizeWinnerMin"))));
    if (dlg.exec() != QDialog::Accepted)
        return;
    double score = 0;
    // A text that is not a number skips the update and reaches the error box with an empty cause;
    // a failed update gives its error text as the cause.
    bool stored = Scores::parse(dlg.Edit1->text(), &score);
    QString cause;
    if (stored) {
        try {
            std::unique_ptr<Dataset> upd(Dataset::fromCatalog(QStringLiteral("UPDwinNermo")));
            upd->setParam(QStringLiteral("prizeWinnerMin"), score);
            upd->setParam(QStringLiteral("id"), m_winNermo->value(row, QStringLiteral("id")));
            upd->exec();
        } catch (const std::exception& e) {
            stored = false;
            cause = errorText(e);
        }
    }
    if (!stored)
        Dialogs::errorWithCause(QStringLiteral("Ошибка обновления данных"), cause, this);
    // Re-reads in both cases, then puts the cursor back at the same row index.
    readWinNermo();
    m_winNermo->setCurrent(row);
}

void TFormAppCreateFederal::BitBtn5Click()
{
    TFormVictoryOld dlg(this);
    dlg.eduID = olympiadID();
    dlg.Label1->setText(olympiadName() + QStringLiteral(". Победители"));
    // Only an accepted dialog re-reads the lists.
    if (dlg.exec() == QDialog::Accepted)
        reread();
}

void TFormAppCreateFederal::BitBtn6Click()
{
    // The row the user clicked last, wherever a Shift range around it starts.
    const int id = StringGrid2->currentId();
    if (id < 0)
        return;
    // Columns of the list: 0 name, 3 class of study, 4 class of participation.
    const QString name = StringGrid2->textOf(id, 0);
    TFormChangeClassPart dlg(this);
    dlg.Panel2->setText(name);
    // A blank class of participation leaves the dialog with nothing selected. Class k preselects
    // item k-1, so 9 selects item 8, labelled "9".
    if (!StringGrid2->blankOf(id, 4))
        dlg.RadioGroup1->setItemIndex(int(StringGrid2->numberOf(id, 4)) - 1);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const int chosen = dlg.chosenClass();
    // 0 is what chosenClass gives when no item is selected.
    if (chosen <= 0)
        return;
    // Checked only when the class of study is filled. With class of study 9, choosing 8 is refused
    // and nothing is stored; 9 or above is stored.
    if (!StringGrid2->blankOf(id, 3) && chosen < StringGrid2->numberOf(id, 3)) {
        Dialogs::error(QStringLiteral("Класс участия не может быть меньше класса обучения"), this);
        return;
    }
    std::unique_ptr<Dataset> set(Dataset::fromCatalog(QStringLiteral("SetClassPart")));
    set->setParam(QStringLiteral("classPart"), chosen);
    set->setParam(QStringLiteral("id"), id);
    set->exec();
    // Re-reads the list and selects the first row whose name matches, because row positions can
    // change.
    readCandidateSet();
    for (int r = 0; r < StringGrid2->rows(); ++r)
        if (StringGrid2->text(r, 0) == name) {
            StringGrid2->selectRange(r, r);
            break;
        }
}
