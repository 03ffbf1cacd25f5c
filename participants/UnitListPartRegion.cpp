/*
 * Lists the area's pupils registered since a chosen date, with toggling of a pupil's activity,
 * deletion and export to a sheet. The date picker starts at the beginning of the school year.
 * Apply reloads the list, and bindParams passes the picked date on every read. Deletion asks for
 * confirmation, runs DeleteUser in a transaction, then reloads and keeps the list position. sheet
 * fills the export title row that the spec leaves blank with the picked date.
 */
#include "participants/UnitListPartRegion.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/Transaction.h"
#include "forms/ListBuilders.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

namespace {

ListSpec partRegionSpec()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    ListSpec s = listSpec(QStringLiteral("FormListPartRegion"),
        QStringLiteral("Просмотр списков зарегистрированных в БД участников Вашего муниципального "
                       "образования по алфавиту первой буквы фамилии"),
        QStringLiteral("GETListPartRegion"));
    s.calcFields = [](Dataset& ds) { TDataMC::addFioCalc(&ds); };
    s.columns = {
        {QStringLiteral("fioCalc"), QStringLiteral("ФИО участника"), 240},
        {QStringLiteral("classStudy"), QStringLiteral("Класс"), 50, centre},
        {QStringLiteral("ovz"), QStringLiteral("ОВЗ"), 45},
        {QStringLiteral("dateCreate"), QStringLiteral("Дата рег."), 80, centre},
        {QStringLiteral("dateLastEnter"), QStringLiteral("Посл. Вх."), 80, centre},
        {QStringLiteral("nameOO"), QStringLiteral("Образовательная организация"), 260},
        {QStringLiteral("ActiveCRT"), QStringLiteral("Активн."), 55, centre},
    };
    s.rowColor = ListSpec::silverWhenZero();
    s.close.hint = QStringLiteral("Закрыть окно");
    // A double-click runs the same activity toggle as the toggle button, which uses the
    // changeActiveUser statement.
    s.toggleStatement = QStringLiteral("changeActiveUser");
    s.toggle.hint = QStringLiteral("Изменить активность участника на противоположенную");
    s.doubleClick = s.toggle.name;
    s.exportNeedsRows = true;
    s.sheet = [](const QString& area) {
        SheetDescription d;
        d.prefix = QStringLiteral("Зарегистрированные в БД (") + area + QStringLiteral(")");
        // The third title must stay present: sheet() overwrites index 2.
        d.titles = {SheetTitles::ministry(), SheetTitles::centre(SheetTitles::Centre::AreaSentence, area),
            QString()};   // row 3 names the picker's date: sheet()
        d.columns = {
            {QStringLiteral("№ п/п"), 6, QString(), false, {}},
            {QStringLiteral("ФИО участника"), 40, QStringLiteral("fioCalc"), false, {}},
            {QStringLiteral("Класс обучения"), 10, QStringLiteral("classStudy"), true, {}},
            {QStringLiteral("Наличие ОВЗ"), 10, QStringLiteral("ovz"), true, {}},
            {QStringLiteral("Дата регистрации"), 12, QStringLiteral("dateCreate"), true, {}},
            {QStringLiteral("Дата последнего входа в АИС"), 12, QStringLiteral("dateLastEnter"), true, {}},
            {QStringLiteral("Образовательная организация"), 55, QStringLiteral("nameOO"), false, {}},
            {QStringLiteral("Активн. в АИС"), 8, QStringLiteral("ActiveCRT"), true, {}},
        };
        // In the sheet, rows whose isActive is 0 get the Inactive fill.
        d.rowFill = SheetDescription::fillWhen(QStringLiteral("isActive"), 0, SheetColors::Inactive);
        return d;
    };
    s.size = QSize(1000, 560);
    // The list is read when the coordinator applies a date.
    s.readOnStart = false;
    return s;
}

}   // namespace

TFormListPartRegion::TFormListPartRegion(QWidget* parent) : ListWindow(partRegionSpec(), parent)
{
    DatePicker1 = new QDateEdit(this);
    DatePicker1->setObjectName(QStringLiteral("DatePicker1"));
    DatePicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DatePicker1->setCalendarPopup(true);
    // schoolYearStart reads the database, so it runs under Guard::run.
    Guard::run(this, [this] { DatePicker1->setDate(schoolYearStart()); });
    filterRow()->addWidget(
        Controls::makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Зарегистрированы с"), DatePicker1));
    filterRow()->addWidget(DatePicker1);
    BitBtn5 = Controls::makeButton(
        this, QStringLiteral("BitBtn5"), QStringLiteral("Применить"), QStringLiteral("Начать поиск"));
    filterRow()->addWidget(BitBtn5);
    filterRow()->addStretch(1);
    // Apply only reloads; the date itself is read in bindParams.
    connect(BitBtn5, &QPushButton::clicked, this, Guard::slot(this, [this] { reaData(); }));

    // Without a row there is nobody to delete.
    BitBtn3 = addButton(
        {QStringLiteral("BitBtn3"), QStringLiteral("Удалить"), QStringLiteral("Удалить выбранного пользователя")},
        [this] { BitBtn3Click(); });
    // start comes last, once the filter row and the buttons exist.
    start();
}

QDate TFormListPartRegion::schoolYearStart()
{
    std::unique_ptr<Dataset> q(new Dataset);
    q->setSql({QStringLiteral("SELECT `name` FROM `tkz_periods` WHERE `active`=1")});
    q->open();
    // The first run of four digits in the active period's name gives the year. For example,
    // "2023/2024" gives 1 September 2023. With no active period the match runs on an empty string
    // and fails.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d{4})"))
                                          .match(q->recordCount() > 0 ? q->value(0, 0).toString() : QString());
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), 9, 1);
    // The fallback takes the calendar: 15 March 2024 (month 3 < 9) gives 1 September 2023, and 10
    // October 2024 gives 1 September 2024.
    const QDate today = QDate::currentDate();
    return QDate(today.month() >= 9 ? today.year() : today.year() - 1, 9, 1);
}

void TFormListPartRegion::bindParams(Dataset& ds)
{
    // Bound as a date: the server never reads the locale's date text.
    ds.setParam(QStringLiteral("DateReg"), DatePicker1->date());
}

void TFormListPartRegion::reaData()
{
    reload();
}

void TFormListPartRegion::BitBtn3Click()
{
    Dataset* ds = list();
    // The row is kept so the position can be restored after reloading.
    const int row = ds->current();
    if (row < 0)
        return;
    // Only an explicit Yes goes on; Cancel or closing the box stops here.
    const bool yes = Dialogs::show(Dialogs::Kind::Warning, QStringLiteral("Warning"),
                         QStringLiteral("Пользователь\n\r") + ds->value(row, QStringLiteral("fioCalc")).toString()
                             + QStringLiteral("\n\rБудет удален из БД. Восстановление будет не возможным.")
                             + QStringLiteral("\n\rПродолжить?"),
                         QMessageBox::Yes | QMessageBox::Cancel, this)
        == QMessageBox::Yes;
    if (!yes)
        return;
    try {
        // The procedure deletes row after row of several tables: a refusal
        // half-way must not leave the pupil half deleted.
        Transaction t;
        std::unique_ptr<Dataset> del(Dataset::fromCatalog(QStringLiteral("DeleteUser")));
        // The same role value the emergency registration uses for a pupil.
        del->setParam(QStringLiteral("roleID"), 4);
        del->setParam(QStringLiteral("idRecord"), ds->value(row, QStringLiteral("id")));
        del->exec();
        t.commit();
    } catch (const AppError& e) {
        Dialogs::errorWithCause(QStringLiteral("При удалении возникла ошибка."), e, this);
    }
    // Back to the same place in the list; after the last row, to the new last row.
    reload();
    if (ds->recordCount() > 0) {
        // Deleting row 9 of 10 leaves 9 rows, and qMin(9, 8) selects row 8, the new last one.
        ds->setCurrent(qMin(row, ds->recordCount() - 1));
    }
}

SheetDescription TFormListPartRegion::sheet() const
{
    SheetDescription d = ListWindow::sheet();
    // The export title uses the locale's short date, while the picker shows dd/MM/yyyy.
    d.titles[2] =
        QStringLiteral("Зарегистрированные в БД c ") + QLocale().toString(DatePicker1->date(), QLocale::ShortFormat);
    return d;
}
