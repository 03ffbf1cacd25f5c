/*
 * Builds the school coordinators' list on the shared account-list look and adds a button that sets
 * a new password for the picked coordinator. coordinators() fills an AccountList with the
 * GETlistSchool query, the calculated name and phone fields, and the grid and sheet columns.
 * accountListSpec turns that into the window's spec. The new password is hashed with bcrypt before
 * it goes into SETpasswordMK.
 */
#include "staff/UnitListSchool.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "account/UnitPasswordEdit.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ListBuilders.h"
#include "security/Bcrypt.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

// The columns below use nameCalc where the search windows use namePCalc. The second argument gives
// that name to the first-name field.
static void coordinatorCalcFields(Dataset& ds)
{
    TDataMC::addNameCalcs(&ds, QStringLiteral("nameCalc"));
    TDataMC::addPhoneCalc(&ds);
}
static QList<GridColumn> coordinatorGridColumns()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {QStringLiteral("surnameCalc"), QStringLiteral("Фамилия"), 120, left},
        {QStringLiteral("nameCalc"), QStringLiteral("Имя"), 100, left},
        {QStringLiteral("patronymicCalc"), QStringLiteral("Отчество"), 120, left},
        {QStringLiteral("phoneCalc"), QStringLiteral("№ телефона"), 140, left},
        {QStringLiteral("email"), QStringLiteral("E-Mail"), 160, left},
        {QStringLiteral("nameSchool"), QStringLiteral("OO"), 200, left},
        {QStringLiteral("dateCreate"), QStringLiteral("Дата рег."), 80, centre},
        {QStringLiteral("dateLastEnter"), QStringLiteral("Вход в АИС"), 80, centre},
        {QStringLiteral("isActiveCRT"), QStringLiteral("Активн."), 60, centre},
    };
}

// The sheet has one column more than the grid: a first column bound to no field.
static QList<SheetColumn> coordinatorSheetColumns()
{
    return {
        {QStringLiteral("№ п/п"), 6, QString(), false, {}},
        {QStringLiteral("Фамилия"), 20, QStringLiteral("surnameCalc"), false, {}},
        {QStringLiteral("Имя"), 20, QStringLiteral("nameCalc"), false, {}},
        {QStringLiteral("Отчество"), 20, QStringLiteral("patronymicCalc"), false, {}},
        {QStringLiteral("№ телефона"), 20, QStringLiteral("phoneCalc"), false, {}},
        {QStringLiteral("E-Mail"), 40, QStringLiteral("email"), false, {}},
        {QStringLiteral("Образовательная организация"), 40, QStringLiteral("nameSchool"), false, {}},
        {QStringLiteral("Дата регистрации"), 12, QStringLiteral("dateCreate"), false, {}},
        {QStringLiteral("Дата последнего входа в АИС"), 12, QStringLiteral("dateLastEnter"), false, {}},
        {QStringLiteral("Активн. в АИС"), 8, QStringLiteral("isActiveCRT"), true, {}},
    };
}

static ListSpec coordinators()
{
    auto l = listSpec<AccountList>(QStringLiteral("FormListSchool"), QStringLiteral("Список школьных координаторов"),
        QStringLiteral("GETlistSchool"));
    l.calcFields = coordinatorCalcFields;
    l.columns = coordinatorGridColumns();
    l.filePrefix = QStringLiteral("Школьные координаторы. ");
    l.sheetTitle = QStringLiteral("Список школьных координаторов. ");
    l.sheet = coordinatorSheetColumns();
    return accountListSpec(l);
}

TFormListSchool::TFormListSchool(QWidget* parent) : ListWindow(coordinators(), parent)
{
    // Without a row there is nobody to give a password to.
    BitBtn3 = addButton({QStringLiteral("BitBtn3"), QStringLiteral("Новый пароль"),
                            QStringLiteral("Назначить школьному координатору новый пароль")},
        [this] { BitBtn3Click(); });
    start();
}

void TFormListSchool::BitBtn3Click()
{
    // The row is read once and reused for both the label and the update, so both refer to the same
    // coordinator.
    const int row = list()->current();
    if (row < 0)
        return;
    TFormPasswordEdit dlg(this);
    dlg.setWindowTitle(QStringLiteral("Установить новый пароль"));
    dlg.BitBtn1->setText(QStringLiteral("Установить"));
    dlg.BitBtn1->setToolTip(QStringLiteral("Установить выбранному школьному координатору новый пароль"));
    // The surname is passed through TDataMC::decode before it becomes the dialog's heading.
    dlg.Label1->setText(TDataMC::decode(list()->value(row, QStringLiteral("surname"))));
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Leading and trailing blanks are dropped. So "  " becomes empty and is refused below, and "ab
    // " is stored as the hash of "ab".
    const QString password = dlg.Edit2->text().trimmed();
    // A blank password is no password: refuse it rather than store the hash of nothing.
    if (password.isEmpty()) {
        Dialogs::error(QStringLiteral("Не введен новый пароль"), this);
        return;
    }
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("SETpasswordMK")));
    // Only the bcrypt hash goes into the newPassword parameter; the typed text itself is not
    // written.
    q->setParam(QStringLiteral("newPassword"), TBCrypt::HashPassword(password));
    q->setParam(QStringLiteral("id"), list()->value(row, QStringLiteral("id")));
    q->exec();
    Dialogs::information(QStringLiteral("Новый пароль установлен."), this);
}
