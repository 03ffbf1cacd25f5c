#include "schools/UnitSizeUsersClass.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Dataset.h"
#include "forms/ListBuilders.h"
#include "ui/Dialogs.h"

namespace {

ListSpec usersClassSpec()
{
    ListSpec s = listSpec(QStringLiteral("FormSizeUsersClass"),
        QStringLiteral("Количество зарегистрированных активных участников по классам обучения"),
        QStringLiteral("SizeUsersClass"));
    s.columns = {{QStringLiteral("classStudy"), QStringLiteral("Класс"), 60, Qt::AlignCenter},
        {QStringLiteral("kol"), QStringLiteral("Кол-во"), 80, Qt::AlignCenter}};
    s.keyField = QStringLiteral("classStudy");
    s.close.hint = QStringLiteral("Закрыть окно");
    s.exportButton.hint = QStringLiteral("Формирование отчета в MS Excel");
    s.sheet = [](const QString& area) {
        SheetDescription d;
        d.folder = QStringLiteral("Статистика");
        d.prefix = QStringLiteral(" Численность зарегистрированных ");
        d.titles = {SheetTitles::ministry(), SheetTitles::centre(SheetTitles::Centre::AreaTwoLines, area),
            QStringLiteral("Количество зарегистрированных активных участников по классам обучения "
                           "(заполнивших дополнительные личные данные) ")
                + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)};
        d.rowHeights = {{1, 50}, {2, 50}, {3, 60}};
        d.columns = {{QStringLiteral("Класс обучения"), 20, QStringLiteral("classStudy"), false, {}},
            {QStringLiteral("Кол-во зарег."), 20, QStringLiteral("kol"), false, {}}};
        return d;
    };
    s.size = QSize(1000, 560);
    return s;
}

}   // namespace

TFormSizeUsersClass::TFormSizeUsersClass(QWidget* parent) : ListWindow(usersClassSpec(), parent)
{
    DBChart1 = CountCharts::makeBarChart(this, QStringLiteral("DBChart1"),
        {QStringLiteral("Количество зарегистрированных активных"), QStringLiteral("участников по классам обучения"),
            QStringLiteral("(заполнивших дополнительные личные данные)")});
    switches = std::make_unique<ChartSwitches>(this, QList<QChartView*> {DBChart1});
    connect(switches->SpeedButton2, &QToolButton::clicked, this, Guard::slot(this, [this] { SpeedButton2Click(); }));

    // The grid and the chart side by side; the switches above the buttons.
    auto* v = qobject_cast<QVBoxLayout*>(layout());
    const int at = v->indexOf(DBGrid1);
    v->removeWidget(DBGrid1);
    DBGrid1->setFixedWidth(180);
    auto* h = new QHBoxLayout;
    h->addWidget(DBGrid1);
    h->addWidget(DBChart1, 1);
    v->insertLayout(at, h, 1);
    buttonRow()->insertLayout(0, switches->row);

    // The chart follows the list after every read, a title click's included
    // (the base reads, then tells; drawing runs guarded like any handler).
    connect(this, &ListWindow::reloaded, this, Guard::slot(this, [this] { drawChart(); }));
    start();
}

TFormSizeUsersClass::~TFormSizeUsersClass() = default;

void TFormSizeUsersClass::drawChart()
{
    QStringList classes;
    QList<double> counts;
    const Dataset* ds = list();
    for (int r = 0; r < ds->recordCount(); ++r) {
        // A pupil whose class is unknown is counted under an empty class (a
        // blank: the axis drops empty categories).
        const QVariant cls = ds->value(r, QStringLiteral("classStudy"));
        classes << (cls.isNull() ? QStringLiteral(" ") : cls.toString());
        counts << ds->value(r, QStringLiteral("kol")).toDouble();
    }
    CountCharts::setBars(DBChart1, classes, {{QStringLiteral("Зарегистр."), counts}});
    switches->apply();
}

void TFormSizeUsersClass::SpeedButton2Click()
{
    // A folder that cannot be made is told, as the per-class window tells it.
    CountCharts::saveImages(this, {{DBChart1, QStringLiteral("Количество зарегистрированных ")}});
}
