#include "staff/UnitListExpertM.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "ui/Controls.h"
#include "ui/ProgressLabel.h"

TFormListExpertM* FormListExpertM = nullptr;

// ---------------------------------------------------------------- the shared window

TFormListAccounts::TFormListAccounts(const Kind& kind, QWidget* parent)
    : QWidget(parent),
      m_kind(kind),
      m_ds(Dataset::fromCatalog(kind.query, this))
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    if (m_kind.addCalcFields)
        m_kind.addCalcFields(m_ds);

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(kind.caption);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setDataset(m_ds);
    DBGrid1->setColumns(kind.columns);
    DBGrid1->setRowSelect(true);
    DBGrid1->setMultiSelect(false);
    // Blocked accounts are painted silver.
    m_ds->model()->rowColor = [this](int row) -> QColor {
        const QVariant v = m_ds->value(row, QStringLiteral("isActive"));
        return !v.isNull() && v.toInt() == 0 ? QColor(192, 192, 192) : QColor();
    };
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this, [this](int, const QString&) { BitBtn2Click(); });

    ProgressBar1 = new ProgressLabel(this);
    m_xls = std::make_unique<SheetExporter>(ProgressBar1, this);

    BitBtn1 = Controls::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                                   QStringLiteral("Закрыть режим просмотра списка ШК"));
    BitBtn2 = Controls::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("(Де)Активировать"),
                                   QStringLiteral("Изменить активность координатора на противоположенную"));
    BitBtn4 = Controls::makeButton(this, QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"),
                                   QStringLiteral("Экспорт списка в MS Excel"));
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn4})
        b->setStatusTip(b->toolTip());
    connect(BitBtn1, &QPushButton::clicked, this, &TFormListAccounts::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormListAccounts::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormListAccounts::BitBtn4Click);

    m_buttons = new QHBoxLayout;
    m_buttons->addWidget(ProgressBar1, 1);
    m_buttons->addWidget(BitBtn2);
    m_buttons->addWidget(BitBtn4);
    m_buttons->addWidget(BitBtn1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    v->addLayout(m_buttons);
    resize(900, 500);
}

TFormListAccounts::~TFormListAccounts() = default;

void TFormListAccounts::FormCreate()
{
    readData();
}

void TFormListAccounts::readData()
{
    m_ds->close();
    m_ds->setParam(QStringLiteral("areaID"), DataMC->areaID);
    m_ds->open();
    updateButtons();
}

void TFormListAccounts::updateButtons()
{
    enableForRows(m_ds->recordCount() > 0);
}

void TFormListAccounts::enableForRows(bool hasRows)
{
    BitBtn4->setEnabled(hasRows);
    BitBtn2->setEnabled(hasRows);
}

void TFormListAccounts::changeActive()
{
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("changeActiveUser")));
    q->setParam(QStringLiteral("id"), m_ds->value(QStringLiteral("id")));
    q->exec();
}

void TFormListAccounts::BitBtn1Click()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TFormListAccounts::BitBtn2Click()
{
    if (m_ds->current() < 0)
        return;
    changeActive();
    // The same row number after the reload: the order has not changed.
    const int row = m_ds->current();
    readData();
    m_ds->setCurrent(row);
}

void TFormListAccounts::DBGrid1TitleClick(const QString& field)
{
    DBGrid1->clickTitle(field);
}

SheetDescription TFormListAccounts::sheet() const
{
    const QString area = SheetTitles::areaName();
    SheetDescription d;
    d.prefix = m_kind.filePrefix + area;
    d.titles = {SheetTitles::ministry(), SheetTitles::centre(), m_kind.sheetTitle + area};
    d.columns = m_kind.sheet;
    d.rowFill = SheetDescription::fillWhen(QStringLiteral("isActive"), 0, SheetColors::Inactive);
    return d;
}

void TFormListAccounts::BitBtn4Click()
{
    m_xls->exportList(sheet(), m_ds, DBGrid1);
}

// ---------------------------------------------------------------- the expert lists

QList<GridColumn> expertGridColumns()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {QStringLiteral("subject"), QStringLiteral("Предметная обл."), 140, left},
        {QStringLiteral("fioCalc"), QStringLiteral("ФИО эксперта"), 220, left},
        {QStringLiteral("phoneCalc"), QStringLiteral("№ телефона"), 140, left},
        {QStringLiteral("email"), QStringLiteral("E-Mail"), 160, left},
        {QStringLiteral("isActiveCRT"), QStringLiteral("Активн."), 60, centre},
        {QStringLiteral("nameSchool"), QStringLiteral("ОО"), 240, left},
    };
}

void expertCalcFields(Dataset* ds)
{
    TDataMC::addFioCalc(ds);
    TDataMC::addPhoneCalc(ds);
}

QList<SheetColumn> expertSheetColumns()
{
    return {
        {QStringLiteral("№ п/п"), 5, QString(), false, {}},
        {QStringLiteral("Предметная область"), 30, QStringLiteral("subject"), false, {}},
        {QStringLiteral("ФИО эксперта"), 40, QStringLiteral("fioCalc"), false, {}},
        {QStringLiteral("№ телефона"), 15, QStringLiteral("phoneCalc"), false, {}},
        {QStringLiteral("E-Mail"), 30, QStringLiteral("email"), false, {}},
        {QStringLiteral("Образовательная организация"), 45, QStringLiteral("nameSchool"), false, {}},
        {QStringLiteral("Активность в АИС"), 11, QStringLiteral("isActiveCRT"), true, {}},
    };
}

TFormListExpertM::TFormListExpertM(QWidget* parent)
    : TFormListAccounts(Kind{QStringLiteral("FormListExpertM"),
                             QStringLiteral("Список экспертов муниципального этапа"),
                             QStringLiteral("GETlistExpertM"),
                             expertCalcFields,
                             expertGridColumns(),
                             QStringLiteral("Муниципальные эксперты. "),
                             QStringLiteral("Список муниципальных экспертов. "),
                             expertSheetColumns()},
                        parent)
{
    FormListExpertM = this;
    FormCreate();
}

TFormListExpertM::~TFormListExpertM()
{
    if (FormListExpertM == this)
        FormListExpertM = nullptr;
}
