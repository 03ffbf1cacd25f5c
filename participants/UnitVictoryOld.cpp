/*
 * Dialog that lists past winners from GETvictoryOld for the olympiad in eduID and copies the
 * selected ones with GETappCreateFedInsVictory. The radio pair picks one or two past years. A
 * click on it re-reads the list, as does every showing of the dialog, so eduID takes effect if set
 * before the dialog is shown. The add button inserts every selected row in one transaction and
 * then accepts; cancel only rejects.
 */
#include "participants/UnitVictoryOld.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Transaction.h"
#include "forms/Guard.h"
#include "ui/Controls.h"
#include "ui/DbGrid.h"
#include "ui/Dialogs.h"

TFormVictoryOld::TFormVictoryOld(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormVictoryOld"));
    setWindowTitle(QStringLiteral("Выбор победителей прошлых лет для включения в заявку"));
    m_winners = Dataset::fromCatalog(QStringLiteral("GETvictoryOld"), this);
    // m_insert is created once and reused for each inserted row with fresh parameters.
    m_insert = Dataset::fromCatalog(QStringLiteral("GETappCreateFedInsVictory"), this);
    // The calculated fioCalc field is added before the grid is bound, because the grid's first
    // column shows it.
    TDataMC::addFioCalc(m_winners);

    RadioGroup1 = new QGroupBox(QStringLiteral("Отобразить победителей муниципального этапа"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* choices = new QHBoxLayout(RadioGroup1);
    auto* group = new QButtonGroup(RadioGroup1);
    const QString items[2] = {QStringLiteral("За один прошлый год"), QStringLiteral("За два прошлых года")};
    for (int i = 0; i < 2; ++i) {
        RadioItem[i] = new QRadioButton(items[i], RadioGroup1);
        RadioItem[i]->setObjectName(QStringLiteral("Item%1").arg(i));
        // Button ids 0 and 1 match the RadioItem index, but readData only checks whether
        // RadioItem[1] is checked.
        group->addButton(RadioItem[i], i);
        choices->addWidget(RadioItem[i]);
    }
    // One past year is the default, so the first read uses period2 = 1.
    RadioItem[0]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, Guard::slot(this, [this] { readData(); }));

    Label1 = Controls::makeLabel(this, QStringLiteral("Label1"), QString());
    Label1->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(windowTitle());
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setDataset(m_winners);
    DBGrid1->setColumns({
        {QStringLiteral("fioCalc"), QStringLiteral("ФИО участника (победителя)"), 280,
            Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("classStudy"), QStringLiteral("Кл.Об"), 50, Qt::AlignCenter},
        {QStringLiteral("result"), QStringLiteral("Результат"), 70, Qt::AlignCenter},
        {QStringLiteral("name"), QStringLiteral("Образовательная организация"), 260, Qt::AlignLeft | Qt::AlignVCenter},
    });
    DBGrid1->setRowSelect(true);
    // Several winners can be picked at once, and addVictory inserts every selected row.
    DBGrid1->setMultiSelect(true);
    auto* note = new QLabel(QStringLiteral("Выделение группы: Ctrl+Left Mouse Key"), this);

    BitBtn1 = Controls::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Добавить выбранных"),
        QStringLiteral("Добавить в заявку выбранных"));
    // As the default button, Enter adds the selected winners.
    BitBtn1->setDefault(true);
    BitBtn2 = Controls::makeButton(
        this, QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QStringLiteral("Отмена добавления"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    Controls::column(this, {RadioGroup1, Label1, DBGrid1, buttons});
    resize(760, 480);
}

TFormVictoryOld::~TFormVictoryOld() = default;

void TFormVictoryOld::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Reading on each show uses the eduID the caller set after construction.
    Guard::run(this, [this] { readData(); });
}

void TFormVictoryOld::readData()
{
    // The dataset is closed before its parameters change, so open runs the query again.
    m_winners->close();
    DataMC->session.bind(*m_winners);
    m_winners->setParam(QStringLiteral("eduID1"), eduID);
    m_winners->setParam(QStringLiteral("eduID2"), eduID);
    m_winners->setParam(QStringLiteral("period1"), 1);
    // period1 and period2 bound the past years shown: one year gives 1 and 1, two years give 1 and
    // 2.
    m_winners->setParam(QStringLiteral("period2"), RadioItem[1]->isChecked() ? 2 : 1);
    m_winners->open();
    // With no winners there is nothing to add, so the add button is disabled.
    BitBtn1->setEnabled(m_winners->recordCount() > 0);
}

bool TFormVictoryOld::addVictory()
{
    // The selected grid row numbers are used directly as record indices of m_winners.
    const QList<int> rows = DBGrid1->selectedRows();
    if (rows.isEmpty()) {
        Dialogs::information(QStringLiteral("Нет выбранных кандидатов для добавления в заявку"), this);
        return false;
    }
    // All chosen rows or none.  Each statement skips a pupil already on this
    // year's list, so a pupil who won in both years is added once.
    Transaction t;
    for (int r : rows) {
        m_insert->setParam(QStringLiteral("id"), m_winners->value(r, QStringLiteral("id")));
        // Each inserted row records the current user as koordID.
        m_insert->setParam(QStringLiteral("koordID"), DataMC->userID);
        m_insert->exec();
    }
    // commit is reached only when every insert succeeded. An exception from exec skips it and
    // reaches Guard::run in BitBtn1Click.
    t.commit();
    return true;
}

void TFormVictoryOld::BitBtn1Click()
{
    // The dialog closes with OK also when nothing was chosen; not when the database refused.
    if (Guard::run(this, [this] { addVictory(); }))
        accept();
}
