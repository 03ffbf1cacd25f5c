#include "municipal/UnitCreateRatingFinal.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "forms/ExportFlow.h"
#include "municipal/RadioGroup.h"
#include "municipal/RatingDelegate.h"
#include "municipal/RatingSheet.h"
#include "municipal/ScoreImport.h"
#include "municipal/ThresholdPass.h"
#include "municipal/UnitCreateRatingFinalEdit.h"
#include "municipal/UnitScoreImportPreview.h"
#include "ui/DbGrid.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"

namespace {

const QString kReadOnlyNotice = QStringLiteral(
    "По этой олимпиаде редактирование закрыто администратором, но Вы можете просматривать и экспортировать данные");

// The statuses of the right-click menu, in the order of its items N1 .. N6.
struct StatusItem {
    int id;
    const char* name;
};
const StatusItem kStatusItems[6] = {
    {3, "Участник муниципального этапа"},
    {6, "Победитель муниципального этапа"},
    {12, "Призер муниципального этапа"},
    {8, "Победитель прошлых лет"},
    {9, "Экстренно добавленный"},
    {14, "Не прибыл на муниципальный этап"},
};

// Numbers as the user types and reads them: the locale's decimal separator,
// no digit grouping (a threshold of 1000 must read back as typed).
QString numberText(double v)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(v, 'g', 15);
}

bool parseNumber(const QString& text, double* out)
{
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    if (ok && out)
        *out = v;
    return ok;
}

double toNumber(const QString& text)
{
    double v = 0;
    if (!parseNumber(text, &v))
        throw AppError(QStringLiteral("\"%1\" не является числом").arg(text));
    return v;
}

}   // namespace

// ------------------------------------------------------------------ window

TFormCreateRatingFinal::TFormCreateRatingFinal(QWidget* parent) : QWidget(parent)
{
    FormCreateRatingFinal = this;
    setObjectName(QStringLiteral("FormCreateRatingFinal"));
    setWindowTitle(QStringLiteral("Формирование окончательного рейтинга муниципального этапа"));

    m_edu = Dataset::fromCatalog(QStringLiteral("EDUwoc"), this);
    m_group = Dataset::fromCatalog(QStringLiteral("GETgroup"), this);
    m_groupInit = Dataset::fromCatalog(QStringLiteral("GETgroupInit"), this);
    m_permission = Dataset::fromCatalog(QStringLiteral("GETpermissionR"), this);
    m_rating = Dataset::fromCatalog(QStringLiteral("GETcreateRaitngFinal"), this);
    m_winner = Dataset::fromCatalog(QStringLiteral("EDUratingFinal"), this);
    m_updStatus = Dataset::fromCatalog(QStringLiteral("UPDstatus"), this);
    m_updStatusResult = Dataset::fromCatalog(QStringLiteral("UPDstatusResult"), this);
    TDataMC::addFioCalc(m_rating);

    buildUi();
    // A first read that fails leaves the window open with an empty list and the error box.
    Guard::run(this, [this] { FormCreate(); });
}

TFormCreateRatingFinal::~TFormCreateRatingFinal() = default;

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
    auto* lay = new QVBoxLayout(this);

    // Olympiad and regulated group.
    DBLookupComboBox1 = new DbLookupCombo(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setSource(m_edu, QStringLiteral("id"), QStringLiteral("nameEdu"));
    DBLookupComboBox1->setMinimumWidth(300);
    auto* eduLabel = new QLabel(QStringLiteral("Олимпиада:"), this);
    eduLabel->setBuddy(DBLookupComboBox1);
    DBLookupListGroup = new DbLookupCombo(this);
    DBLookupListGroup->setObjectName(QStringLiteral("DBLookupListGroup"));
    DBLookupListGroup->setSource(m_group, QStringLiteral("id"), QStringLiteral("groupList"));
    DBLookupListGroup->setMinimumWidth(300);
    auto* groupLabel = new QLabel(QStringLiteral("Регламентированная группа:"), this);
    groupLabel->setBuddy(DBLookupListGroup);
    // Choices made by the user re-read; those made while loading do not.
    connect(DBLookupComboBox1, &DbLookupCombo::keyChanged, this, handler([this] {
        if (!m_loading)
            DBLookupComboBox1CloseUp();
    }));
    connect(DBLookupListGroup, &DbLookupCombo::keyChanged, this, handler([this] {
        if (!m_loading)
            DBLookupListGroupCloseUp();
    }));
    auto* top = new QHBoxLayout;
    top->addWidget(eduLabel);
    top->addWidget(DBLookupComboBox1, 1);
    top->addWidget(groupLabel);
    top->addWidget(DBLookupListGroup, 1);
    lay->addLayout(top);

    // Classes of study.
    GroupBoxClass = new QGroupBox(QStringLiteral("Класс обучения (может не совпадать с классом участия):"), this);
    GroupBoxClass->setObjectName(QStringLiteral("GroupBoxClass"));
    auto* classes = new QHBoxLayout(GroupBoxClass);
    for (int k = 1; k <= 11; ++k) {
        QCheckBox* box = new QCheckBox(QString::number(k), GroupBoxClass);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(k));
        box->setChecked(k == 11);
        connect(box, &QCheckBox::clicked, this, handler([this] { readData(); }));
        CheckBox[k - 1] = box;
        classes->addWidget(box);
    }
    classes->addStretch(1);
    lay->addWidget(GroupBoxClass);

    // Filters and edit mode.
    RadioGroupGender = new RadioGroup(
        QStringLiteral("Гендерный признак:"), {QStringLiteral("ВСЕ"), QStringLiteral("Ж"), QStringLiteral("М")}, this);
    RadioGroupGender->setObjectName(QStringLiteral("RadioGroupGender"));
    RadioGroupGender->setItemIndex(0);
    RadioGroupOVZ = new RadioGroup(QStringLiteral("Наличие ограниченных возможностей здоровья:"),
        {QStringLiteral("ВСЕ"), QStringLiteral("Нет ОВЗ"), QStringLiteral("Есть ОВЗ")}, this);
    RadioGroupOVZ->setObjectName(QStringLiteral("RadioGroupOVZ"));
    RadioGroupOVZ->setItemIndex(0);
    RadioGroup1 = new RadioGroup(
        QStringLiteral("Редактировать баллы"), {QStringLiteral("В отдельном окне"), QStringLiteral("В таблице")}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setItemIndex(1);
    connect(RadioGroupGender, &RadioGroup::clicked, this, handler([this] { readData(); }));
    connect(RadioGroupOVZ, &RadioGroup::clicked, this, handler([this] { readData(); }));
    connect(RadioGroup1, &RadioGroup::clicked, this, handler([this] { RadioGroup1Click(); }, true));
    auto* filters = new QHBoxLayout;
    filters->addWidget(RadioGroupGender);
    filters->addWidget(RadioGroupOVZ);
    filters->addWidget(RadioGroup1);
    filters->addStretch(1);
    lay->addLayout(filters);

    // Thresholds, on their cream panel.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelWinner"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(255, 253, 208));
    panel->setPalette(pal);
    panel->setFrameShape(QFrame::StyledPanel);
    auto makeEdit = [this, panel](const char* name) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(80);
        connect(e, &QLineEdit::textChanged, this, handler([this] { updatePreview(); }));
        return e;
    };
    EditWinnerMin = makeEdit("EditWinnerMin");
    EditWinnerMax = makeEdit("EditWinnerMax");
    EditWinner = makeEdit("EditWinner");
    connect(EditWinnerMax, &QLineEdit::textChanged, this, handler([this] { EditWinnerMaxChange(); }));
    const char* captions[4] = {"Призер: от", "до", "Победитель: от", "баллов и больше"};
    for (int i = 0; i < 4; ++i) {
        LabelWinner[i] = new QLabel(QString::fromUtf8(captions[i]), panel);
        LabelWinner[i]->setObjectName(QStringLiteral("LabelWinner%1").arg(i + 1));
    }
    LabelWinner[0]->setBuddy(EditWinnerMin);
    LabelWinner[1]->setBuddy(EditWinnerMax);
    LabelWinner[2]->setBuddy(EditWinner);
    EditWinnerMin->setAccessibleName(LabelWinner[0]->text());
    EditWinnerMax->setAccessibleName(LabelWinner[1]->text());
    EditWinner->setAccessibleName(LabelWinner[2]->text());
    BitBtn2 = new QPushButton(QStringLiteral("Применить к рейтингу"), panel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Изменить статус участников в соответствии с назначенными проходными баллами"));
    connect(BitBtn2, &QPushButton::clicked, this, handler([this] { BitBtn2Click(); }, true));
    Label7 = new QLabel(panel);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setStyleSheet(QStringLiteral("color: blue;"));
    Label7->setWordWrap(true);
    LabelPreview = new QLabel(panel);
    LabelPreview->setObjectName(QStringLiteral("LabelPreview"));
    auto* pl = new QGridLayout(panel);
    pl->addWidget(LabelWinner[0], 0, 0);
    pl->addWidget(EditWinnerMin, 0, 1);
    pl->addWidget(LabelWinner[1], 0, 2);
    pl->addWidget(EditWinnerMax, 0, 3);
    pl->addWidget(LabelWinner[2], 0, 4);
    pl->addWidget(EditWinner, 0, 5);
    pl->addWidget(LabelWinner[3], 0, 6);
    pl->addWidget(BitBtn2, 0, 7);
    pl->setColumnStretch(8, 1);
    pl->addWidget(LabelPreview, 1, 0, 1, 9);
    pl->addWidget(Label7, 2, 0, 1, 9);
    lay->addWidget(panel);

    // Actions.
    BitBtn3 = new QPushButton(QStringLiteral("Редактировать"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    connect(BitBtn3, &QPushButton::clicked, this, handler([this] { BitBtn3Click(); }, true));
    BitBtn5 = new QPushButton(QStringLiteral("Импорт"), this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setToolTip(QStringLiteral("Загрузить результаты из внешнего файла Excel"));
    connect(BitBtn5, &QPushButton::clicked, this, handler([this] { BitBtn5Click(); }, true));
    BitBtn4 = new QPushButton(QStringLiteral("Экспорт"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setToolTip(QStringLiteral("Экспорт сводной таблицы в MS Excel"));
    connect(BitBtn4, &QPushButton::clicked, this, handler([this] { BitBtn4Click(); }, true));
    auto* actions = new QHBoxLayout;
    actions->addWidget(BitBtn3);
    actions->addWidget(BitBtn5);
    actions->addWidget(BitBtn4);
    actions->addStretch(1);
    lay->addLayout(actions);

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
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    m_rating->model()->rowColor = [this](int row) { return statusColor(row); };
    connect(DBGrid1, &DbGrid::cellClicked, this,
        [this](int row, const QString& field) { Guard::run(this, [&] { DBGrid1CellClick(row, field); }); });
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this, handler([this] { DBGrid1DblClick(); }, true));
    connect(m_rating, &Dataset::opened, this, handler([this] { updatePreview(); }));
    connect(m_rating->model(), &QAbstractItemModel::dataChanged, this, handler([this] { updatePreview(); }));
    lay->addWidget(DBGrid1, 1);

    PopupStatus = new QMenu(this);
    PopupStatus->setObjectName(QStringLiteral("PopupStatus"));
    for (int i = 0; i < 6; ++i) {
        N[i] = PopupStatus->addAction(QString::fromUtf8(kStatusItems[i].name));
        N[i]->setObjectName(QStringLiteral("N%1").arg(i + 1));
        N[i]->setCheckable(true);
        const int id = kStatusItems[i].id;
        connect(N[i], &QAction::triggered, this, handler([this, id] { updateStatus(id); }, true));
    }
    connect(PopupStatus, &QMenu::aboutToShow, this, handler([this] { PopupStatusPopup(); }));
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex i = DBGrid1->indexAt(pos);
        if (!m_canEdit || !i.isValid()
            || DBGrid1->fieldAt(i.column()).compare(QLatin1String("nameStatus"), Qt::CaseInsensitive) != 0)
            return;
        DBGrid1->setCurrentIndex(i);
        PopupStatus->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });

    ProgressBar1 = new ProgressLabel(this);
    Lb = ProgressBar1->label();
    // The export flow styles the label (blue, bold) and hides it.
    m_export = std::make_unique<ExportFlow>(ProgressBar1, this);
    ProgressBar1->hide();
    lay->addWidget(ProgressBar1);

    resize(980, 720);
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
        fillWinner();
    }
    readData();
    EditNoEdit();
}

int TFormCreateRatingFinal::olympiadID() const
{
    return DBLookupComboBox1->keyValue().toInt();
}

void TFormCreateRatingFinal::DBLookupComboBox1CloseUp()
{
    {
        QScopedValueRollback<bool> loading(m_loading, true);
        readGroup();
        fillWinner();
        initGroup();
    }
    readData();
    EditNoEdit();
}

void TFormCreateRatingFinal::DBLookupListGroupCloseUp()
{
    if (initGroup())
        readData();
}

void TFormCreateRatingFinal::readGroup()
{
    QScopedValueRollback<bool> loading(m_loading, true);
    m_group->close();
    m_group->setParam(QStringLiteral("eduID"), olympiadID());
    m_group->open();
    if (m_group->recordCount() > 0)
        DBLookupListGroup->setKeyValue(m_group->value(m_group->recordCount() - 1, QStringLiteral("id")));
}

bool TFormCreateRatingFinal::initGroup()
{
    const QVariant group = DBLookupListGroup->keyValue();
    m_groupInit->close();
    m_groupInit->setParam(QStringLiteral("id"), group.isValid() ? group : QVariant(QMetaType::fromType<int>()));
    m_groupInit->open();
    if (m_groupInit->recordCount() == 0)
        return false;
    RadioGroupGender->setItemIndex(m_groupInit->value(0, QStringLiteral("gender")).toInt() + 1);
    RadioGroupOVZ->setItemIndex(m_groupInit->value(0, QStringLiteral("ovz")).toInt() + 1);
    for (int k = 1; k <= 11; ++k)
        CheckBox[k - 1]->setChecked(m_groupInit->value(0, QStringLiteral("class%1").arg(k)).toInt() == 1);
    return true;
}

bool TFormCreateRatingFinal::checkClass() const
{
    for (QCheckBox* b : CheckBox)
        if (b->isChecked())
            return true;
    return false;
}

QString TFormCreateRatingFinal::classGroup() const
{
    return RatingQueries::classList(filter().classes);
}

RatingQueries::Filter TFormCreateRatingFinal::filter() const
{
    RatingQueries::Filter f;
    f.areaID = DataMC ? DataMC->areaID : 0;
    f.olympiadID = olympiadID();
    for (int k = 1; k <= 11; ++k)
        if (CheckBox[k - 1]->isChecked())
            f.classes << k;
    // Radio index = stored code + 1; index 0 is "ВСЕ".
    f.gender = RadioGroupGender->itemIndex() - 1;
    f.ovz = RadioGroupOVZ->itemIndex() - 1;
    return f;
}

void TFormCreateRatingFinal::readData()
{
    if (!checkClass()) {
        Dialogs::information(QStringLiteral("Не выбран класс обучения"), this);
        return;
    }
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
    const bool allowed =
        m_permission->recordCount() > 0 && m_permission->value(0, QStringLiteral("levelMunicipal")).toInt() == 1;
    m_permission->close();
    return allowed;
}

void TFormCreateRatingFinal::setEditControlsEnabled(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(EditWinnerMin), static_cast<QWidget*>(EditWinnerMax),
             static_cast<QWidget*>(EditWinner), static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(RadioGroup1)})
        w->setEnabled(on);
    for (QLabel* l : LabelWinner)
        l->setEnabled(on);
}

void TFormCreateRatingFinal::EditNoEdit()
{
    m_canEdit = permissionEdit();
    setEditControlsEnabled(m_canEdit);
    RadioGroup1->setItemIndex(1);
    setTableMode(true);
    BitBtn3->setEnabled(false);
    refreshButtons();
    Label7->setText(m_canEdit ? QString() : kReadOnlyNotice);
}

void TFormCreateRatingFinal::setTableMode(bool table)
{
    const bool editable = table && m_canEdit;
    DBGrid1->setRowSelect(!table);
    DBGrid1->setEditTriggers(editable
            ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed)
            : QAbstractItemView::NoEditTriggers);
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
    if (m_canEdit && RadioGroup1->itemIndex() == 0)
        BitBtn3Click();
}

QColor TFormCreateRatingFinal::statusColor(int row) const
{
    switch (m_rating->value(row, QStringLiteral("statusparticipantID")).toInt()) {
    case 6: return QColor(240, 128, 128);
    case 12: return QColor(255, 218, 185);
    case 8: return QColor(152, 251, 152);
    case 9: return QColor(250, 250, 210);
    case 15: return QColor(192, 192, 192);
    default: return QColor();
    }
}

void TFormCreateRatingFinal::PopupStatusPopup()
{
    const QString name = m_rating->current() >= 0 ? m_rating->text(QStringLiteral("nameStatus")) : QString();
    for (QAction* a : N)
        a->setChecked(a->text() == name);
}

void TFormCreateRatingFinal::updateStatus(int IDstatis)
{
    const int row = m_rating->current();
    if (row < 0)
        return;
    m_updStatus->setParam(QStringLiteral("statusID"), IDstatis);
    m_updStatus->setParam(QStringLiteral("id"), m_rating->value(row, QStringLiteral("id")));
    m_updStatus->exec();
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
    dlg.EditResult->setText(numberText(m_rating->value(row, QStringLiteral("result")).toDouble()));
    dlg.DBLookupComboBox1->setKeyValue(m_rating->value(row, QStringLiteral("statusparticipantID")));
    if (dlg.exec() != QDialog::Accepted)
        return;
    const double result = toNumber(dlg.EditResult->text());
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

// ------------------------------------------------------------------ thresholds

void TFormCreateRatingFinal::fillWinner()
{
    m_winner->close();
    m_winner->setParam(QStringLiteral("areaID"), DataMC->areaID);
    m_winner->setParam(QStringLiteral("eduID"), olympiadID());
    m_winner->open();
    // In this order: the stored winner threshold replaces the suggestion that
    // filling the maximum makes.
    if (m_winner->recordCount() > 0) {
        EditWinnerMin->setText(numberText(m_winner->value(0, QStringLiteral("prizeWinnerMin")).toDouble()));
        EditWinnerMax->setText(numberText(m_winner->value(0, QStringLiteral("prizeWinnerMax")).toDouble()));
        EditWinner->setText(numberText(m_winner->value(0, QStringLiteral("Winner")).toDouble()));
    } else {
        EditWinnerMin->clear();
        EditWinnerMax->clear();
        EditWinner->clear();
    }
    m_winner->close();
}

void TFormCreateRatingFinal::EditWinnerMaxChange()
{
    const QString text = EditWinnerMax->text().trimmed();
    double v = 0;
    // While a number is half typed ("-") there is nothing to suggest yet.
    if (text.isEmpty() || !parseNumber(text, &v))
        return;
    EditWinner->setText(numberText(v + 0.01));
}

Thresholds TFormCreateRatingFinal::typedThresholds() const
{
    return Thresholds {toNumber(EditWinnerMin->text()), toNumber(EditWinnerMax->text()), toNumber(EditWinner->text())};
}

bool TFormCreateRatingFinal::checkWinner()
{
    const Thresholds t = typedThresholds();
    bool ok = true;
    if (!(t.prizeWinnerMax > t.prizeWinnerMin)) {
        EditWinnerMax->setFocus();
        Dialogs::error(QStringLiteral("Значение \"До\" не может быть меньше или равно значению \"От\""), this);
        ok = false;
    }
    if (!(t.winner > t.prizeWinnerMax)) {
        EditWinner->setFocus();
        Dialogs::error(
            QStringLiteral("Значение \"Победитель От\" не может быть меньше или равно значению \" Призер До\""), this);
        ok = false;
    }
    return ok;
}

void TFormCreateRatingFinal::updatePreview()
{
    Thresholds t;
    if (!m_rating->isOpen() || !parseNumber(EditWinnerMin->text(), &t.prizeWinnerMin)
        || !parseNumber(EditWinnerMax->text(), &t.prizeWinnerMax) || !parseNumber(EditWinner->text(), &t.winner)) {
        LabelPreview->clear();
        return;
    }
    const ThresholdPass::Preview p = ThresholdPass::preview(*m_rating, t);
    LabelPreview->setText(QStringLiteral("По этим баллам в списке: победителей %1, призеров %2, участников %3")
                              .arg(p.winners)
                              .arg(p.prizeWinners)
                              .arg(p.participants));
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
    if (!checkWinner())
        return;
    const Thresholds t = typedThresholds();
    if (!checkClass()) {
        Dialogs::information(QStringLiteral("Не выбран класс обучения"), this);
        return;
    }
    showBusy(4);
    ProgressBar1->setStage(QStringLiteral("Запись проходных баллов"));
    ThresholdPass::apply(t, DataMC->areaID, olympiadID(), filter().classes, [this](int step, const QString& stage) {
        ProgressBar1->step(step);
        ProgressBar1->setStage(stage);
    });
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
    m_export->abandon();
    hideBusy();
    DBGrid1->setEnabled(true);
    refreshButtons();
}

// ------------------------------------------------------------------ score import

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
    if (path.isEmpty())
        return;

    // A file that cannot be read is the guard's error box; the window comes back with it.
    DBGrid1->setEnabled(false);
    showBusy(1);
    ScoreImport::Callbacks progress;
    progress.stage = [this](const QString& s) { ProgressBar1->setStage(s); };
    progress.range = [this](int first, int last) { ProgressBar1->setRange(first, last); };
    progress.progress = [this](int row) { ProgressBar1->step(row); };
    ScoreImportPlan plan = ScoreImport(*m_rating).read(path, progress);
    hideBusy();
    // Nothing is stored before the coordinator has seen what would change.
    if (!plan.rows.isEmpty()) {
        TFormScoreImportPreview preview(plan, this);
        if (preview.exec() != QDialog::Accepted) {
            DBGrid1->setEnabled(true);
            return;
        }
        plan = preview.plan();
    }
    const ScoreImportResult r = ScoreImport::store(plan);

    using Outcome = ScoreImportResult::Outcome;
    if (r.outcome != Outcome::Completed)
        Dialogs::error(QStringLiteral("Ошибка импорта"), this);
    // Nothing was stored when the transaction ended: the names matter no more.
    if (r.outcome != Outcome::Failed) {
        QString notFound;
        for (const QString& name : r.notFound)
            notFound += name + QStringLiteral("\n\r");
        if (!notFound.trimmed().isEmpty())
            Dialogs::information(QStringLiteral("Не найдены участник(и):\n\r") + notFound, this);
        else if (r.outcome == Outcome::Completed)
            Dialogs::information(QStringLiteral("Импорт завершен"), this);
    }
    DBGrid1->setEnabled(true);
    readData();
}

// ------------------------------------------------------------------ rating workbook

void TFormCreateRatingFinal::BitBtn4Click()
{
    if (m_rating->recordCount() == 0) {
        Dialogs::information(QStringLiteral("Нет данных для импорта"), this);
        return;
    }
    auto mentors = std::make_shared<const RatingSheet::FirstMentors>(RatingSheet::readFirstMentors(m_listed));
    const SheetDescription sheet =
        RatingSheet::describe(DBLookupComboBox1->currentText(), ExportFlow::areaName(), mentors);
    ProgressBar1->show();
    const QString saved = m_export->exportList(sheet, m_rating, DBGrid1);
    if (!saved.isEmpty())
        m_lastExport = saved;
    hideBusy();
}
