/*
 * Provides the base window for finding accounts of the area by part of a surname and acting on the
 * chosen one. The list spec built here sets the shared columns and calculated fields, while the
 * derived window supplies the queries, titles, limit and action button. A search first runs the
 * count query with the same pattern. Only when the count stays under the limit is the pattern
 * stored and the list reloaded, so bindParams sees the last accepted pattern.
 */
#include "staff/UserSearch.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ListBuilders.h"
#include "ui/Dialogs.h"

namespace {

ListSpec listSpec(const UserSearchSpec& u)
{
    ListSpec s = listSpec(u.objectName, u.caption, u.listQuery);
    s.calcFields = [](Dataset& ds) {
        TDataMC::addNameCalcs(&ds);
        TDataMC::addPhoneCalc(&ds);
    };
    s.columns = {
        {QStringLiteral("surnameCalc"), QStringLiteral("Фамилия"), 120},
        {QStringLiteral("namePCalc"), QStringLiteral("Имя"), 100},
        {QStringLiteral("patronymicCalc"), QStringLiteral("Отчество"), 120},
        {QStringLiteral("nameA"), u.areaTitle, 160},
        {QStringLiteral("phoneCalc"), QStringLiteral("№ телефона"), 130},
        {QStringLiteral("email"), QStringLiteral("E-Mail"), 170},
        {u.roleField, QStringLiteral("Роль в АИС"), 170},
    };
    // A double click is bound to the action button, so it does what the derived window's button
    // does.
    s.doubleClick = u.action.name;
    s.size = QSize(1000, 500);
    return s;
}

}   // namespace

UserSearchWindow::UserSearchWindow(const UserSearchSpec& spec, QWidget* parent)
    : ListWindow(listSpec(spec), parent), m_user(spec)
{
    SurnameSearchPanel::Texts texts;
    texts.label = QStringLiteral("Строка для поиска:");
    texts.editHint = QStringLiteral("Введите фамилию или часть символов фамилии");
    texts.findCaption = QStringLiteral("Начать поиск");
    texts.findHint = QStringLiteral("Начать поиск в БД по введенным символам");
    texts.maxLength = 64;
    SurnameSearchPanel panel = SurnameSearchPanel::make(this, texts, [this] { BitBtn2Click(); });
    Edit1 = panel.EditSurName;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // These windows have no clearing button.
    panel.SpeedButton1->hide();
    BitBtn2 = panel.BitBtn2;
    filterRow()->addLayout(panel.row);

    BitBtn3 = addButton(spec.action, [this] { BitBtn3Click(); });
    // The list stays empty until the first search.
}

QString UserSearchWindow::pattern(const QString& typed)
{
    // Puts the wildcard % before and after the fragment derived from the typed text, so the match
    // may fall anywhere in the surname.
    return QStringLiteral("%") + surnameSearchFragment(typed) + QStringLiteral("%");
}

void UserSearchWindow::bindParams(Dataset& ds)
{
    ds.setParam(QStringLiteral("searchSTR"), m_pattern);
}

void UserSearchWindow::BitBtn2Click()
{
    if (Edit1->text().trimmed().isEmpty()) {
        Dialogs::information(QStringLiteral("Поиск не возможен\n\rСтрока для поиска пуста"), this);
        return;
    }
    const QString p = pattern(Edit1->text());
    std::unique_ptr<Dataset> count(Dataset::fromCatalog(m_user.countQuery));
    count->setParam(QStringLiteral("areaID"), DataMC->areaID);
    count->setParam(QStringLiteral("searchSTR"), p);
    count->open();
    const int n = count->value(0, QStringLiteral("countRec")).toInt();
    count->close();
    // The limit is exclusive: with 998 in the delete window, a count of 998 is already refused and
    // 997 is listed.
    if (n >= m_user.limit) {
        Dialogs::information(QStringLiteral("Результат поиска содержит ") + QString::number(n)
                + QStringLiteral(" записей.") + QStringLiteral("\n\r") + QStringLiteral("Это очень много.")
                + QStringLiteral("\n\r")
                + QStringLiteral("Измените условия поиска (увеличьте количество символов в строке для поиска)"),
            this);
        Edit1->setFocus();
        return;
    }
    // The pattern is stored only after the count passes, so a refused search leaves the old list
    // and pattern in place.
    m_pattern = p;
    readData();
}

void UserSearchWindow::readData()
{
    reload();
}

bool UserSearchWindow::currentIsOwnAccount() const
{
    // Returns false without DataMC or without a current row. Otherwise it compares the row's id
    // with the signed-in user's id.
    return DataMC && list()->current() >= 0 && list()->value(QStringLiteral("id")).toInt() == DataMC->userID;
}
