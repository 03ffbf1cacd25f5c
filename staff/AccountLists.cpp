/*
 * Builds the list specifications for account lists from an AccountList. accountListSpec adds the
 * parts every such list shares. expertListSpec fills an AccountList for one expert stage before
 * handing it on. Both stages take their grid columns, sheet columns and calculated fields from the
 * same three static helpers, so they show identical columns. The sheet description is built later,
 * once per area, by a lambda stored in the spec.
 */
#include "staff/AccountLists.h"

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ListBuilders.h"

// Copies the list's own query, names, columns and calculated fields, then adds the shared
// behaviour. The toggle button runs the changeActiveUser statement, and a double click is bound to
// that same button, so both act alike.
ListSpec accountListSpec(const AccountList& list)
{
    ListSpec s = listSpec(list.objectName, list.caption, list.query);
    s.calcFields = list.calcFields;
    s.columns = list.columns;
    s.rowColor = ListSpec::silverWhenZero();
    s.close.hint = QStringLiteral("Закрыть режим просмотра списка ШК");
    s.toggleStatement = QStringLiteral("changeActiveUser");
    s.toggle.hint = QStringLiteral("Изменить активность координатора на противоположенную");
    s.doubleClick = s.toggle.name;
    s.exportNeedsRows = true;
    // The lambda captures the AccountList by value, so the spec still works after the caller's
    // copy is gone. Each call passes an area name, which is appended to the prefix and the third
    // title, e.g. "Школьные эксперты. " plus the area.
    s.sheet = [list](const QString& area) {
        SheetDescription d;
        d.prefix = list.filePrefix + area;
        d.titles = {SheetTitles::ministry(), SheetTitles::centre(), list.sheetTitle + area};
        d.columns = list.sheet;
        d.rowFill = SheetDescription::fillWhen(QStringLiteral("isActive"), 0, SheetColors::Inactive);
        return d;
    };
    return s;
}

static QList<GridColumn> expertGridColumns()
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

static void expertCalcFields(Dataset& ds)
{
    TDataMC::addFioCalc(&ds);
    TDataMC::addPhoneCalc(&ds);
}

static QList<SheetColumn> expertSheetColumns()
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

ListSpec expertListSpec(ExpertStage stage)
{
    struct Stage {
        const char* objectName;
        const char* caption;
        const char* query;
        const char* filePrefix;
        const char* sheetTitle;
    };
    // In the order of ExpertStage.
    static const Stage stages[] = {
        {"FormListExpertM", "Список экспертов муниципального этапа", "GETlistExpertM", "Муниципальные эксперты. ",
            "Список муниципальных экспертов. "},
        {"FormListExpertS", "Список экспертов школьного этапа по муниципальным образованиям", "GETlistExpertS",
            "Школьные эксперты. ", "Список школьных экспертов. "},
    };
    // The enum's order indexes this table: Municipal is 0 and School is 1. A new stage therefore
    // needs a row in the matching position.
    const Stage& st = stages[static_cast<int>(stage)];
    // Object names and queries are ASCII and are read as Latin-1. Captions, prefixes and titles
    // hold Cyrillic and must be decoded as UTF-8.
    auto l = listSpec<AccountList>(
        QString::fromLatin1(st.objectName), QString::fromUtf8(st.caption), QString::fromLatin1(st.query));
    l.calcFields = expertCalcFields;
    l.columns = expertGridColumns();
    l.sheet = expertSheetColumns();
    l.filePrefix = QString::fromUtf8(st.filePrefix);
    l.sheetTitle = QString::fromUtf8(st.sheetTitle);
    return accountListSpec(l);
}
