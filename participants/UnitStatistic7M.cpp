/*
 * Builds the all-Russian olympiad participants report. A school year and a stage picked in two
 * lookup combos, plus the checked keys of three lists (olympiads, the area's schools, classes 1 to
 * 11), form a Statistic7MSql filter. The resulting statement is streamed batch by batch into a
 * workbook through ExportFlow. FormCreate runs once from the constructor to open the lookup
 * datasets and fill the lists. BitBtn4Click, given to the footer, checks the choices, creates the
 * workbook, writes the rows and saves. When a step throws, restoreAfterError undoes the open
 * workbook and the unbounded progress range.
 */
#include "participants/UnitStatistic7M.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/StreamedRead.h"
#include "forms/ExportFlow.h"
#include "participants/Statistic7MQueries.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"

// Turns every record of an already opened query into an item keyed by its id field, with the given
// field as caption. An empty query gives an empty list.
static QList<CheckList::Item> itemsOf(Dataset& q, const QString& caption)
{
    QList<CheckList::Item> items;
    for (int r = 0; r < q.recordCount(); ++r)
        items << CheckList::Item {q.value(r, QStringLiteral("id")).toString(), q.value(r, caption).toString()};
    return items;
}

// Each CheckList is built here with its caption, the names of its scroll box and two buttons, and
// the texts used for its boxes.
TFormStatistic7M::TFormStatistic7M(QWidget* parent)
    : QWidget(parent),
      olympiads(this,
          {QStringLiteral("Олимпиада:"), QStringLiteral("ScrollBox1"), QStringLiteral("checkOlymp_"),
              QStringLiteral("Выбрать олимпиаду "), QStringLiteral("SpeedButton1"), QStringLiteral("SpeedButton2")}),
      schools(this,
          {QStringLiteral("ОО"), QStringLiteral("ScrollBox2"), QStringLiteral("school_"), QStringLiteral("Выбрать ОО "),
              QStringLiteral("SpeedButton5"), QStringLiteral("SpeedButton6")}),
      classes(this,
          {QStringLiteral("Класс обучения:"), QStringLiteral("ScrollBox3"), QStringLiteral("checkClass_"),
              QStringLiteral("Выбрать класс обучения "), QStringLiteral("SpeedButton7"),
              QStringLiteral("SpeedButton8")}),
      m_periods(Dataset::fromCatalog(QStringLiteral("GETperiod"), this)),
      m_levels(Dataset::fromCatalog(QStringLiteral("GETlevel"), this))
{
    setObjectName(QStringLiteral("FormStatistic7M"));
    setWindowTitle(QStringLiteral("Формирование списка участников всероссийской олимпиады школьников по у/г, этапам "
                                  "проведения, олимпиадам, образовательным организациям"));

    DBLookupComboBox2 = new DbLookupCombo(this);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox2->setToolTip(QStringLiteral("Выбор учебного года"));
    DBLookupComboBox2->setSource(m_periods, QStringLiteral("id"), QStringLiteral("name"));
    DBLookupComboBox3 = new DbLookupCombo(this);
    DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    DBLookupComboBox3->setToolTip(QStringLiteral("Выбор этапа общеобразовательного мероприятия"));
    DBLookupComboBox3->setSource(m_levels, QStringLiteral("id"), QStringLiteral("nameLevel"));

    // The footer supplies the export and close buttons and the progress label, which ExportFlow
    // then drives while writing.
    const Footer bottom = reportFooter(this, [this] { BitBtn4Click(); });
    BitBtn4 = bottom.exportButton();
    BitBtn1 = bottom.closeButton();
    ProgressBar1 = bottom.progress();
    m_export = std::make_unique<ExportFlow>(ProgressBar1, this);

    auto* combos = new QHBoxLayout;
    combos->addWidget(Controls::makeLabel(this, QString(), QStringLiteral("Учебный год:"), DBLookupComboBox2));
    combos->addWidget(DBLookupComboBox2, 1);
    combos->addWidget(Controls::makeLabel(this, QString(), QStringLiteral("Этап:"), DBLookupComboBox3));
    combos->addWidget(DBLookupComboBox3, 1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(olympiads.frame(), 3);
    lists->addWidget(schools.frame(), 4);
    lists->addWidget(classes.frame(), 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(combos);
    v->addLayout(lists, 1);
    v->addLayout(bottom.row());
    resize(1100, 600);

    // Data is loaded only after the layout is complete, since FormCreate fills the combos and
    // lists built above.
    Guard::run(this, [this] { FormCreate(); });
}

TFormStatistic7M::~TFormStatistic7M() = default;

void TFormStatistic7M::FormCreate()
{
    m_periods->open();
    // Each combo is reloaded only after its dataset is opened, so it lists the rows just fetched.
    DBLookupComboBox2->reload();
    // The year combo starts on the period marked active. When none is, no key is set here.
    if (m_periods->locate(QStringLiteral("active"), 1))
        DBLookupComboBox2->setKeyValue(m_periods->value(QStringLiteral("id")));
    m_levels->open();
    DBLookupComboBox3->reload();
    DBLookupComboBox3->setKeyValue(2);
    CreateCheckOlymp();
    CreateCheckMO();
    CreateCheckClass();
}

void TFormStatistic7M::CreateCheckOlymp()
{
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("eduID")));
    q->open();
    olympiads.fill(itemsOf(*q, QStringLiteral("nameEdu")), false);
}

void TFormStatistic7M::CreateCheckMO()
{
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("GETooMO")));
    // Only schools of the user's own area are offered, and createSQL filters by the same areaID.
    q->setParam(QStringLiteral("areaID"), DataMC->areaID);
    q->open();
    schools.fill(itemsOf(*q, QStringLiteral("name")), false);
}

void TFormStatistic7M::CreateCheckClass()
{
    QList<CheckList::Item> items;
    // Classes need no query: keys and captions are both the numbers 1 to 11.
    for (int k = 1; k <= 11; ++k)
        items << CheckList::Item {QString::number(k), QString::number(k)};
    classes.fill(items, true);
}

QStringList TFormStatistic7M::createSQL() const
{
    Statistic7MSql::Filter f;
    // Each list contributes its checked keys and each combo its key as an integer; an empty key
    // converts to 0. BitBtn4Click joins the returned texts with newlines.
    f.olympiads = olympiads.checkedKeys();
    f.schools = schools.checkedKeys();
    f.classes = classes.checkedKeys();
    f.level = DBLookupComboBox3->keyValue().toInt();
    f.period = DBLookupComboBox2->keyValue().toInt();
    f.area = DataMC->areaID;
    return Statistic7MSql::reportSql(f);
}

static SheetColumn column(const QString& header, double width, const QString& field, bool centred = false)
{
    // This helper fills only the field; the last member, the text callback, stays empty.
    return SheetColumn {header, width, field, centred, {}};
}

static SheetColumn decoded(const QString& header, double width, const QString& field)
{
    SheetColumn c {header, width, QString(), false, {}};
    // The field name is captured by value, so the callback stays valid after sheet() returns. Each
    // cell is the record's value passed through TDataMC::decode.
    c.text = [field](const Dataset& ds, int rec) { return TDataMC::decode(ds.value(rec, field)); };
    return c;
}

SheetDescription TFormStatistic7M::sheet() const
{
    SheetDescription d;
    d.folder = QStringLiteral("Списки");
    d.prefix = QStringLiteral(" Участники ");
    // The third title takes the combos' visible texts, the same choices whose keys createSQL
    // reads.
    d.titles = QStringList {
        SheetTitles::ministry(),
        SheetTitles::centre(SheetTitles::Centre::AreaLine, ExportFlow::areaName()),
        QStringLiteral("Участники всероссийской олимпиады школьников\n\rЭтап: ") + DBLookupComboBox3->currentText()
            + QStringLiteral(". Учебный год: ") + DBLookupComboBox2->currentText(),
    };
    d.rowHeights = {{2, 40}, {3, 40}};
    // The order here is the column order of the workbook. Surname, name, patronymic, SNILS and
    // phone are decoded; the other 17 columns copy their field as read.
    d.columns = {
        column(QStringLiteral("№ п/п"), 6, QString(), true),
        decoded(QStringLiteral("Фамилия"), 15, QStringLiteral("surname")),
        decoded(QStringLiteral("Имя"), 15, QStringLiteral("name")),
        decoded(QStringLiteral("Отчество"), 15, QStringLiteral("patronymic")),
        column(QStringLiteral("Пол"), 5, QStringLiteral("gender"), true),
        column(QStringLiteral("Дата рождения"), 12, QStringLiteral("birthday")),
        column(QStringLiteral("Наличие гражданства РФ"), 12, QStringLiteral("citizenship"), true),
        column(QStringLiteral("Ограниченные возможности здоровья"), 15, QStringLiteral("ovz")),
        column(QStringLiteral("Полное название общеобразовательного учреждения по уставу"), 30,
            QStringLiteral("fullname")),
        column(QStringLiteral("Класс обучения"), 10, QStringLiteral("classStudy"), true),
        column(QStringLiteral("Статус участника"), 20, QStringLiteral("nameStatus")),
        column(QStringLiteral("Результат"), 10, QStringLiteral("result"), true),
        column(QStringLiteral("Муниципальное образование"), 20, QStringLiteral("areaName")),
        column(QStringLiteral("Олимпиада"), 20, QStringLiteral("nameEdu")),
        decoded(QStringLiteral("СНИЛС"), 15, QStringLiteral("snils")),
        column(QStringLiteral("Адрес организации"), 30, QStringLiteral("adress")),
        column(QStringLiteral("класс, за который выступает"), 10, QStringLiteral("classPart"), true),
        column(QStringLiteral("Почта участника"), 20, QStringLiteral("email")),
        decoded(QStringLiteral("Tелефон участника"), 25, QStringLiteral("phone")),
        column(QStringLiteral("ФИО наставника"), 20, QStringLiteral("fioMentor")),
        column(QStringLiteral("Почта наставника"), 20, QStringLiteral("mailMentor")),
        column(QStringLiteral("Tелефон наставника"), 20, QStringLiteral("phoneMentor")),
    };
    return d;
}

QString TFormStatistic7M::BitBtn4Click()
{
    // All three lists must pass choiceCheck before anything is created. Otherwise the user is told
    // and the result is empty.
    if (!olympiads.choiceCheck() || !schools.choiceCheck() || !classes.choiceCheck()) {
        Dialogs::information(QStringLiteral("Один из параметров не определен"), this);
        return QString();
    }
    // Without the target folder the export stops with an empty result.
    if (!m_export->checkFolder(QStringLiteral("Списки")))
        return QString();
    // Busy lives until the method returns, so it covers both the streaming and the saving.
    Guard::Busy busy(BitBtn4);
    // The rows go into the workbook as the server sends them: libxlsxwriter
    // writes one batch on its own thread while the next is read.  How many
    // rows there are is known only at the end, so the bar counts without a
    // bound.  A failure on the way reaches the guard, which drops the
    // half-written workbook (restoreAfterError).
    const SheetDescription d = sheet();
    ProgressBar1->setRange(0, 0);
    if (!m_export->createXLS(d.prefix))
        return QString();
    // The statement parts are joined into one text, which is run as a single statement.
    const QString sql = createSQL().join(QLatin1Char('\n'));
    {
        // The sheet writer is scoped to this block, so it is finished and destroyed before the
        // workbook is saved.
        StreamedSheet out(*m_export->book(), d, m_export->progress());
        DataMC->runStatement(
            [&](const QSqlDatabase& db) {
                // Rows come 256 at a time. The first callback hands over the column names, and the
                // second moves each batch into the sheet without copying it.
                return StreamedRead::runInBatches(
                    db, sql, 256, [&](const QStringList& fields) { out.start(fields); },
                    [&](QVector<QVector<QVariant>>&& rows) { out.add(std::move(rows)); });
            },
            false);
        // finish is called after the read returns, so the last batch is written before the block
        // closes.
        out.finish();
    }
    // The bounded range comes back only on success; on the error path restoreAfterError does the
    // same.
    ProgressBar1->setRange(0, 100);
    return m_export->saveXLS(d.prefix, d.folder);
}

void TFormStatistic7M::restoreAfterError()
{
    // Both steps undo what BitBtn4Click left behind: the open workbook and the unbounded bar range
    // set before streaming.
    m_export->abandon();
    ProgressBar1->setRange(0, 100);
}
