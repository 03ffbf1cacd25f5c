#include "schools/SchoolsLacking.h"

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "ui/Dialogs.h"

namespace {

ListSpec specOf(const SchoolsLacking& list)
{
    ListSpec s;
    s.objectName = list.objectName;
    s.caption = list.caption;
    s.query = list.query;
    s.columns = {
        {QStringLiteral("nameSchool"), QStringLiteral("Наименование ОО"), 300},
        {QStringLiteral("adress"), QStringLiteral("Адрес"), 300},
        {QStringLiteral("phone"), QStringLiteral("№ телефона"), 120},
        {QStringLiteral("email"), QStringLiteral("E-Mail"), 180},
    };
    s.keyField = QStringLiteral("nameSchool");
    s.close.hint = QStringLiteral("Закрыть режим просмотра списка ШК");
    s.sheet = [list](const QString& area) {
        SheetDescription d;
        d.prefix = list.filePrefix;
        d.titles = {
            SheetTitles::ministry(), SheetTitles::centre(SheetTitles::Centre::AreaSentence, area), list.caption};
        if (list.tallTitles)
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

SchoolsLackingList::SchoolsLackingList(const SchoolsLacking& list, QWidget* parent)
    : ListWindow(specOf(list), parent), m_emptyMessage(list.emptyMessage)
{ }

void SchoolsLackingList::rowsChanged(bool hasRows)
{
    // Only a list that was read and is empty says so; a failed read has told its error.
    if (!hasRows && list()->isOpen() && !m_emptyMessage.isEmpty())
        Dialogs::information(m_emptyMessage, this);
}
