/*
 * Shows, for the class of study chosen in GroupBoxClass, the olympiads of the area with their
 * prize-winner minimum, maximum and winner score. The list query takes the class through
 * bindParams, so a click on another class reloads the rows. RadioGroup1 switches between two ways
 * of editing. In the dialog mode BitBtn3 opens TFormPassingScoreEdit and writes through the
 * "UPDpassingScore" query. In the table mode ScoreDelegate hands each typed cell to storeCell,
 * which posts it to tkz_winnermo. Both paths run Scores::checkOrder first.
 */
#include "municipal/UnitPassingScore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "data/Dataset.h"
#include "forms/ListBuilders.h"
#include "municipal/UnitPassingScoreEdit.h"
#include "ui/Dialogs.h"
#include "ui/RadioGroup.h"

namespace {

const QString kMin = QStringLiteral("prizeWinnerMin");
const QString kMax = QStringLiteral("prizeWinnerMax");
const QString kWinner = QStringLiteral("Winner");

// "%f": two decimals in the user's locale (12,50).
QString fixed2(const Dataset& ds, int record, const QString& field)
{
    const QVariant v = ds.value(record, field);
    if (v.isNull())
        return QString();   // nothing stored yet: not a score of 0
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(v.toDouble(), 'f', 2);
}

}   // namespace

ListSpec TFormPassingScore::listSpec(TFormPassingScore* self)
{
    ListSpec s = ::listSpec(QStringLiteral("FormPassingScore"),
        QStringLiteral(
            "Назначение проходных баллов по общеобразовательным мероприятиям для Вашего муниципального образования"),
        QStringLiteral("PassingScore"));
    // Bid is the row key, and storeCell and BitBtn3Click also use it as the id of the row they
    // update.
    s.keyField = QStringLiteral("Bid");
    const Qt::Alignment centre = Qt::AlignCenter;
    s.columns = {
        {QStringLiteral("nameEDU"), QStringLiteral("Олимпиада"), 420, Qt::AlignLeft | Qt::AlignVCenter},
        {kMin, QStringLiteral("Мин. для приз."), 110, centre},
        {kMax, QStringLiteral("Макс. для приз."), 110, centre},
        {kWinner, QStringLiteral("Победитель, от..."), 120, centre},
    };
    // The class is read when the sheet is made: the one shown then.
    s.sheet = [self](const QString& areaName) {
        SheetDescription d;
        d.prefix = QStringLiteral(" Проходные баллы ");
        d.titles = {SheetTitles::ministry(),
            SheetTitles::centre(SheetTitles::Centre::AreaLine, areaName) + QStringLiteral(" ,")
                + QString::number(self->classStudy()) + QStringLiteral(" класс"),
            QStringLiteral("Проходные баллы для школьного и муниципальных этапов")};
        d.rowHeights = {{2, 40}};
        // Builds one formatter per score field, so an empty score stays an empty cell in the sheet
        // instead of reading 0,00.
        auto score = [](const QString& field) {
            return [field](const Dataset& ds, int record) { return fixed2(ds, record, field); };
        };
        d.columns = {
            {QStringLiteral("№ п/п"), 4, QString(), false, {}},
            {QStringLiteral("Олимпиада"), 50, QStringLiteral("nameEDU"), false, {}},
            {QStringLiteral("Минимальные баллы для призера"), 15, QString(), false, score(kMin)},
            {QStringLiteral("Максимальные баллы для призера"), 15, QString(), false, score(kMax)},
            {QStringLiteral("Проходные баллы для победителя"), 15, QString(), false, score(kWinner)},
        };
        return d;
    };
    // Enabled outside the table mode only: there a double click edits the cell.
    s.doubleClick = QStringLiteral("BitBtn3");
    s.size = QSize(900, 560);
    return s;
}

TFormPassingScore::TFormPassingScore(QWidget* parent) : ListWindow(listSpec(this), parent)
{
    Label1 = new QLabel(QStringLiteral("Действие назначенных баллов распространяется на школьный и муниципальный этапы "
                                       "общеобразовательных мероприятий"),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));

    QStringList classes;
    for (int k = 1; k <= 11; ++k)
        classes << QString::number(k);
    // The items are "1" to "11" at indexes 0 to 10, so classStudy adds 1 to the index.
    GroupBoxClass = new RadioGroup(QStringLiteral("Класс обучения"), classes, this);
    GroupBoxClass->setObjectName(QStringLiteral("GroupBoxClass"));
    GroupBoxClass->setToolTip(QStringLiteral("Назначить класс обучения"));
    // Index 10 is class 11, the class shown when the window opens.
    GroupBoxClass->setItemIndex(10);
    RadioGroup1 = new RadioGroup(
        QStringLiteral("Редактировать баллы"), {QStringLiteral("В отдельном окне"), QStringLiteral("В таблице")}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // Index 1 is "В таблице", so the window opens in the table mode.
    RadioGroup1->setItemIndex(1);
    connect(GroupBoxClass, &RadioGroup::clicked, this, Guard::slot(this, [this] { GroupBoxClassClick(); }));
    connect(RadioGroup1, &RadioGroup::clicked, this, Guard::slot(this, [this] { RadioGroup1Click(); }));

    auto* top = new QVBoxLayout;
    top->addWidget(Label1);
    auto* choices = new QHBoxLayout;
    choices->addWidget(GroupBoxClass, 1);
    choices->addWidget(RadioGroup1);
    top->addLayout(choices);
    filterRow()->addLayout(top, 1);

    BitBtn3 = addButton(
        {QStringLiteral("BitBtn3"), QStringLiteral("Редактировать"), QString()}, [this] { BitBtn3Click(); }, false);
    // Stays disabled until rowsChanged or RadioGroup1Click finds rows outside the table mode.
    BitBtn3->setEnabled(false);

    // Each cell the delegate accepts arrives here as a number, together with its model row and
    // column.
    DBGrid1->setItemDelegate(
        new ScoreDelegate([this](const QModelIndex& i, double v) { storeCell(i.row(), i.column(), v); }, DBGrid1));
    start();
    // Runs after start() so that the grid's selection, edit triggers, update fields and button
    // state match the initial "В таблице" choice.
    RadioGroup1Click();
}

TFormPassingScore::~TFormPassingScore() = default;

int TFormPassingScore::classStudy() const
{
    return GroupBoxClass->itemIndex() + 1;
}

bool TFormPassingScore::tableMode() const
{
    return RadioGroup1->itemIndex() == 1;
}

void TFormPassingScore::bindParams(Dataset& ds)
{
    // The list query is filtered by this class, 1 to 11.
    ds.setParam(QStringLiteral("classStudy"), classStudy());
}

void TFormPassingScore::rowsChanged(bool hasRows)
{
    // Keeps the rule of RadioGroup1Click: the edit button is only enabled when there are rows and
    // the table mode is off.
    BitBtn3->setEnabled(hasRows && !tableMode());
}

void TFormPassingScore::GroupBoxClassClick()
{
    // Reloading runs bindParams again, which brings in the rows of the class just chosen.
    readData();
}

void TFormPassingScore::RadioGroup1Click()
{
    const bool table = tableMode();
    // Row selection is off in the table mode so that a single cell can become current and be
    // edited.
    DBGrid1->setRowSelect(!table);
    DBGrid1->setEditTriggers(table
            ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed)
            : QAbstractItemView::NoEditTriggers);
    // Only the three scores can be changed, and only in the table.
    list()->setUpdateTable(QStringLiteral("tkz_winnermo"), QStringLiteral("Bid"),
        table ? QStringList {kMin, kMax, kWinner} : QStringList {}, {{QStringLiteral("Bid"), QStringLiteral("id")}});
    BitBtn3->setEnabled(!table && list()->recordCount() > 0);
}

void TFormPassingScore::storeCell(int row, int column, double value)
{
    Dataset* ds = list();
    // Maps the model column to a field name. A column outside the field list gives an empty name
    // and falls through to the return below.
    const QString field = ds->fieldNames().value(column);
    // Takes the row's current three scores, so the check sees the set as it would be after the
    // edit. A NULL score reads as 0 here.
    double min = ds->value(row, kMin).toDouble();
    double max = ds->value(row, kMax).toDouble();
    double winner = ds->value(row, kWinner).toDouble();
    // Only the edited score is replaced, and the match ignores case. For example, with min 10, max
    // 20 and winner 25, typing 30 as the maximum checks (10, 30, 25): the winner is not above the
    // maximum, so nothing is stored.
    if (field.compare(kMin, Qt::CaseInsensitive) == 0)
        min = value;
    else if (field.compare(kMax, Qt::CaseInsensitive) == 0)
        max = value;
    else if (field.compare(kWinner, Qt::CaseInsensitive) == 0)
        winner = value;
    else
        return;
    // The same rules as the dialog: a set out of order is not stored.
    if (!Scores::checkOrder(min, max, winner, this))
        return;
    ds->setValue(row, column, value);
    // If the post fails, the row is cancelled so the grid does not keep a value the database
    // refused. The error is then passed on to the caller.
    try {
        ds->post(row);
    } catch (...) {
        ds->cancel(row);
        throw;
    }
}

void TFormPassingScore::BitBtn3Click()
{
    // The grid double click is routed here, but in the table mode it has to edit the cell, so the
    // dialog is not opened.
    if (tableMode())
        return;
    Dataset* ds = list();
    const int row = ds->current();
    // -1 means no current row, for example in an empty list.
    if (row < 0)
        return;
    TFormPassingScoreEdit dlg(this);
    dlg.Panel2->setText(ds->value(row, QStringLiteral("nameEDU")).toString() + QStringLiteral(", ")
        + QString::number(classStudy()) + QStringLiteral(" класс"));
    // In this order: the stored winner score replaces the suggestion the maximum makes.
    dlg.EditprizeWinnerMin->setText(Scores::text(ds->value(row, kMin)));
    dlg.EditprizeWinnerMax->setText(Scores::text(ds->value(row, kMax)));
    dlg.EditWinner->setText(Scores::text(ds->value(row, kWinner)));
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The dialog only lets an accepted close through with three valid numbers in order, so the
    // values read here have passed checkParam.
    std::unique_ptr<Dataset> upd(Dataset::fromCatalog(QStringLiteral("UPDpassingScore")));
    upd->setParam(QStringLiteral("prizeWinnerMin"), dlg.minValue());
    upd->setParam(QStringLiteral("prizeWinnerMax"), dlg.maxValue());
    upd->setParam(QStringLiteral("Winner"), dlg.winnerValue());
    upd->setParam(QStringLiteral("id"), ds->value(row, QStringLiteral("Bid")));
    upd->exec();
    readData();
    // The reload may move the cursor, so the previous position is restored. This is by row number,
    // not by Bid.
    ds->setCurrent(row);
}
