/*
 * Builds the school registry window on ListWindow and adds its add and edit commands. The spec
 * gives the grid's columns, the activity toggle statement and the sheet. The constructor adds two
 * buttons, mirrors five commands in the grid's context menu and then starts the list. Adding and
 * editing both open TFormListSchoolAdminEdit, pass its fields to a catalog statement through
 * bindRequisites, and reload the list whether or not the statement succeeded.
 */
#include "schools/UnitListSchoolAdmin.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "forms/ListBuilders.h"
#include "schools/UnitListSchoolAdminEdit.h"
#include "ui/Dialogs.h"

namespace {

// The double-click target is given by object name, so it must match the name the constructor gives
// to the edit button.
ListSpec registrySpec()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    ListSpec s = listSpec(QStringLiteral("FormListSchoolAdmin"),
        QStringLiteral("Редактирование списка образовательных организаций"), QStringLiteral("GETlistSchoolAdmin"));
    s.columns = {
        {QStringLiteral("name"), QStringLiteral("Наименование ОО"), 200},
        {QStringLiteral("fullname"), QStringLiteral("Полное наименование ОО"), 260},
        {QStringLiteral("adress"), QStringLiteral("Адрес ОО"), 220},
        {QStringLiteral("phone"), QStringLiteral("№ телефона"), 110},
        {QStringLiteral("email"), QStringLiteral("E-Mail"), 150},
        {QStringLiteral("titleStatus"), QStringLiteral("Статус ОО"), 90, centre},
        {QStringLiteral("isActiveCRT"), QStringLiteral("Активн."), 55, centre},
    };
    s.rowColor = ListSpec::silverWhenZero();
    s.close.hint = QStringLiteral("Закрыть окно");
    s.toggleStatement = QStringLiteral("changeActiveSchool");
    s.toggle.hint = QStringLiteral("Изменить активность ОО на противоположенную");
    s.sheet = [](const QString& area) {
        SheetDescription d;
        d.prefix = QStringLiteral(" Реестр ОО ");
        d.titles = {SheetTitles::ministry(), SheetTitles::centre(),
            QStringLiteral("Список образовательных организаций. ") + area};
        d.columns = {
            {QStringLiteral("№ п/п"), 5, QString(), false, {}},
            {QStringLiteral("Краткое наименование ОО"), 30, QStringLiteral("name"), false, {}},
            {QStringLiteral("Полное наименование ОО"), 50, QStringLiteral("fullname"), false, {}},
            {QStringLiteral("Адрес ОО"), 30, QStringLiteral("adress"), false, {}},
            {QStringLiteral("№ телефона"), 15, QStringLiteral("phone"), false, {}},
            {QStringLiteral("E-Mail"), 25, QStringLiteral("email"), false, {}},
            {QStringLiteral("Статус"), 12, QStringLiteral("titleStatus"), false, {}},
            {QStringLiteral("Актвн. в АИС"), 11, QStringLiteral("isActiveCRT"), true, {}},
        };
        d.rowFill = SheetDescription::fillWhen(QStringLiteral("isActive"), 0, SheetColors::Inactive);
        return d;
    };
    s.doubleClick = QStringLiteral("BitBtn5");
    s.size = QSize(1150, 560);
    return s;
}

}   // namespace

TFormListSchoolAdmin::TFormListSchoolAdmin(QWidget* parent) : ListWindow(registrySpec(), parent)
{
    BitBtn3 = addButton(
        {QStringLiteral("BitBtn3"), QStringLiteral("Добавить"), QStringLiteral("Добавить в БД новую ОО")},
        [this] { BitBtn3Click(); }, false);
    BitBtn5 = addButton(
        {QStringLiteral("BitBtn5"), QStringLiteral("Редактировать"), QStringLiteral("Внести изменения в реквизиты ОО")},
        [this] { BitBtn5Click(); });

    // The same commands in the grid's context menu: each presses its button.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    const QList<QPair<QString, QPushButton*>> commands = {
        {QStringLiteral("Добавить"), BitBtn3},
        {QStringLiteral("Редактировать"), BitBtn5},
        {QStringLiteral("(Де)Активировать"), toggleButton},
        {QStringLiteral("Экспорт"), exportButton},
        {QStringLiteral("Закрыть"), closeButton},
    };
    // Each action copies its button's enabled state when it is created and again after every
    // reload. It checks the button once more when triggered, because the button may have been
    // disabled since the last reload.
    for (const auto& c : commands) {
        auto* a = new QAction(c.first, DBGrid1);
        QPushButton* b = c.second;
        a->setEnabled(b->isEnabled());
        connect(a, &QAction::triggered, b, [b] {
            if (b->isEnabled())
                b->click();
        });
        connect(this, &ListWindow::reloaded, a, [a, b] { a->setEnabled(b->isEnabled()); });
        DBGrid1->addAction(a);
    }
    // Called last, after the reloaded connections exist, so that a reload triggered from here also
    // reaches the actions.
    start();
}

void TFormListSchoolAdmin::bindRequisites(Dataset& q, const TFormListSchoolAdminEdit& dlg) const
{
    q.setParam(QStringLiteral("name"), dlg.Memo1->toPlainText());
    q.setParam(QStringLiteral("fullname"), dlg.Memo2->toPlainText());
    // As typed, an empty field too: the other programs of the region read
    // an empty text, and NULL is what the list shows as "Не определен".
    q.setParam(QStringLiteral("adress"), dlg.Memo3->toPlainText());
    q.setParam(QStringLiteral("phone"), dlg.Edit2->text());
    q.setParam(QStringLiteral("email"), dlg.Edit1->text());
    // Status index 0 or 1 is stored as code 1 or 2. No choice (-1) is clamped to 0 and so is also
    // stored as 1.
    q.setParam(QStringLiteral("schoolstatusID"), qMax(0, dlg.statusIndex()) + 1);
    // Activity is stored as the index itself; no choice is stored as 0, inactive.
    q.setParam(QStringLiteral("isActive"), qMax(0, dlg.activityIndex()));
}

// A cancelled dialog changes nothing. An insert error is shown, but the list is reloaded either
// way, and then locate is asked for the row whose name is the typed short name.
void TFormListSchoolAdmin::BitBtn3Click()
{
    TFormListSchoolAdminEdit dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    try {
        std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("INSlistSchoolAdmin")));
        q->setParam(QStringLiteral("area_id"), DataMC->areaID);
        bindRequisites(*q, dlg);
        q->exec();
    } catch (const AppError& e) {
        Dialogs::errorWithCause(QStringLiteral("При добавлении ОО возникла ошибка"), e, this);
    }
    reload();
    list()->locate(QStringLiteral("name"), dlg.Memo1->toPlainText());
}

// Does nothing without a current row. The school is read again by id instead of from the grid row.
// After the update, successful or not, the list is reloaded and the cursor goes back to the same
// row number.
void TFormListSchoolAdmin::BitBtn5Click()
{
    Dataset* ds = list();
    const int row = ds->current();
    if (row < 0)
        return;
    const QVariant id = ds->value(row, QStringLiteral("id"));
    // The stored requisites, so that an empty field is shown (and kept) empty.
    std::unique_ptr<Dataset> stored(Dataset::fromCatalog(QStringLiteral("GETschoolAdminEdit")));
    stored->setParam(QStringLiteral("id"), id);
    stored->open();
    if (stored->recordCount() == 0) {
        // Deleted by someone else meanwhile: show the list as it is now.
        reload();
        return;
    }
    TFormListSchoolAdminEdit dlg(this);
    dlg.Memo1->setPlainText(stored->text(QStringLiteral("name")));
    dlg.Memo2->setPlainText(stored->text(QStringLiteral("fullname")));
    dlg.Memo3->setPlainText(stored->text(QStringLiteral("adress")));
    dlg.Edit1->setText(stored->text(QStringLiteral("email")));
    dlg.Edit2->setText(stored->text(QStringLiteral("phone")));
    // Stored code 1 or 2 selects the first or second status; any other code selects neither, as
    // out-of-range indexes do.
    dlg.setStatusIndex(stored->integer(QStringLiteral("schoolstatusID")) - 1);
    // Only 1 counts as active. Any other stored value shows as inactive and is saved as 0 if left
    // unchanged.
    dlg.setActivityIndex(stored->integer(QStringLiteral("isActive")) == 1 ? 1 : 0);
    // The dialog opens with its add texts; these lines replace them for editing.
    dlg.setWindowTitle(QStringLiteral("Изменение реквизитов ОО"));
    dlg.BitBtn1->setText(QStringLiteral("Изменить"));
    dlg.BitBtn1->setToolTip(QStringLiteral("Внести изменения в БД"));
    if (dlg.exec() != QDialog::Accepted)
        return;
    try {
        std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("UPDlistSchoolAdmin")));
        q->setParam(QStringLiteral("id"), id);
        bindRequisites(*q, dlg);
        q->exec();
    } catch (const AppError& e) {
        Dialogs::errorWithCause(QStringLiteral("При изменении реквизитов ОО возникла ошибка"), e, this);
    }
    reload();
    // The row number is clamped to the last row: row 7 with five rows after the reload lands on
    // row 4. An empty list is left as the reload left it.
    if (ds->recordCount() > 0)
        ds->setCurrent(qMin(row, ds->recordCount() - 1));
}
