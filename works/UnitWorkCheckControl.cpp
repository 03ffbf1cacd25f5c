/*
 * Configures the shared work-control window for graded works: files are looked for under
 * "testedwork/" with the GETwcc list. Each missing file is reported by its name in upper case
 * followed by the row's name, with a recommendation to upload the listed files again.
 */
#include "works/UnitWorkCheckControl.h"

#include "data/Dataset.h"
#include "forms/ListBuilders.h"

static WorkControlConfig checkControlConfig()
{
    auto c = listSpec<WorkControlConfig>(QStringLiteral("FormWorkCheckControl"),
        QStringLiteral("Физическая проверка наличия на сервере загруженных проверенных работ"),
        QStringLiteral("GETwcc"));
    c.folder = QStringLiteral("testedwork/");
    c.heading =
        QStringLiteral("Протокол проверки наличия файлов проверенных конкурсных работ участников регионального этапа");
    c.missingLine = [](const Dataset& r) {
        return QStringLiteral("Файл ") + r.text(QStringLiteral("bodyFile")).toUpper() + QStringLiteral(" отсутствует, ")
            + r.text(QStringLiteral("name"));
    };
    c.recommendations = {
        QStringLiteral(
            "  1. Воспользоваться режимом \"Загрузить проверенные работы\" и произвести загрузку перечисленных выше файлов"),
    };
    return c;
}

TFormWorkCheckControl::TFormWorkCheckControl(QWidget* parent) : WorkControlWindow(checkControlConfig(), parent)
{ }
