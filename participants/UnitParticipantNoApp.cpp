/*
 * Sets up the list of area candidates with no olympiad application in a school year. It has no
 * extra middle columns, and the export sheet holds only class, name and school. start() runs in
 * the constructor, after the base is built.
 */
#include "participants/UnitParticipantNoApp.h"

#include "forms/ListBuilders.h"

static ParticipantList noAppList()
{
    auto l = listSpec<ParticipantList>(QStringLiteral("FormParticipantNoApp"),
        QStringLiteral("Кандидаты зарегистрированные в БД , но не подавших заявки для участия в "
                       "общеобразовательных мероприятиях"),
        QStringLiteral("ParticipantNoApp"));
    // The grid and the sheet both title the name column "ФИО кандидата".
    l.nameHeader = QStringLiteral("ФИО кандидата");
    l.filePrefix = QStringLiteral(" Не подавшие заявки ");
    l.sheetTitle = QStringLiteral("Не подавшие заявки для участия в олимпиадах");
    l.sheetColumns = {{QStringLiteral("Класс"), 8, QStringLiteral("classStudy"), false, {}},
        {QStringLiteral("ФИО кандидата"), 50, QStringLiteral("fioCalc"), false, {}},
        {QStringLiteral("Образовательная организация"), 60, QStringLiteral("nameSchool"), false, {}}};
    return l;
}

TFormParticipantNoApp::TFormParticipantNoApp(QWidget* parent) : ParticipantYearList(noAppList(), parent)
{
    // Starts only after the base object, built from noAppList, exists.
    start();
}
