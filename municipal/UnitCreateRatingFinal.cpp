/*
 * Drives the final municipal rating window. The olympiad and group combos choose what is read, the
 * group's stored settings preset the gender, health and class filters, and readData reads m_rating
 * through RatingQueries with those filters. Scores, class of participation and status are edited
 * in the grid or in a separate dialog, only while the olympiad's permission allows. ThresholdPanel
 * previews typed thresholds and its button applies them through ThresholdPass; import is previewed
 * before storing, and export writes the listed rows. m_loading stops the combos re-reading while
 * code fills them, and each writing handler posts typed values first.
 */
#include "municipal/UnitCreateRatingFinal.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QVBoxLayout>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ExportFlow.h"
#include "municipal/RatingDelegate.h"
#include "municipal/RatingSheet.h"
#include "municipal/ScoreChart.h"
#include "municipal/ScoreImport.h"
#include "municipal/StatusMenu.h"
#include "municipal/ThresholdPanel.h"
#include "municipal/UnitCreateRatingFinalEdit.h"
#include "municipal/UnitPassingScoreEdit.h"
#include "municipal/UnitScoreImportPreview.h"
#include "ui/ClassChecks.h"
#include "ui/Controls.h"
#include "ui/DatasetModel.h"
#include "ui/DbGrid.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"
#include "ui/RadioGroup.h"

TFormCreateRatingFinal::TFormCreateRatingFinal(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormCreateRatingFinal"));
    setWindowTitle(QStringLiteral("Формирование окончательного рейтинга муниципального этапа"));

    // All datasets are children of the window. fioCalc is added to m_rating before the grid's
    // columns refer to it; its update table is set by setTableMode.
    m_edu = Dataset::fromCatalog(QStringLiteral("EDUwoc"), this);
    m_group = Dataset::fromCatalog(QStringLiteral("GETgroup"), this);
    m_groupInit = Dataset::fromCatalog(QStringLiteral("GETgroupInit"), this);
    m_permission = Dataset::fromCatalog(QStringLiteral("GETpermissionR"), this);
    m_rating = Dataset::fromCatalog(QStringLiteral("GETcreateRaitngFinal"), this);
    m_updStatus = Dataset::fromCatalog(QStringLiteral("UPDstatus"), this);
    m_updStatusResult = Dataset::fromCatalog(QStringLiteral("UPDstatusResult"), this);
    TDataMC::addFioCalc(m_rating);

    buildUi();
    // A first read that fails leaves the window open with an empty list and the error box.
    Guard::run(this, [this] { FormCreate(); });
}

TFormCreateRatingFinal::~TFormCreateRatingFinal() = default;

// Wraps a slot in Guard::slot. A writing handler first commits an open grid editor and posts the
// pending row, so the action works on what was typed.
std::function<void()> TFormCreateRatingFinal::handler(std::function<void()> fn, bool writes)
{
    if (!writes)
        return Guard::slot(this, std::move(fn));
    return Guard::slot(this, [this, fn = std::move(fn)] {
        DBGrid1->commitOpenEditor();
        m_rating->postPending();
        fn();
    });
}

void TFormCreateRatingFinal::buildUi()
{
    // Olympiad and regulated group.
    DBLookupComboBox1 = new DbLookupCombo(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setSource(m_edu, QStringLiteral("id"), QStringLiteral("nameEdu"));
    DBLookupListGroup = new DbLookupCombo(this);
    DBLookupListGroup->setObjectName(QStringLiteral("DBLookupListGroup"));
    DBLookupListGroup->setSource(m_group, QStringLiteral("id"), QStringLiteral("groupList"));
    auto* top = new QHBoxLayout;
    // Each combo gets a caption label, a minimum width of 300 and the stretch.
    for (auto [combo, caption] :
        {std::pair {DBLookupComboBox1, "Олимпиада:"}, std::pair {DBLookupListGroup, "Регламентированная группа:"}}) {
        combo->setMinimumWidth(300);
        top->addWidget(Controls::makeLabel(this, QString(), QString::fromUtf8(caption), combo));
        top->addWidget(combo, 1);
    }
    // Choices made by the user re-read; those made while loading do not.
    connect(DBLookupComboBox1, &DbLookupCombo::keyChanged, this, handler([this] {
        if (!m_loading)
            DBLookupComboBox1CloseUp();
    }));
    connect(DBLookupListGroup, &DbLookupCombo::keyChanged, this, handler([this] {
        if (!m_loading)
            DBLookupListGroupCloseUp();
    }));

    GroupBoxClass =
        new ClassChecks(QStringLiteral("Класс обучения (может не совпадать с классом участия):"), {11}, this);
    // Ticking a class re-reads; readData refuses when no class is left ticked.
    connect(GroupBoxClass, &ClassChecks::clicked, this, handler([this] { readData(); }));

    // Filters and edit mode.
    auto radio = [this](const char* name, const QString& title, const QStringList& items, int index) {
        auto* g = new RadioGroup(title, items, this);
        g->setObjectName(QLatin1String(name));
        g->setItemIndex(index);
        return g;
    };
    RadioGroupGender = radio("RadioGroupGender", QStringLiteral("Гендерный признак:"),
        {QStringLiteral("ВСЕ"), QStringLiteral("Ж"), QStringLiteral("М")}, 0);
    RadioGroupOVZ = radio("RadioGroupOVZ", QStringLiteral("Наличие ограниченных возможностей здоровья:"),
        {QStringLiteral("ВСЕ"), QStringLiteral("Нет ОВЗ"), QStringLiteral("Есть ОВЗ")}, 0);
    // Edit mode starts at "В таблице" (index 1), the same mode EditNoEdit resets to.
    RadioGroup1 = radio("RadioGroup1", QStringLiteral("Редактировать баллы"),
        {QStringLiteral("В отдельном окне"), QStringLiteral("В таблице")}, 1);
    connect(RadioGroupGender, &RadioGroup::clicked, this, handler([this] { readData(); }));
    connect(RadioGroupOVZ, &RadioGroup::clicked, this, handler([this] { readData(); }));
    // Switching edit mode is a writing handler, so a value typed in table mode is stored before
    // the grid stops taking edits.
    connect(RadioGroup1, &RadioGroup::clicked, this, handler([this] { RadioGroup1Click(); }, true));

    PanelWinner = new ThresholdPanel(this);
    // Typing a threshold only recounts the preview and passes the thresholds to the chart; nothing
    // is written.
    connect(PanelWinner, &ThresholdPanel::edited, this, handler([this] { updatePreview(); }));
    connect(PanelWinner->BitBtn2, &QPushButton::clicked, this, handler([this] { BitBtn2Click(); }, true));

    // Actions.
    BitBtn3 = Controls::makeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Редактировать"));
    connect(BitBtn3, &QPushButton::clicked, this, handler([this] { BitBtn3Click(); }, true));
    BitBtn5 = Controls::makeButton(this, QStringLiteral("BitBtn5"), QStringLiteral("Импорт"),
        QStringLiteral("Загрузить результаты из внешнего файла Excel"));
    connect(BitBtn5, &QPushButton::clicked, this, handler([this] { BitBtn5Click(); }, true));
    BitBtn4 = Controls::makeButton(this, QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"),
        QStringLiteral("Экспорт сводной таблицы в MS Excel"));
    connect(BitBtn4, &QPushButton::clicked, this, handler([this] { BitBtn4Click(); }, true));

    // The rating.
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Рейтинг муниципального этапа"));
    DBGrid1->setDataset(m_rating);
    DBGrid1->setColumns({
        {QStringLiteral("fioCalc"), QStringLiteral("ФИО участника"), 320, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("classStudy"), QStringLiteral("Кл.Об"), 50, Qt::AlignCenter},
        {QStringLiteral("classPart"), QStringLiteral("Кл.Уч"), 50, Qt::AlignCenter},
        {QStringLiteral("result"), QStringLiteral("Результат"), 80, Qt::AlignCenter},
        {QStringLiteral("nameStatus"), QStringLiteral("Статус"), 260, Qt::AlignLeft | Qt::AlignVCenter},
    });
    DBGrid1->setItemDelegate(new RatingDelegate(m_rating, DBGrid1));
    // Each row is coloured by its status id through StatusMenu::rowColor.
    DatasetModel::of(m_rating)->rowColor = [this](int row) { return statusColor(row); };
    connect(DBGrid1, &DbGrid::cellClicked, this,
        [this](int row, const QString& field) { Guard::run(this, [&] { DBGrid1CellClick(row, field); }); });
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this, handler([this] { DBGrid1DblClick(); }, true));
    // The chart and the preview follow both a fresh read and any change to the model's data.
    connect(m_rating, &Dataset::opened, this, handler([this] { updateChart(); }));
    connect(DatasetModel::of(m_rating), &QAbstractItemModel::dataChanged, this, handler([this] { updateChart(); }));

    // The scores as a picture beside the rating (fitSplitter shares the width).
    ChartScores = new ScoreChartPanel(this);
    ChartScores->setMinimumWidth(1);
    SplitterRating = new QSplitter(Qt::Horizontal, this);
    SplitterRating->setObjectName(QStringLiteral("SplitterRating"));
    SplitterRating->setChildrenCollapsible(false);
    SplitterRating->addWidget(DBGrid1);
    SplitterRating->addWidget(ChartScores);
    SplitterRating->installEventFilter(this);
    // Once the user drags the handle, fitSplitter stops resizing the two sides.
    connect(SplitterRating, &QSplitter::splitterMoved, this, [this] { m_splitMoved = true; });

    PopupStatus = new StatusMenu(this);
    // The menu is offered only while m_canEdit is true.
    PopupStatus->attachTo(DBGrid1, [this] { return m_canEdit; });
    // Builds a writing handler for the chosen id and calls it at once, so the pending row is
    // posted before the status is stored.
    connect(
        PopupStatus, &StatusMenu::chosen, this, [this](int id) { handler([this, id] { updateStatus(id); }, true)(); });
    connect(PopupStatus, &QMenu::aboutToShow, this, handler([this] { PopupStatusPopup(); }));

    ProgressBar1 = new ProgressLabel(this);
    Lb = ProgressBar1->label();
    // The export flow styles the label (blue, bold) and hides it.
    m_export = std::make_unique<ExportFlow>(ProgressBar1, this);
    ProgressBar1->hide();

    auto row = [](std::initializer_list<QWidget*> widgets) {
        auto* r = new QHBoxLayout;
        for (QWidget* w : widgets)
            r->addWidget(w);
        r->addStretch(1);
        return r;
    };
    QVBoxLayout* lay = Controls::column(this,
        {top, GroupBoxClass, row({RadioGroupGender, RadioGroupOVZ, RadioGroup1}), PanelWinner,
            row({BitBtn3, BitBtn5, BitBtn4}), SplitterRating, ProgressBar1});
    lay->setStretchFactor(SplitterRating, 1);
    // The first width fits all grid columns, with 560 pixels to spare for the chart.
    resize(gridWidth() + 560, 760);
}

int TFormCreateRatingFinal::gridWidth() const
{
    // The header length covers the columns. Both frame sides, the width a vertical scroll bar
    // would take and the row header when shown are added, so the columns fit without a horizontal
    // scroll bar.
    return DBGrid1->horizontalHeader()->length() + 2 * DBGrid1->frameWidth()
        + DBGrid1->verticalScrollBar()->sizeHint().width()
        + (DBGrid1->verticalHeader()->isVisible() ? DBGrid1->verticalHeader()->width() : 0);
}

void TFormCreateRatingFinal::fitSplitter()
{
    // Until the user moves the handle, the grid has the width its columns need
    // (a narrow window shows the whole rating first) and the chart the rest.
    if (m_splitMoved)
        return;
    const int total = SplitterRating->width() - SplitterRating->handleWidth();
    // The chart keeps at least one pixel. With 995 pixels to share and a grid needing 600, the
    // sizes are 600 and 395; with a grid needing 1200, they are 994 and 1.
    const int grid = std::min(gridWidth(), total - 1);
    SplitterRating->setSizes({grid, total - grid});
}

bool TFormCreateRatingFinal::eventFilter(QObject* watched, QEvent* e)
{
    // Every resize of the splitter refits the split until the handle has been moved.
    if (watched == SplitterRating && e->type() == QEvent::Resize)
        fitSplitter();
    return QWidget::eventFilter(watched, e);
}

void TFormCreateRatingFinal::FormCreate()
{
    {
        // Choices filled by code re-read nothing until the list is read once below.
        QScopedValueRollback<bool> loading(m_loading, true);
        m_edu->open();
        if (m_edu->recordCount() > 0)
            DBLookupComboBox1->setCurrentIndex(0);
        readGroup();
        initGroup();
        // Group settings preset the filters and the stored thresholds fill the panel before the
        // single read below.
        PanelWinner->fillWinner(DataMC->areaID, olympiadID());
    }
    readData();
    // Permission is checked after the read, so refreshButtons sees the new row count.
    EditNoEdit();
}

int TFormCreateRatingFinal::olympiadID() const
{
    return DBLookupComboBox1->keyValue().toInt();
}

void TFormCreateRatingFinal::DBLookupComboBox1CloseUp()
{
    {
        // Re-reads the groups, thresholds and group settings without the combos re-reading, then
        // reads once and checks the permission again for the new olympiad.
        QScopedValueRollback<bool> loading(m_loading, true);
        readGroup();
        PanelWinner->fillWinner(DataMC->areaID, olympiadID());
        initGroup();
    }
    readData();
    EditNoEdit();
}

void TFormCreateRatingFinal::DBLookupListGroupCloseUp()
{
    // A group without stored settings changes no filter and reads nothing.
    if (initGroup())
        readData();
}

void TFormCreateRatingFinal::readGroup()
{
    // Setting the group key below must not trigger a read of its own.
    QScopedValueRollback<bool> loading(m_loading, true);
    m_group->close();
    m_group->setParam(QStringLiteral("eduID"), olympiadID());
    m_group->open();
    // The last group row becomes the choice.
    if (m_group->recordCount() > 0)
        DBLookupListGroup->setKeyValue(m_group->value(m_group->recordCount() - 1, QStringLiteral("id")));
}

bool TFormCreateRatingFinal::initGroup()
{
    const QVariant group = DBLookupListGroup->keyValue();
    m_groupInit->close();
    // With no chosen group, a null integer id is bound.
    m_groupInit->setParam(QStringLiteral("id"), group.isValid() ? group : QVariant(QMetaType::fromType<int>()));
    m_groupInit->open();
    if (m_groupInit->recordCount() == 0)
        return false;
    // Stored gender and ovz are shifted by one into radio indices, since index 0 is "ВСЕ". Class k
    // is ticked only when its column class<k> is 1.
    RadioGroupGender->setItemIndex(m_groupInit->value(0, QStringLiteral("gender")).toInt() + 1);
    RadioGroupOVZ->setItemIndex(m_groupInit->value(0, QStringLiteral("ovz")).toInt() + 1);
    for (int k = 1; k <= 11; ++k)
        GroupBoxClass->box(k)->setChecked(m_groupInit->value(0, QStringLiteral("class%1").arg(k)).toInt() == 1);
    return true;
}

bool TFormCreateRatingFinal::checkClass() const
{
    return GroupBoxClass->anyTicked();
}

QString TFormCreateRatingFinal::classGroup() const
{
    return RatingQueries::classList(filter().classes);
}

RatingQueries::Filter TFormCreateRatingFinal::filter() const
{
    RatingQueries::Filter f;
    // Without DataMC the area is 0.
    f.areaID = DataMC ? DataMC->areaID : 0;
    f.olympiadID = olympiadID();
    f.classes = GroupBoxClass->classes();
    // Radio index = stored code + 1; index 0 is "ВСЕ".
    f.gender = RadioGroupGender->itemIndex() - 1;
    f.ovz = RadioGroupOVZ->itemIndex() - 1;
    return f;
}

void TFormCreateRatingFinal::readData()
{
    // With no class ticked there is a notice, and the list keeps its last rows and m_listed.
    if (!checkClass()) {
        Dialogs::information(QStringLiteral("Не выбран класс обучения"), this);
        return;
    }
    // m_listed records the filter the shown rows were read with; the chart and export use it, not
    // the present state of the controls.
    m_listed = filter();
    m_rating->setSql(RatingQueries::rating(m_listed));
    // Opening settles what was typed into the grid first (the Dataset posts it).
    m_rating->open();
    refreshButtons();
}

void TFormCreateRatingFinal::refreshButtons()
{
    const bool rows = m_rating->recordCount() > 0;
    BitBtn4->setEnabled(rows);
    BitBtn5->setEnabled(m_canEdit && rows);
}

bool TFormCreateRatingFinal::permissionEdit()
{
    m_permission->close();
    m_permission->setParam(QStringLiteral("eduID"), olympiadID());
    m_permission->open();
    // Editing is allowed only when a permission row exists and its levelMunicipal is 1. The
    // dataset is closed again, so each check reads afresh.
    const bool allowed =
        m_permission->recordCount() > 0 && m_permission->value(0, QStringLiteral("levelMunicipal")).toInt() == 1;
    m_permission->close();
    return allowed;
}

void TFormCreateRatingFinal::EditNoEdit()
{
    m_canEdit = permissionEdit();
    PanelWinner->setEditable(m_canEdit);
    RadioGroup1->setEnabled(m_canEdit);
    // Each call returns to table mode, editable only with permission; BitBtn3 stays disabled until
    // window mode is chosen.
    RadioGroup1->setItemIndex(1);
    setTableMode(true);
    BitBtn3->setEnabled(false);
    refreshButtons();
}

void TFormCreateRatingFinal::setTableMode(bool table)
{
    const bool editable = table && m_canEdit;
    // Row selection in window mode, cell editing in table mode.
    DBGrid1->setRowSelect(!table);
    DBGrid1->setEditTriggers(editable
            ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed)
            : QAbstractItemView::NoEditTriggers);
    // With an empty column list nothing typed is written back; in editable table mode only result
    // and classPart go to tkz_application by id.
    m_rating->setUpdateTable(QStringLiteral("tkz_application"), QStringLiteral("id"),
        editable ? QStringList {QStringLiteral("result"), QStringLiteral("classPart")} : QStringList {});
    BitBtn3->setEnabled(!table && m_canEdit);
}

void TFormCreateRatingFinal::RadioGroup1Click()
{
    setTableMode(RadioGroup1->itemIndex() == 1);
}

void TFormCreateRatingFinal::DBGrid1CellClick(int, const QString& field)
{
    // Only in table mode with permission: a click on the status or on a column other than result
    // and classPart gets a notice.
    if (!m_canEdit || RadioGroup1->itemIndex() != 1)
        return;
    auto is = [&field](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("nameStatus"))
        Dialogs::information(
            QStringLiteral("Это поле редактируется кликом правой клавиши мыши.\n\rили в табличном режиме."), this);
    else if (!is("result") && !is("classPart"))
        Dialogs::information(
            QStringLiteral(
                "Это поле не может быть отредактировано в таблице.\n\rТаблично можно изменить только результат, статус и класс участия."),
            this);
}

void TFormCreateRatingFinal::DBGrid1DblClick()
{
    // In window mode a double click opens the edit dialog, the same as BitBtn3.
    if (m_canEdit && RadioGroup1->itemIndex() == 0)
        BitBtn3Click();
}

QColor TFormCreateRatingFinal::statusColor(int row) const
{
    return StatusMenu::rowColor(m_rating->value(row, QStringLiteral("statusparticipantID")).toInt());
}

void TFormCreateRatingFinal::PopupStatusPopup()
{
    // The menu ticks the current row's status name, or nothing when there is no current row.
    PopupStatus->tick(m_rating->current() >= 0 ? m_rating->text(QStringLiteral("nameStatus")) : QString());
}

void TFormCreateRatingFinal::updateStatus(int IDstatis)
{
    const int row = m_rating->current();
    if (row < 0)
        return;
    m_updStatus->setParam(QStringLiteral("statusID"), IDstatis);
    m_updStatus->setParam(QStringLiteral("id"), m_rating->value(row, QStringLiteral("id")));
    m_updStatus->exec();
    // Re-reads the rating, and the cursor returns to the same row index.
    readData();
    m_rating->setCurrent(row);
}

void TFormCreateRatingFinal::BitBtn3Click()
{
    const int row = m_rating->current();
    if (row < 0)
        return;
    TFormCreateRatingFinalEdit dlg(this);
    dlg.LabelEdu->setText(m_rating->value(row, QStringLiteral("nameStatus")).toString());
    dlg.LabelFIO->setText(m_rating->value(row, QStringLiteral("fioCalc")).toString());
    dlg.EditResult->setText(Scores::text(m_rating->value(row, QStringLiteral("result")).toDouble()));
    dlg.DBLookupComboBox1->setKeyValue(m_rating->value(row, QStringLiteral("statusparticipantID")));
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Scores::toNumber converts the edit's text; the result and the status are stored together by
    // id.
    const double result = Scores::toNumber(dlg.EditResult->text());
    // A status the list does not offer (set elsewhere) stays as it is.
    const QVariant status =
        dlg.statusID().isValid() ? dlg.statusID() : m_rating->value(row, QStringLiteral("statusparticipantID"));
    const QVariant id = m_rating->value(row, QStringLiteral("id"));
    m_updStatusResult->setParam(QStringLiteral("statusID"), status);
    m_updStatusResult->setParam(QStringLiteral("result"), result);
    m_updStatusResult->setParam(QStringLiteral("id"), id);
    m_updStatusResult->exec();
    readData();
    // The selection follows the edited entry to its new place; by its key, so
    // a namesake (or a pupil without a patronymic) cannot take it.
    m_rating->locate(QStringLiteral("id"), id);
}

void TFormCreateRatingFinal::updatePreview()
{
    PanelWinner->updatePreview(*m_rating);
    // typedSoFar gives NaN for a field that is not yet a number, so such a field marks no score on
    // the chart.
    ChartScores->setThresholds(PanelWinner->typedSoFar());
}

void TFormCreateRatingFinal::updateChart()
{
    // Uses the classes the rows were read with, not those ticked now.
    ChartScores->setRating(*m_rating, m_listed.classes);
    updatePreview();
}

void TFormCreateRatingFinal::showBusy(int maximum)
{
    ProgressBar1->setRange(0, maximum);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    Lb->show();
}

void TFormCreateRatingFinal::hideBusy()
{
    ProgressBar1->clearStage();
    Lb->hide();
    ProgressBar1->hide();
}

void TFormCreateRatingFinal::BitBtn2Click()
{
    // The order checks come first. typedThresholds then throws on a field that is not a number,
    // which leaves the error to the guard, and nothing is written.
    if (!PanelWinner->checkWinner())
        return;
    const Thresholds t = PanelWinner->typedThresholds();
    if (!checkClass()) {
        Dialogs::information(QStringLiteral("Не выбран класс обучения"), this);
        return;
    }
    // Four steps, matching apply's reports 1..4. The first stage text is set here, because apply
    // reports only after it has stored the thresholds.
    showBusy(4);
    ProgressBar1->setStage(QStringLiteral("Запись проходных баллов"));
    // Statuses are rewritten for the ticked classes only; the gender and health filters play no
    // part in the pass.
    ThresholdPass::apply(t, DataMC->areaID, olympiadID(), filter().classes, [this](int step, const QString& stage) {
        ProgressBar1->step(step);
        ProgressBar1->setStage(stage);
    });
    // The cursor keeps its row index across the re-read.
    const int row = m_rating->current();
    readData();
    m_rating->setCurrent(row);
    hideBusy();
}

void TFormCreateRatingFinal::closeEvent(QCloseEvent* e)
{
    // Closing the list posts what was typed into it; a refusal is shown and
    // the window closes all the same.
    Guard::run(this, [this] { m_rating->close(); });
    e->accept();
}

void TFormCreateRatingFinal::restoreAfterError()
{
    // Puts back what an interrupted import or export left: the export flow, the busy bar, the
    // disabled grid and the button states.
    m_export->abandon();
    hideBusy();
    DBGrid1->setEnabled(true);
    refreshButtons();
}

void TFormCreateRatingFinal::BitBtn5Click()
{
    Dialogs::information(QStringLiteral("Для успешной загрузки файл Excel должен содержать минимум два столбца:\n\r"
                                        "Столбец A - Фамилия Имя Отчество\n\r"
                                        "Столбец B - Итоговый балл по олимпиаде\n\r"
                                        "Данные должны быть размещены начиная со второй строки\n\r"
                                        "Первая строка - наименование столбцов (может быть пустой)\n\r"
                                        "Вся информация должна быть размещена на первом листе Excel\n\r"
                                        "Для отделения мантиссы используйте запятую"),
        this);
    const QString path = Dialogs::openFile(QStringLiteral("Выберите файл MS Excel с результатами олимпиады"),
        QStringLiteral("Файлы MS Excel (*.xlsx);;Все файлы (*.*)"), this);
    // A cancelled file choice stores nothing.
    if (path.isEmpty())
        return;

    // A file that cannot be read is the guard's error box; the window comes back with it.
    DBGrid1->setEnabled(false);
    // One step until the reader sets the real row range.
    showBusy(1);
    ScoreImport::Callbacks progress;
    progress.stage = [this](const QString& s) { ProgressBar1->setStage(s); };
    progress.range = [this](int first, int last) { ProgressBar1->setRange(first, last); };
    progress.progress = [this](int row) { ProgressBar1->step(row); };
    // ScoreImport is built on the listed rating and reads the file, reporting the stage, the row
    // range and each row to the busy bar.
    ScoreImportPlan plan = ScoreImport(*m_rating).read(path, progress);
    hideBusy();
    // Nothing is stored before the coordinator has seen what would change.
    if (!plan.rows.isEmpty()) {
        // The preview may change the plan; a cancel enables the grid again and stores nothing.
        TFormScoreImportPreview preview(plan, this);
        if (preview.exec() != QDialog::Accepted) {
            DBGrid1->setEnabled(true);
            return;
        }
        plan = preview.plan();
    }
    // An empty plan skips the preview and goes straight to storing and its report.
    reportScoreImport(ScoreImport::store(plan), this);
    DBGrid1->setEnabled(true);
    readData();
}

void TFormCreateRatingFinal::BitBtn4Click()
{
    if (m_rating->recordCount() == 0) {
        Dialogs::information(QStringLiteral("Нет данных для импорта"), this);
        return;
    }
    // First mentors are read for the filter the rows were read with, and shared with the sheet
    // description.
    auto mentors = std::make_shared<const RatingSheet::FirstMentors>(RatingSheet::readFirstMentors(m_listed));
    const SheetDescription sheet =
        RatingSheet::describe(DBLookupComboBox1->currentText(), ExportFlow::areaName(), mentors);
    ProgressBar1->show();
    const QString saved = m_export->exportList(sheet, m_rating, DBGrid1);
    // An empty path means nothing was saved; m_lastExport then keeps the previous path.
    if (!saved.isEmpty())
        m_lastExport = saved;
    hideBusy();
}
