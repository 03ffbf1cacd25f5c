/*
 * Sets up the list of area candidates with an olympiad application per school year: an extra
 * "Олимпиада" column in the grid and a four-column sheet in the export. ParticipantYearList does
 * the work; the constructor only runs start() once the base object exists.
 */
#include "participants/UnitParticipantApp.h"

#include "forms/ListBuilders.h"

static ParticipantList appList()
{
    auto l = listSpec<ParticipantList>(QStringLiteral("FormParticipantApp"),
        QStringLiteral("Кандидаты зарегистрированные в БД  подавшие заявки для участия в "
                       "общеобразовательных мероприятиях"),
        QStringLiteral("ParticipantApp"));
    // Each sheet column gives a header, a width and the dataset field it is filled from; the
    // olympiad sits between the name and the school.
    l.nameHeader = QStringLiteral("ФИО участника");
    l.middleColumns = {{QStringLiteral("nameEdu"), QStringLiteral("Олимпиада"), 220}};
    l.filePrefix = QStringLiteral(" Подавшие заявки ");
    l.sheetTitle = QStringLiteral("Подавшие заявки для участия в олимпиадах");
    l.sheetColumns = {{QStringLiteral("Класс"), 8, QStringLiteral("classStudy"), false, {}},
        {QStringLiteral("ФИО кандидата"), 50, QStringLiteral("fioCalc"), false, {}},
        {QStringLiteral("Олимпиада"), 50, QStringLiteral("nameEdu"), false, {}},
        {QStringLiteral("Образовательная организация"), 60, QStringLiteral("nameSchool"), false, {}}};
    return l;
}

TFormParticipantApp::TFormParticipantApp(QWidget* parent) : ParticipantYearList(appList(), parent)
{
    // Called in the derived constructor, so the base is fully built before the list starts.
    start();
}
