/*
 * Describes the four lists of schools that lack something as rows of one table, and turns a row
 * into a ListWindow spec. The constructor looks up the row by its Lacking value, builds the spec
 * from it and keeps the row's empty-list message. The derived windows call start() after
 * construction. rowsChanged then shows the message when a list that was read turns out to be
 * empty.
 */
#include "schools/SchoolsLacking.h"

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ListBuilders.h"
#include "ui/Dialogs.h"

namespace {

// Texts are UTF-8, while object and query names are read as Latin-1; specOf converts them that
// way.
struct SchoolsLacking {
    const char* objectName;
    const char* caption;   // also row 3 of the sheet
    const char* query;   // its area parameters are named areaID...
    const char* emptyMessage;   // information box for an empty list; none when empty
    const char* filePrefix;
    bool tallTitles;   // rows 2 and 3 forty points high
};

// In the order of Lacking.
const SchoolsLacking kLists[] = {
    {"FormSchoolNotBoss", "Список образовательных организаций, в которых не назначен школьный координатор",
        "GETschoolNotBoss", "Во всех ОО назначены координаторы", "ОО без координаторов", false},
    {"FormSchoolNotUser", "Список образовательных организаций, в которых вообще нет учеников зарегистрированных в БД",
        "GETschoolNotUser", "Во всех ОО есть зарегистрированные ученики", "ОО без зарегистрированных учеников", false},
    {"FormSchoolNotSubject",
        "Список образовательных организаций от которых не поступило ни одной заявки в активном периоде от участников для участия в общеобразовательных мероприятиях",
        "GETschoolNotSubject", "", "ОО без заявок", true},
    {"FormSchoolNotPart",
        "Список образовательных организаций от которых в текущем у/г не было участников в олимпиадах ни на одном этапе",
        "GETschoolNotPart", "", "ОО без участников", false},
};

// Indexes the table by the enum's numeric value, so the rows must stay in the order of Lacking.
// For example, Pupils is 1 and selects the second row.
const SchoolsLacking& listOf(Lacking what)
{
    return kLists[static_cast<int>(what)];
}

// The caption serves as both the window title and row 3 of the sheet. The sheet builder copies
// caption, prefix and the tall flag by value, so it no longer needs the table after this returns.
// Only the third row asks for tall titles.
ListSpec specOf(const SchoolsLacking& list)
{
    const QString caption = QString::fromUtf8(list.caption);
    ListSpec s = listSpec(QString::fromLatin1(list.objectName), caption, QString::fromLatin1(list.query));
    s.columns = {
        {QStringLiteral("nameSchool"), QStringLiteral("Наименование ОО"), 300},
        {QStringLiteral("adress"), QStringLiteral("Адрес"), 300},
        {QStringLiteral("phone"), QStringLiteral("№ телефона"), 120},
        {QStringLiteral("email"), QStringLiteral("E-Mail"), 180},
    };
    s.keyField = QStringLiteral("nameSchool");
    s.close.hint = QStringLiteral("Закрыть режим просмотра списка ШК");
    s.sheet = [caption, prefix = QString::fromUtf8(list.filePrefix), tall = list.tallTitles](const QString& area) {
        SheetDescription d;
        d.prefix = prefix;
        d.titles = {SheetTitles::ministry(), SheetTitles::centre(SheetTitles::Centre::AreaSentence, area), caption};
        if (tall)
            d.rowHeights = {{2, 40}, {3, 40}};
        d.columns = {
            {QStringLiteral("№ п/п"), 6, QString(), false, {}},
            {QStringLiteral("Образовательная организация"), 30, QStringLiteral("nameSchool"), false, {}},
            {QStringLiteral("Адрес"), 55, QStringLiteral("adress"), false, {}},
            {QStringLiteral("№ телефона"), 15, QStringLiteral("phone"), false, {}},
            {QStringLiteral("E-Mail"), 25, QStringLiteral("email"), false, {}},
        };
        return d;
    };
    s.exportNeedsRows = true;
    s.size = QSize(950, 500);
    return s;
}

}   // namespace

// The Applications and Participants rows have empty messages, so their empty lists show no box.
SchoolsLackingList::SchoolsLackingList(Lacking what, QWidget* parent)
    : ListWindow(specOf(listOf(what)), parent), m_emptyMessage(QString::fromUtf8(listOf(what).emptyMessage))
{ }

void SchoolsLackingList::rowsChanged(bool hasRows)
{
    // Only a list that was read and is empty says so; a failed read has told its error.
    if (!hasRows && list()->isOpen() && !m_emptyMessage.isEmpty())
        Dialogs::information(m_emptyMessage, this);
}
