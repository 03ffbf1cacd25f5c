#include "municipal/UnitCreateRatingFinal.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/SqlCatalog.h"
#include "forms/ExportFlow.h"
#include "export/XlsxReader.h"
#include "municipal/RadioGroup.h"
#include "municipal/UnitCreateRatingFinalEdit.h"
#include "ui/DbGrid.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"

TFormCreateRatingFinal* FormCreateRatingFinal = nullptr;
std::function<QString()> TFormCreateRatingFinal::openFileHook;

namespace {

const QString kCurrentPeriod = QStringLiteral("(SELECT `id` FROM `tkz_periods` WHERE `active`=1)");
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

// Rows of the score workbook stored by one statement.
constexpr int kImportBatch = 500;

QVariant nullInt()
{
    return QVariant(QMetaType::fromType<int>());
}

// In-place editing of score and class of participation: the text is read in
// the user's locale before it reaches the row, so "20,5" is stored as 20.5.
class RatingDelegate : public QStyledItemDelegate {
public:
    RatingDelegate(Dataset* ds, QObject* parent) : QStyledItemDelegate(parent), m_ds(ds) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
        const bool isClass = m_ds->fieldNames().value(index.column()).compare(QLatin1String("classPart"), Qt::CaseInsensitive) == 0;
        QVariant v;
        bool ok = false;
        if (isClass) {
            if (text.isEmpty()) {
                v = nullInt();
                ok = true;
            } else {
                v = QLocale().toInt(text, &ok);
            }
        } else {
            double d = 0;
            ok = parseNumber(text, &d);
            v = d;
        }
        if (!ok) {
            Dialogs::showErrorText(QStringLiteral("\"%1\" не является числом").arg(text));
            return;
        }
        const QVariant old = m_ds->value(index.row(), index.column());
        if (old.isNull() == v.isNull() && (v.isNull() || (isClass ? old.toInt() == v.toInt() : old.toDouble() == v.toDouble())))
            return;
        model->setData(index, v, Qt::EditRole);
    }

private:
    Dataset* m_ds;
};

}  // namespace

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
    m_updWinner = Dataset::fromCatalog(QStringLiteral("UPDWinner"), this);
    m_updStatus = Dataset::fromCatalog(QStringLiteral("UPDstatus"), this);
    m_updStatusResult = Dataset::fromCatalog(QStringLiteral("UPDstatusResult"), this);
    m_nameArea = Dataset::fromCatalog(QStringLiteral("GETnameArea"), this);
    m_emptySQL = new Dataset(this);
    m_emptySQL->setObjectName(QStringLiteral("emptySQL"));
    TDataMC::addFioCalc(m_rating);

    buildUi();
    FormCreate();
}

TFormCreateRatingFinal::~TFormCreateRatingFinal()
{
    if (FormCreateRatingFinal == this)
        FormCreateRatingFinal = nullptr;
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
    connect(DBLookupComboBox1, &DbLookupCombo::keyChanged, this, [this] {
        if (!m_loading)
            DBLookupComboBox1CloseUp();
    });
    connect(DBLookupListGroup, &DbLookupCombo::keyChanged, this, [this] {
        if (!m_loading)
            DBLookupListGroupCloseUp();
    });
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
        connect(box, &QCheckBox::clicked, this, [this] { readData(); });
        CheckBox[k - 1] = box;
        classes->addWidget(box);
    }
    classes->addStretch(1);
    lay->addWidget(GroupBoxClass);

    // Filters and edit mode.
    RadioGroupGender = new RadioGroup(QStringLiteral("Гендерный признак:"),
                                      {QStringLiteral("ВСЕ"), QStringLiteral("Ж"), QStringLiteral("М")}, this);
    RadioGroupGender->setObjectName(QStringLiteral("RadioGroupGender"));
    RadioGroupGender->setItemIndex(0);
    RadioGroupOVZ = new RadioGroup(QStringLiteral("Наличие ограниченных возможностей здоровья:"),
                                   {QStringLiteral("ВСЕ"), QStringLiteral("Нет ОВЗ"), QStringLiteral("Есть ОВЗ")}, this);
    RadioGroupOVZ->setObjectName(QStringLiteral("RadioGroupOVZ"));
    RadioGroupOVZ->setItemIndex(0);
    RadioGroup1 = new RadioGroup(QStringLiteral("Редактировать баллы"),
                                 {QStringLiteral("В отдельном окне"), QStringLiteral("В таблице")}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setItemIndex(1);
    connect(RadioGroupGender, &RadioGroup::clicked, this, [this] { readData(); });
    connect(RadioGroupOVZ, &RadioGroup::clicked, this, [this] { readData(); });
    connect(RadioGroup1, &RadioGroup::clicked, this, [this] { RadioGroup1Click(); });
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
        connect(e, &QLineEdit::textChanged, this, [this] { updatePreview(); });
        return e;
    };
    EditWinnerMin = makeEdit("EditWinnerMin");
    EditWinnerMax = makeEdit("EditWinnerMax");
    EditWinner = makeEdit("EditWinner");
    connect(EditWinnerMax, &QLineEdit::textChanged, this, [this] { EditWinnerMaxChange(); });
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
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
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
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    BitBtn5 = new QPushButton(QStringLiteral("Импорт"), this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setToolTip(QStringLiteral("Загрузить результаты из внешнего файла Excel"));
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    BitBtn4 = new QPushButton(QStringLiteral("Экспорт"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setToolTip(QStringLiteral("Экспорт сводной таблицы в MS Excel"));
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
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
    connect(DBGrid1, &DbGrid::cellClicked, this, &TFormCreateRatingFinal::DBGrid1CellClick);
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this, [this] { DBGrid1DblClick(); });
    // A title click re-reads the list: what was typed into the row is stored first.
    connect(DBGrid1, &DbGrid::titleClicked, DBGrid1, &DbGrid::postPending);
    connect(m_rating, &Dataset::opened, this, [this] { updatePreview(); });
    connect(m_rating->model(), &QAbstractItemModel::dataChanged, this, [this] { updatePreview(); });
    lay->addWidget(DBGrid1, 1);

    PopupStatus = new QMenu(this);
    PopupStatus->setObjectName(QStringLiteral("PopupStatus"));
    for (int i = 0; i < 6; ++i) {
        N[i] = PopupStatus->addAction(QString::fromUtf8(kStatusItems[i].name));
        N[i]->setObjectName(QStringLiteral("N%1").arg(i + 1));
        N[i]->setCheckable(true);
        const int id = kStatusItems[i].id;
        connect(N[i], &QAction::triggered, this, [this, id] { updateStatus(id); });
    }
    connect(PopupStatus, &QMenu::aboutToShow, this, [this] { PopupStatusPopup(); });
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
    Lb->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    Lb->hide();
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
    DBGrid1->postPending();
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
    m_groupInit->setParam(QStringLiteral("id"), group.isValid() ? group : nullInt());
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
    QStringList ticked;
    for (int k = 1; k <= 11; ++k)
        if (CheckBox[k - 1]->isChecked())
            ticked << QString::number(k);
    return ticked.join(QLatin1Char(','));
}

void TFormCreateRatingFinal::readData()
{
    DBGrid1->postPending();
    if (!checkClass()) {
        Dialogs::information(QStringLiteral("Не выбран класс обучения"), this);
        return;
    }
    // Only integers are written into this text: the area, the class numbers,
    // the olympiad's id and the filter codes.
    const int g = RadioGroupGender->itemIndex();
    const int h = RadioGroupOVZ->itemIndex();
    QString fromWhere;
    if (g > 0 || h > 0)
        fromWhere = QStringLiteral(" FROM   `tkz_application` A,`tkz_users` B, `tkz_users4add` C, `tkz_statusparticipant` D, `tkz_schools` E  WHERE C.`usersID`=A.`userID` and ");
    else
        fromWhere = QStringLiteral(" FROM  `tkz_application` A,`tkz_users` B, `tkz_statusparticipant` D, `tkz_schools` E  WHERE ");
    fromWhere += QStringLiteral("E.`id`=B.`schoolID` and D.`id`=A.`statusparticipantID` and  A.`areaID`=")
        + QString::number(DataMC->areaID) + QStringLiteral(" and A.`classStudy` in (") + classGroup()
        + QStringLiteral(") and A.`levelolimpID`=2 and B.`roleID`=4 and B.`isActive`=1 and A.`userID`=B.`id` and A.`educationlListID`=")
        + QString::number(olympiadID()) + QStringLiteral(" and ") + QStringLiteral(" A.`periodID`=") + kCurrentPeriod;
    if (g > 0)
        fromWhere += QStringLiteral(" and C.`gender`=") + QString::number(g - 1);
    if (h > 0)
        fromWhere += QStringLiteral(" and C.`ovz`=") + QString::number(h - 1);
    fromWhere += QStringLiteral(" and D.`id`=A.`statusparticipantID`");
    m_fromWhere = fromWhere;

    m_rating->close();
    m_rating->setSql({
        QStringLiteral("SELECT A.`id`, B.`surname`, B.`name` as nameP, B.`patronymic`, A.classStudy, A.`result`,A.`statusparticipantID`,D.`nameStatus`, A.`userID`, E.`fullname`,A.`classPart` ")
            + fromWhere,
        // Alone on the last line: a title click replaces it.
        QStringLiteral(" order by  A.`result` DESC"),
    });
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
    const bool allowed = m_permission->recordCount() > 0
        && m_permission->value(0, QStringLiteral("levelMunicipal")).toInt() == 1;
    m_permission->close();
    return allowed;
}

void TFormCreateRatingFinal::setEditControlsEnabled(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(EditWinnerMin), static_cast<QWidget*>(EditWinnerMax),
                       static_cast<QWidget*>(EditWinner), static_cast<QWidget*>(BitBtn2),
                       static_cast<QWidget*>(RadioGroup1)})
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
    DBGrid1->setEditTriggers(editable ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                         | QAbstractItemView::AnyKeyPressed)
                                      : QAbstractItemView::NoEditTriggers);
    m_rating->setUpdateTable(QStringLiteral("tkz_application"), QStringLiteral("id"),
                             editable ? QStringList{QStringLiteral("result"), QStringLiteral("classPart")} : QStringList{});
    BitBtn3->setEnabled(!table && m_canEdit);
}

void TFormCreateRatingFinal::RadioGroup1Click()
{
    DBGrid1->postPending();
    setTableMode(RadioGroup1->itemIndex() == 1);
}

void TFormCreateRatingFinal::DBGrid1CellClick(int, const QString& field)
{
    if (!m_canEdit || RadioGroup1->itemIndex() != 1)
        return;
    auto is = [&field](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("nameStatus"))
        Dialogs::information(QStringLiteral("Это поле редактируется кликом правой клавиши мыши.\n\rили в табличном режиме."), this);
    else if (!is("result") && !is("classPart"))
        Dialogs::information(QStringLiteral("Это поле не может быть отредактировано в таблице.\n\rТаблично можно изменить только результат, статус и класс участия."), this);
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
    DBGrid1->postPending();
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
    DBGrid1->postPending();
    const int row = m_rating->current();
    if (row < 0)
        return;
    TFormCreateRatingFinalEdit dlg(this);
    dlg.LabelEdu->setText(m_rating->value(row, QStringLiteral("nameStatus")).toString());
    const QString fio = m_rating->value(row, QStringLiteral("fioCalc")).toString();
    dlg.LabelFIO->setText(fio);
    dlg.EditResult->setText(numberText(m_rating->value(row, QStringLiteral("result")).toDouble()));
    dlg.DBLookupComboBox1->setKeyValue(m_rating->value(row, QStringLiteral("statusparticipantID")));
    if (dlg.exec() != QDialog::Accepted)
        return;
    double result = 0;
    try {
        result = toNumber(dlg.EditResult->text());
    } catch (const std::exception& e) {
        Dialogs::showException(e, this);
        return;
    }
    // A status the list does not offer (set elsewhere) stays as it is.
    const QVariant status = dlg.statusID().isValid() ? dlg.statusID() : m_rating->value(row, QStringLiteral("statusparticipantID"));
    m_updStatusResult->setParam(QStringLiteral("statusID"), status);
    m_updStatusResult->setParam(QStringLiteral("result"), result);
    m_updStatusResult->setParam(QStringLiteral("id"), m_rating->value(row, QStringLiteral("id")));
    m_updStatusResult->exec();
    readData();
    const int at = findPupil(GetFIO(fio));
    if (at >= 0)
        m_rating->setCurrent(at);
}

TFormCreateRatingFinal::FIO TFormCreateRatingFinal::GetFIO(const QString& Mess)
{
    QString rest = Mess;
    FIO f;
    int blank = rest.indexOf(QLatin1Char(' '));
    f.surname = blank < 0 ? rest : rest.left(blank);
    rest = blank < 0 ? QString() : rest.mid(blank + 1);
    blank = rest.indexOf(QLatin1Char(' '));
    f.name = blank < 0 ? rest : rest.left(blank);
    rest = blank < 0 ? QString() : rest.mid(blank + 1);
    f.patronymic = rest;
    f.surname = TDataMC::encode(f.surname.trimmed());
    f.name = TDataMC::encode(f.name.trimmed());
    f.patronymic = TDataMC::encode(f.patronymic.trimmed());
    return f;
}

int TFormCreateRatingFinal::findPupil(const FIO& fio) const
{
    return PupilIndex(*m_rating).find(fio);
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

bool TFormCreateRatingFinal::checkWinner()
{
    const double min = toNumber(EditWinnerMin->text());
    const double max = toNumber(EditWinnerMax->text());
    const double winner = toNumber(EditWinner->text());
    bool ok = true;
    if (!(max > min)) {
        EditWinnerMax->setFocus();
        Dialogs::error(QStringLiteral("Значение \"До\" не может быть меньше или равно значению \"От\""), this);
        ok = false;
    }
    if (!(winner > max)) {
        EditWinner->setFocus();
        Dialogs::error(QStringLiteral("Значение \"Победитель От\" не может быть меньше или равно значению \" Призер До\""), this);
        ok = false;
    }
    return ok;
}

void TFormCreateRatingFinal::updatePreview()
{
    double min = 0, max = 0, winner = 0;
    if (!m_rating->isOpen() || !parseNumber(EditWinnerMin->text(), &min) || !parseNumber(EditWinnerMax->text(), &max)
        || !parseNumber(EditWinner->text(), &winner)) {
        LabelPreview->clear();
        return;
    }
    const int col = m_rating->fieldIndex(QStringLiteral("result"));
    int winners = 0, prize = 0, others = 0;
    for (int r = 0; r < m_rating->recordCount(); ++r) {
        const double v = m_rating->value(r, col).toDouble();
        // The same precedence as the pass: the prize-winner statement runs last.
        if (v >= min && v <= max)
            ++prize;
        else if (v >= winner)
            ++winners;
        else
            ++others;
    }
    LabelPreview->setText(QStringLiteral("По этим баллам в списке: победителей %1, призеров %2, участников %3")
                              .arg(winners).arg(prize).arg(others));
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
    DBGrid1->postPending();
    double min = 0, max = 0, winner = 0;
    try {
        if (!checkWinner())
            return;
        min = toNumber(EditWinnerMin->text());
        max = toNumber(EditWinnerMax->text());
        winner = toNumber(EditWinner->text());
    } catch (const std::exception& e) {
        Dialogs::showException(e, this);
        return;
    }
    if (!checkClass()) {
        Dialogs::information(QStringLiteral("Не выбран класс обучения"), this);
        return;
    }
    const QString area = QString::number(DataMC->areaID);
    const QString edu = QString::number(olympiadID());
    const QString classes = classGroup();

    showBusy(4);
    ProgressBar1->setStage(QStringLiteral("Запись проходных баллов"));
    // The thresholds and the three status statements stand or fall together:
    // a failure half-way must not leave everybody reset to participant.
    QSqlDatabase db = QSqlDatabase::database(TDataMC::connectionName(), false);
    if (!db.transaction()) {
        hideBusy();
        Dialogs::showErrorText(db.lastError().text(), this);
        return;
    }
    try {
        m_updWinner->setParam(QStringLiteral("prizeWinnerMin"), min);
        m_updWinner->setParam(QStringLiteral("prizeWinnerMax"), max);
        m_updWinner->setParam(QStringLiteral("Winner"), winner);
        m_updWinner->setParam(QStringLiteral("areaID"), DataMC->areaID);
        m_updWinner->setParam(QStringLiteral("eduID"), olympiadID());
        m_updWinner->exec();
        ProgressBar1->step(1);

        ProgressBar1->setStage(QStringLiteral("Обнуление статусов"));
        m_emptySQL->setSql({
            QStringLiteral("UPDATE `tkz_application` SET `statusparticipantID`=3 WHERE `periodID`=") + kCurrentPeriod,
            QStringLiteral("and `areaID`=") + area + QStringLiteral(" and `classStudy`in (") + classes + QStringLiteral(")"),
            QStringLiteral("and `educationlListID`=") + edu + QStringLiteral(" and `levelolimpID`=2"),
        });
        m_emptySQL->exec();
        ProgressBar1->step(2);

        ProgressBar1->setStage(QStringLiteral("Победители..."));
        m_emptySQL->setSql({
            QStringLiteral("UPDATE `tkz_application` SET `statusparticipantID`=6 WHERE"),
            QStringLiteral("`result`>=:Winner"),
            QStringLiteral("and `periodID`=") + kCurrentPeriod,
            QStringLiteral("and `educationlListID`=") + edu + QStringLiteral(" and `levelolimpID`=2"),
            QStringLiteral("and `areaID`=") + area + QStringLiteral(" and `classStudy`in (") + classes + QStringLiteral(")"),
        });
        m_emptySQL->setParam(QStringLiteral("Winner"), winner);
        m_emptySQL->exec();
        ProgressBar1->step(3);

        ProgressBar1->setStage(QStringLiteral("Призеры..."));
        m_emptySQL->setSql({
            QStringLiteral("UPDATE `tkz_application` SET `statusparticipantID`=12 WHERE"),
            QStringLiteral("`result`>=:prizeWinnerMin"),
            QStringLiteral("and `result`<=:prizeWinnerMax"),
            QStringLiteral("and `periodID`=") + kCurrentPeriod,
            QStringLiteral("and `educationlListID`=") + edu + QStringLiteral(" and `levelolimpID`=2"),
            QStringLiteral("and `areaID`=") + area + QStringLiteral(" and `classStudy`in (") + classes + QStringLiteral(")"),
        });
        m_emptySQL->setParam(QStringLiteral("prizeWinnerMin"), min);
        m_emptySQL->setParam(QStringLiteral("prizeWinnerMax"), max);
        m_emptySQL->exec();
        if (!db.commit())
            throw DbError(db.lastError().text(), db.lastError().nativeErrorCode().toInt());
        ProgressBar1->step(4);
        ProgressBar1->setStage(QStringLiteral("Статусы изменены"));
    } catch (const std::exception& e) {
        db.rollback();
        hideBusy();
        Dialogs::showException(e, this);
        return;
    }
    const int row = m_rating->current();
    readData();
    m_rating->setCurrent(row);
    hideBusy();
}

void TFormCreateRatingFinal::closeEvent(QCloseEvent* e)
{
    DBGrid1->postPending();
    e->accept();
}

// ------------------------------------------------------------------ score import

void TFormCreateRatingFinal::BitBtn5Click()
{
    DBGrid1->postPending();
    Dialogs::information(QStringLiteral("Для успешной загрузки файл Excel должен содержать минимум два столбца:\n\r"
                                        "Столбец A - Фамилия Имя Отчество\n\r"
                                        "Столбец B - Итоговый балл по олимпиаде\n\r"
                                        "Данные должны быть размещены начиная со второй строки\n\r"
                                        "Первая строка - наименование столбцов (может быть пустой)\n\r"
                                        "Вся информация должна быть размещена на первом листе Excel\n\r"
                                        "Для отделения мантиссы используйте запятую"),
                         this);
    QString path;
    if (openFileHook) {
        path = openFileHook();
    } else {
        QFileDialog OpenDialog1(this, QStringLiteral("Выберите файл MS Excel с результатами олимпиады"));
        OpenDialog1.setObjectName(QStringLiteral("OpenDialog1"));
        OpenDialog1.setNameFilters({QStringLiteral("Файлы MS Excel (*.xlsx)"), QStringLiteral("Все файлы (*.*)")});
        OpenDialog1.setDefaultSuffix(QStringLiteral("xlsx"));
        OpenDialog1.setFileMode(QFileDialog::ExistingFile);
        OpenDialog1.setAcceptMode(QFileDialog::AcceptOpen);
        if (OpenDialog1.exec() == QDialog::Accepted && !OpenDialog1.selectedFiles().isEmpty())
            path = OpenDialog1.selectedFiles().first();
    }
    if (path.isEmpty())
        return;

    DBGrid1->setEnabled(false);
    showBusy(1);
    ProgressBar1->setStage(QStringLiteral("Oткрытие файла"));
    // Whatever happens, the grid comes back and shows what is stored now.
    auto finish = [this] {
        hideBusy();
        DBGrid1->setEnabled(true);
        readData();
    };

    std::unique_ptr<XlsxReader> sheet;
    try {
        sheet = std::make_unique<XlsxReader>(path);
    } catch (const std::exception& e) {
        finish();
        Dialogs::showException(e, this);
        return;
    }
    const QLocale loc;
    auto cellText = [&](int row, int col) { return sheet->displayText(row, col, loc); };
    int last = 1;
    do
        ++last;
    while (!cellText(last, 1).trimmed().isEmpty());
    ProgressBar1->setRange(1, last);
    ProgressBar1->setStage(QStringLiteral("Импорт данных"));

    const PupilIndex pupils(*m_rating);
    QString notFound;
    // One transaction for the whole file: thousands of rows are stored at
    // once instead of one commit each.
    QSqlDatabase db = QSqlDatabase::database(TDataMC::connectionName(), false);
    const bool inTransaction = db.transaction();
    // The scores go to the server a few hundred rows per statement: one
    // statement per row costs a round trip each, and thousands of those were
    // most of an import's time.
    struct Score {
        QVariant id;
        double value;
        int notFoundLength;   // of the names not found, those above this row
    };
    QVector<Score> batch;
    batch.reserve(kImportBatch);
    bool failed = false;
    auto storeBatch = [&] {
        if (batch.isEmpty())
            return;
        // The arms run from the last row up, so that of two rows of one pupil
        // the later one counts, as it would row by row.
        QString sql = QStringLiteral("UPDATE `tkz_application` SET `result`=CASE `id`");
        for (int i = 0; i < batch.size(); ++i)
            sql += QStringLiteral(" WHEN ? THEN ?");
        sql += QStringLiteral(" END WHERE `id` IN (?");
        for (int i = 1; i < batch.size(); ++i)
            sql += QStringLiteral(",?");
        sql += QLatin1Char(')');
        QSqlQuery all(db);
        bool stored = all.prepare(sql);
        if (stored) {
            int k = 0;
            for (int i = batch.size() - 1; i >= 0; --i) {
                all.bindValue(k++, batch.at(i).id);
                all.bindValue(k++, batch.at(i).value);
            }
            for (const Score& s : batch)
                all.bindValue(k++, s.id);
            stored = all.exec();
        }
        if (!stored) {
            // The server refused the statement (and with it every row of it):
            // store the rows one by one up to the refused one, which is where
            // the import stops.
            QSqlQuery importAUTO(db);
            const bool prepared = importAUTO.prepare(SqlCatalog::lines(QStringLiteral("importAUTO")).join(QLatin1Char(' ')));
            for (const Score& s : batch) {
                importAUTO.bindValue(QStringLiteral(":result"), s.value);
                importAUTO.bindValue(QStringLiteral(":id"), s.id);
                if (!prepared || !importAUTO.exec()) {
                    notFound.truncate(s.notFoundLength);
                    failed = true;
                    break;
                }
            }
        }
        batch.clear();
    };
    for (int r = 2;; ++r) {
        ProgressBar1->step(r);
        const QString name = cellText(r, 1);
        if (name.trimmed().isEmpty())
            break;
        const int row = pupils.find(GetFIO(name));
        if (row < 0) {
            notFound += name + QStringLiteral("\n\r");
            continue;
        }
        QString score = cellText(r, 2).trimmed();
        if (score.isEmpty())
            score = QStringLiteral("0");
        double value = 0;
        if (!parseNumber(score, &value)) {
            // Stop at the first bad row; what came before it is stored.
            storeBatch();
            failed = true;
            break;
        }
        batch.push_back({m_rating->value(row, QStringLiteral("id")), value, int(notFound.size())});
        if (batch.size() == kImportBatch) {
            storeBatch();
            if (failed)
                break;
        }
    }
    if (!failed)
        storeBatch();
    // A commit the server refuses stores none of the scores: that is an
    // import error too, not a finished import.
    if (inTransaction && !db.commit()) {
        db.rollback();
        failed = true;
    }
    sheet.reset();
    if (failed) {
        hideBusy();
        Dialogs::error(QStringLiteral("Ошибка импорта"), this);
    }
    if (!notFound.trimmed().isEmpty())
        Dialogs::information(QStringLiteral("Не найдены участник(и):\n\r") + notFound, this);
    else if (!failed)
        Dialogs::information(QStringLiteral("Импорт завершен"), this);
    finish();
}

// ------------------------------------------------------------------ rating workbook

namespace {

const QString kExcelWriteError = QStringLiteral(
    "Ошибка записи в MS Excel.\n\rСкорее всего у Вас не лицензионная версия MS Excel.\n\r"
    "РЕКОМЕНДАЦИЯ:\n\rПеред экспортом данных откройте MS Excel и создайте пустой лист.");

constexpr int kColumns = 13;   // A .. M

}  // namespace

void TFormCreateRatingFinal::BitBtn4Click()
{
    DBGrid1->postPending();
    if (m_rating->recordCount() == 0) {
        Dialogs::information(QStringLiteral("Нет данных для импорта"), this);
        return;
    }
    if (!DataMC->DirectoryCreate(QStringLiteral("Рейтинги")))
        return;
    ProgressBar1->show();
    ExportFlow xls(ProgressBar1, this);
    const int keep = m_rating->current();
    DBGrid1->setEnabled(false);
    if (!xls.createXLS(QStringLiteral("Рейтинг по результатам муниципального этапа"))) {
        // The label says why; the bar stays to show it.
        DBGrid1->setEnabled(true);
        return;
    }
    try {
        writeRatingWorkbook(*xls.book());
    } catch (const std::exception&) {
        DBGrid1->setEnabled(true);
        m_rating->setCurrent(keep);
        xls.abandon();
        hideBusy();
        Dialogs::error(kExcelWriteError, this);
        return;
    }
    DBGrid1->setEnabled(true);
    m_rating->setCurrent(keep);
    m_lastExport = xls.saveXLS(QStringLiteral(" Окончательный_рейтинг_"), QStringLiteral("Рейтинги"));
    hideBusy();
}

void TFormCreateRatingFinal::writeRatingWorkbook(Workbook& wb)
{
    const int rows = m_rating->recordCount();
    const int last = rows + 5;

    wb.range(1, 1, 1, kColumns).merge();
    wb.range(2, 1, 2, kColumns).merge();
    wb.range(3, 1, 3, kColumns).merge();
    wb.range(4, 1, 4, 7).merge();
    wb.range(4, 8, 4, kColumns).merge();
    wb.setText(1, 1, SheetTitles::ministry());
    wb.setText(2, 1, SheetTitles::centre(SheetTitles::Centre::AreaSentence, ExportFlow::areaName()));
    wb.setText(3, 1, DBLookupComboBox1->currentText() + QStringLiteral(". Рейтинг муниципального этапа"));
    wb.setText(4, 1, QStringLiteral("Сведения об участнике"));
    wb.setText(4, 8, QStringLiteral("Сведения о наставнике"));
    struct Header {
        const char* text;
        double width;
    };
    const Header headers[kColumns] = {
        {"№ п/п", 6}, {"Полное наименование ОО", 40}, {"Фамилия, Имя, Отчество участника", 40},
        {"Класс обучения", 9}, {"Класс участия", 8}, {"Баллы", 8}, {"Статус", 40},
        {"Тип наставника", 30}, {"Фамилия", 20}, {"Имя", 20}, {"Отчество", 20},
        {"Место работы", 40}, {"Должность", 30},
    };
    for (int c = 0; c < kColumns; ++c) {
        wb.setText(5, c + 1, QString::fromUtf8(headers[c].text));
        wb.setColumnWidth(c + 1, headers[c].width);
    }

    // The first mentor of every listed pupil, read at once: the listed rows
    // (the rating's own FROM and WHERE) joined to their mentors, first by id.
    Dataset mentors(this);
    mentors.setObjectName(QStringLiteral("GETmentor"));
    mentors.setSql({
        QStringLiteral("SELECT M.`usersID`, T.`namementor`, M.`surname`, M.`name`, M.`patronymic`, M.`placeOfwork`, M.`postWork`"),
        QStringLiteral("FROM `tkz_usersmentor` M, `tkz_usersmentortype` T, (SELECT DISTINCT A.`userID` ") + ratingFromWhere()
            + QStringLiteral(") R"),
        QStringLiteral("WHERE M.`usersID`=R.`userID` and M.`usersmentortypeID`=T.`id` and M.`educationListID`=")
            + QString::number(olympiadID()) + QStringLiteral(" and M.`periodsID`=") + kCurrentPeriod,
        QStringLiteral("ORDER BY M.`usersID`, M.`id`"),
    });
    mentors.open();
    QHash<int, int> firstMentor;   // userID -> row of `mentors`
    for (int m = mentors.recordCount() - 1; m >= 0; --m)
        firstMentor.insert(mentors.value(m, 0).toInt(), m);

    ProgressBar1->setStage(QStringLiteral("Импорт данных"));
    ProgressBar1->setRange(0, rows);
    DatasetModel* model = m_rating->model();
    auto shown = [model](int row, int col) { return model->data(model->index(row, col), Qt::DisplayRole).toString(); };
    const int cFull = m_rating->fieldIndex(QStringLiteral("fullname"));
    const int cFio = m_rating->fieldIndex(QStringLiteral("fioCalc"));
    const int cClass = m_rating->fieldIndex(QStringLiteral("classStudy"));
    const int cPart = m_rating->fieldIndex(QStringLiteral("classPart"));
    const int cResult = m_rating->fieldIndex(QStringLiteral("result"));
    const int cStatus = m_rating->fieldIndex(QStringLiteral("nameStatus"));
    const int cUser = m_rating->fieldIndex(QStringLiteral("userID"));
    for (int r = 0; r < rows; ++r) {
        const int sheetRow = r + 6;
        wb.setText(sheetRow, 1, QString::number(r + 1) + QLatin1Char('.'));
        wb.setText(sheetRow, 2, shown(r, cFull));
        wb.setText(sheetRow, 3, shown(r, cFio));
        wb.setText(sheetRow, 4, shown(r, cClass));
        wb.setText(sheetRow, 5, shown(r, cPart));
        wb.setText(sheetRow, 6, shown(r, cResult));
        wb.setText(sheetRow, 7, shown(r, cStatus));
        auto it = firstMentor.constFind(m_rating->value(r, cUser).toInt());
        if (it != firstMentor.constEnd())
            for (int c = 1; c <= 6; ++c)
                wb.setText(sheetRow, 7 + c, mentors.value(it.value(), c).toString());
        if ((r & 63) == 0)
            ProgressBar1->step(r + 1);
    }
    ProgressBar1->step(0);

    ProgressBar1->setStage(QStringLiteral("Форматирование таблицы..."));
    wb.range(1, 1, 5, kColumns).bold().wrap().hAlign(Workbook::HAlign::Center).vAlign(Workbook::VAlign::Center);
    wb.range(5, 1, last, 1).hAlign(Workbook::HAlign::Center);
    wb.range(5, 4, last, 6).hAlign(Workbook::HAlign::Center);
    wb.range(1, 1, last, kColumns).wrap().vAlign(Workbook::VAlign::Center);
    wb.range(4, 8, last, kColumns).fill(SheetColors::MentorBlock);
    wb.range(1, 1, last, kColumns).borders();
    wb.select(CellRange(5, 1));
}
