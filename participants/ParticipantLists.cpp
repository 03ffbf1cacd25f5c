/*
 * Builds the participant-list windows of a school year from a ParticipantList description. specOf
 * turns the description into the grid, export button and sheet layout that ListWindow is built
 * from. The constructor adds the required year filter and, when asked for, the olympiad filter.
 * sheet() rewrites the third title row with whatever the filters show.
 */
#include "participants/ParticipantLists.h"

#include <QHBoxLayout>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ListBuilders.h"
#include "ui/DbLookupCombo.h"

namespace {

ListSpec specOf(const ParticipantList& list)
{
    const Qt::Alignment centre = Qt::AlignCenter;
    ListSpec s = listSpec(list.objectName, list.caption, list.query);
    s.calcFields = [](Dataset& ds) { TDataMC::addFioCalc(&ds); };
    s.columns << GridColumn {QStringLiteral("classStudy"), QStringLiteral("Класс"), 50, centre}
              << GridColumn {QStringLiteral("fioCalc"), list.nameHeader, 260} << list.middleColumns
              << GridColumn {QStringLiteral("nameSchool"), QStringLiteral("ОО"), 300};
    s.keyField = QString();   // the rows have no key of their own
    s.exportButton = {QStringLiteral("BitBtn4"), QStringLiteral("Сформировать отчет"),
        QStringLiteral("Формирование отчета в MS Excel")};
    s.close.hint = QStringLiteral("Закрыть окно");
    // The lambda holds its own copy of list, so the sheet can still be described after the
    // ParticipantList passed in is gone; its third title is replaced in
    // ParticipantYearList::sheet().
    s.sheet = [list](const QString& area) {
        SheetDescription d;
        d.prefix = list.filePrefix;
        d.titles = {SheetTitles::ministry(), SheetTitles::centre(SheetTitles::Centre::AreaLine, area), list.sheetTitle};
        d.rowHeights = {{2, 40}, {3, 40}};
        d.columns = list.sheetColumns;
        return d;
    };
    s.size = QSize(950, 560);
    return s;
}

}   // namespace

ParticipantYearList::ParticipantYearList(const ParticipantList& list, QWidget* parent)
    : ListWindow(specOf(list), parent), m_list(list)
{
    ListFilter year = lookupFilter(QStringLiteral("DBLookupComboBox2"), QStringLiteral("Учебный год:"),
        QStringLiteral("GETperiod"), QStringLiteral("periodID"));
    year.width = 160;
    year.hint = QStringLiteral("Выбор учебного года");
    // Only an active year is chosen at opening; without one no year is, and
    // the list waits for the user's choice.
    year.initialKey = [](const Dataset& items) {
        for (int r = 0; r < items.recordCount(); ++r)
            if (items.value(r, QStringLiteral("active")).toInt() == 1)
                return items.value(r, QStringLiteral("id"));
        return QVariant();
    };
    year.required = true;
    DBLookupComboBox2 = addLookupFilter(year);
    // Without olympiadFilter DBLookupComboBox1 stays null, and sheet() then leaves the olympiad
    // out of the title.
    if (list.olympiadFilter) {
        ListFilter edu = lookupFilter(QStringLiteral("DBLookupComboBox1"),
            QStringLiteral("Общеобразовательное мероприятие:"), QStringLiteral("eduID"), QStringLiteral("eduID"));
        edu.listField = QStringLiteral("nameEdu");
        edu.hint = QStringLiteral("Выбор олимпиады");
        DBLookupComboBox1 = addLookupFilter(edu);
    }
    // The stretch keeps the filters at the left of the row.
    filterRow()->addStretch(1);
}

SheetDescription ParticipantYearList::sheet() const
{
    SheetDescription d = ListWindow::sheet();
    // Built from the texts the combos show when the report is made, so the sheet names whatever is
    // chosen at that moment.
    QString title = m_list.sheetTitle + QStringLiteral("\n\rУчебный год: ") + DBLookupComboBox2->currentText();
    if (DBLookupComboBox1)
        title += QStringLiteral("\n\rОлимпиада: ") + DBLookupComboBox1->currentText();
    // Index 2 is the third title set in specOf, which is list.sheetTitle.
    d.titles[2] = title;
    return d;
}
