#include "participants/UnitParticipantApp.h"

static ParticipantList appList()
{
    return {QStringLiteral("FormParticipantApp"),
        QStringLiteral("Кандидаты зарегистрированные в БД  подавшие заявки для участия в "
                       "общеобразовательных мероприятиях"),
        QStringLiteral("ParticipantApp"), QStringLiteral("ФИО участника"),
        {{QStringLiteral("nameEdu"), QStringLiteral("Олимпиада"), 220}}, QStringLiteral(" Подавшие заявки "),
        QStringLiteral("Подавшие заявки для участия в олимпиадах"),
        {{QStringLiteral("Класс"), 8, QStringLiteral("classStudy"), false, {}},
            {QStringLiteral("ФИО кандидата"), 50, QStringLiteral("fioCalc"), false, {}},
            {QStringLiteral("Олимпиада"), 50, QStringLiteral("nameEdu"), false, {}},
            {QStringLiteral("Образовательная организация"), 60, QStringLiteral("nameSchool"), false, {}}}};
}

TFormParticipantApp::TFormParticipantApp(QWidget* parent) : ParticipantYearList(appList(), parent)
{
    start();
}
