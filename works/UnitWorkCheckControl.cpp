#include "works/UnitWorkCheckControl.h"

#include "data/Dataset.h"

static WorkControlConfig checkControlConfig()
{
    WorkControlConfig c;
    c.objectName = QStringLiteral("FormWorkCheckControl");
    c.caption = QStringLiteral("Физическая проверка наличия на сервере загруженных проверенных работ");
    c.folder = QStringLiteral("testedwork/");
    c.query = QStringLiteral("GETwcc");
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
