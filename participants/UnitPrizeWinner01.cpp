/*
 * Builds the success dynamics workbook of the area's winners for the ticked olympiads. The
 * constructor fills the check list from EDUdiplom and wires the footer's export button to
 * BitBtn4Click. That method checks the choice and the folder, creates the workbook, reads the data
 * for the area and writes it with progress, then saves. periods and Olimp keep the arrays of the
 * last report. After an error the export in progress is abandoned.
 */
#include "participants/UnitPrizeWinner01.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ExportFlow.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"

TFormPrizeWinner01::TFormPrizeWinner01(QWidget* parent)
    : QWidget(parent, Qt::Window),
      olympiads(this,
          {QStringLiteral("Олимпиада:"), QStringLiteral("ScrollBox1"), QStringLiteral("checkOlymp_"),
              QStringLiteral("Выбрать олимпиаду "), QStringLiteral("SpeedButton1"), QStringLiteral("SpeedButton2")})
{
    setObjectName(QStringLiteral("FormPrizeWinner01"));
    // With WA_DeleteOnClose, closing the window also destroys it, so the identity connection below
    // ends the window for good.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Формирование списка победителей (призеров) и их история участия по годам, этапам, "
                                  "олимпиадам, муниципальным образованиям"));
    const Footer bottom = reportFooter(this, [this] { BitBtn4Click(); });
    BitBtn4 = bottom.exportButton();
    BitBtn1 = bottom.closeButton();
    ProgressBar1 = bottom.progress();
    // The export flow drives the footer's progress label and is owned by this window.
    m_export = std::make_unique<ExportFlow>(ProgressBar1, this);

    auto* v = new QVBoxLayout(this);
    v->addWidget(olympiads.frame(), 1);
    v->addLayout(bottom.row());
    resize(700, 600);

    // A report of one area is no report for the next coordinator.
    if (DataMC)
        connect(DataMC, &TDataMC::identityChanged, this, &QWidget::close);
    // Run under Guard, so a failed olympiad query is reported and the window still opens with an
    // empty list.
    Guard::run(this, [this] { createCheckOlymp(); });
}

TFormPrizeWinner01::~TFormPrizeWinner01() = default;

void TFormPrizeWinner01::createCheckOlymp()
{
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("EDUdiplom")));
    q->open();
    QList<CheckList::Item> items;
    for (int r = 0; r < q->recordCount(); ++r)
        items << CheckList::Item {
            q->value(r, QStringLiteral("id")).toString(), q->value(r, QStringLiteral("nameEdu")).toString()};
    // Every olympiad starts unticked, keyed by its id as a string.
    olympiads.fill(items, false);
}

QString TFormPrizeWinner01::BitBtn4Click()
{
    // Nothing is ticked, so the report stops before any folder or file work.
    if (!olympiads.choiceCheck()) {
        Dialogs::information(QStringLiteral("Один из параметров не определен"), this);
        return QString();
    }
    const QString folder = QStringLiteral("Статистика");
    const QString prefix = QStringLiteral(" Динамика успеха");
    if (!m_export->checkFolder(folder))
        return QString();
    // Busy stays in scope until the method returns, so the export button is held through every
    // later early return.
    Guard::Busy busy(BitBtn4);
    if (!m_export->createXLS(prefix))
        return QString();
    // The data is read only after the workbook exists, so a failed createXLS costs no query.
    const DynamicsData d = readDynamics(olympiads.checkedKeys(), DataMC->areaID);
    periods = d.periods;
    Olimp = d.Olimp;
    // The bar counts pupils.
    ProgressBar1->setRange(0, int(d.pupils.size()));
    ProgressBar1->setValue(0);
    const SheetProgress progress = m_export->progress();
    progress.stage(QStringLiteral("Импорт данных..."));
    writeDynamics(*m_export->book(), d, progress.step);
    // Returns the saved file name; checkFolder or createXLS failing returned empty earlier.
    return m_export->saveXLS(prefix, folder);
}

void TFormPrizeWinner01::restoreAfterError()
{
    // Called by Guard after an exception, so a partly built workbook is dropped.
    m_export->abandon();
}
