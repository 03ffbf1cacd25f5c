/*
 * Builds the configuration of the shared file-server control window for ungraded works and hands
 * it to the base constructor. The base lists the kUntestedWorks folder, checks the GETwoc records
 * of the chosen olympiad against that listing and writes the protocol in the wording set here.
 */
#include "works/UnitWorkOriginalControl.h"

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/FileServerPaths.h"
#include "forms/ListBuilders.h"

static WorkControlConfig originalControlConfig()
{
    auto c = listSpec<WorkControlConfig>(QStringLiteral("FormWorkOriginalControl"),
        QStringLiteral("Физическая проверка наличия на сервере загруженных файлов-оригиналов (непроверенных работ)"),
        QStringLiteral("GETwoc"));
    c.folder = FileServerPaths::kUntestedWorks;
    // The missing line below reads the fioCalc field of each record, which the base adds to the
    // records only when this flag is set.
    c.fioCalc = true;
    c.heading =
        QStringLiteral("Протокол проверки наличия файлов оригинальных конкурсных работ участников регионального этапа");
    c.missingLine = [](const Dataset& r) {
        return QStringLiteral("Файл ") + r.text(QStringLiteral("bodyFile")).toUpper() + QStringLiteral(" отсутствует, ")
            + r.text(QStringLiteral("fioCalc")) + QStringLiteral(", ") + r.text(QStringLiteral("NameArea"));
    };
    c.recommendations = {
        QStringLiteral("  1. Воспользоваться режимом \"Удалить ошибочные\" и удалить перечисленные выше файлы"),
        QStringLiteral(
            "  2. Воспользоваться режимом \"Загрузить работы\" и повторно произвести загрузку перечисленных выше файлов"),
    };
    return c;
}

TFormWorkOriginalControl::TFormWorkOriginalControl(QWidget* parent) : WorkControlWindow(originalControlConfig(), parent)
{ }
