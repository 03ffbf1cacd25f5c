/*
 * Sets up the school-stage participant list of an olympiad in a school year. The grid shows a
 * centred result and a status between the name and the school; the export sheet has five columns.
 * olympiadFilter switches on choosing the olympiad, and start() runs after construction.
 */
#include "participants/UnitParticipantSchool.h"

#include "forms/ListBuilders.h"

static ParticipantList schoolStageList()
{
    auto l = listSpec<ParticipantList>(QStringLiteral("FormParticipantSchool"),
        QStringLiteral("Списки участников школьного этапа по общеобразовательным мероприятиям"),
        QStringLiteral("ParticipantSchool"));
    l.nameHeader = QStringLiteral("ФИО участника");
    // The result column is centred and 80 wide; the status column is 160 wide.
    l.middleColumns = {{QStringLiteral("result"), QStringLiteral("Результат"), 80, Qt::AlignCenter},
        {QStringLiteral("nameStatus"), QStringLiteral("Статус"), 160}};
    l.filePrefix = QStringLiteral(" Участники школьного этапа ");
    l.sheetTitle = QStringLiteral("Участники школьного этапа");
    // Sheet widths here are 8, 40, 10, 30 and 50, narrower than in the other lists because there
    // are five columns.
    l.sheetColumns = {{QStringLiteral("Класс"), 8, QStringLiteral("classStudy"), false, {}},
        {QStringLiteral("ФИО участника"), 40, QStringLiteral("fioCalc"), false, {}},
        {QStringLiteral("Результат"), 10, QStringLiteral("result"), false, {}},
        {QStringLiteral("Статус"), 30, QStringLiteral("nameStatus"), false, {}},
        {QStringLiteral("Образовательная организация"), 50, QStringLiteral("nameSchool"), false, {}}};
    // Only this one of the three participant lists sets olympiadFilter.
    l.olympiadFilter = true;
    return l;
}

TFormParticipantSchool::TFormParticipantSchool(QWidget* parent) : ParticipantYearList(schoolStageList(), parent)
{
    // Runs once the base, holding olympiadFilter, is complete.
    start();
}
