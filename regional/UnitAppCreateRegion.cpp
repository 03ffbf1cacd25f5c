/*
 * Configures the shared two-list window for the regional application and adds no behaviour of its
 * own. listSpec sets the captions, the candidate and list queries, the insert statement, the
 * columns of both lists and the export texts. The constructor hands that spec to PairListWindow
 * and then calls start.
 */
#include "regional/UnitAppCreateRegion.h"

PairListSpec TFormAppCreateRegion::listSpec()
{
    PairListSpec s;
    s.objectName = QStringLiteral("FormAppCreateRegion");
    s.caption = QStringLiteral("Формирование списка (заявки) на участие в региональном этапе олимпиад");
    s.candidatesLabel = QStringLiteral("Список участников муниципального этапа:");
    s.listLabel = QStringLiteral("Список для заявки на участие в региональном этапе:");
    s.closeHint = QStringLiteral("Закрыть окно формирования списка участников регионального этапа");
    s.exportHint =
        QStringLiteral("Формирование предварительного списка заявки на участие в региональном этапе в MS Excel");
    s.candidateQuery = QStringLiteral("GETappCreateReg");
    s.listQuery = QStringLiteral("GETappCreateRegSet");
    // Each column is a header, a field, a flag and a width. The flag is true for the class and
    // result columns and false for the name and school columns.
    s.candidateColumns = {
        {QStringLiteral("ФИО кандидата"), QStringLiteral("fioCalc"), false, 210},
        {QStringLiteral("Кл.Уч."), QStringLiteral("classStudy"), true, 48},
        {QStringLiteral("Результат"), QStringLiteral("result"), true, 58},
        {QStringLiteral("Образовательная организация"), QStringLiteral("nameSchool"), false, 150},
    };
    // The right list shows both class fields, classStudy and classPart, while the candidates show
    // only classStudy.
    s.listColumns = {
        {QStringLiteral("ФИО участника"), QStringLiteral("fioCalc"), false, 210},
        {QStringLiteral("Рез.MЭ"), QStringLiteral("ResultSchool"), true, 58},
        {QStringLiteral("Образовательная организация"), QStringLiteral("nameSchool"), false, 150},
        {QStringLiteral("Кл.Об."), QStringLiteral("classStudy"), true, 48},
        {QStringLiteral("Кл.Уч."), QStringLiteral("classPart"), true, 48},
    };
    s.fromLevel = 2;
    s.toLevel = 3;
    s.status = 4;
    s.addOneStatement = QStringLiteral("GETappCreateRegIns");
    s.exportPrefix = QStringLiteral(" Предварительный на РЭ ");
    s.exportTitle = QStringLiteral("Предварительный список заявки на участие в региональном этапе");
    s.resultHeader = QStringLiteral("Результат муниципального этапа");
    s.listSchoolField = QStringLiteral("nameSchool");
    return s;
}

// listSpec is static, so it can build the whole spec in the initializer before the base class
// exists.
TFormAppCreateRegion::TFormAppCreateRegion(QWidget* parent) : PairListWindow(listSpec(), parent)
{
    // start runs only after the base has been built from the complete spec, so it sees every value
    // set in listSpec.
    start();
}

TFormAppCreateRegion::~TFormAppCreateRegion() = default;
