#include "participants/UnitParticipantNoApp.h"

static ParticipantList noAppList()
{
    return {QStringLiteral("FormParticipantNoApp"),
        QStringLiteral("Кандидаты зарегистрированные в БД , но не подавших заявки для участия в "
                       "общеобразовательных мероприятиях"),
        QStringLiteral("ParticipantNoApp"), QStringLiteral("ФИО кандидата"), {}, QStringLiteral(" Не подавшие заявки "),
        QStringLiteral("Не подавшие заявки для участия в олимпиадах"),
        {{QStringLiteral("Класс"), 8, QStringLiteral("classStudy"), false, {}},
            {QStringLiteral("ФИО кандидата"), 50, QStringLiteral("fioCalc"), false, {}},
            {QStringLiteral("Образовательная организация"), 60, QStringLiteral("nameSchool"), false, {}}}};
}

TFormParticipantNoApp::TFormParticipantNoApp(QWidget* parent) : ParticipantYearList(noAppList(), parent)
{
    start();
}
