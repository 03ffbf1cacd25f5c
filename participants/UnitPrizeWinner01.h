#pragma once
// The success dynamics of the area's winners and prize-winners: for the
// ticked olympiads, every pupil who ever won or took a prize in one of them,
// with what became of him in each year, olympiad and stage.  A plain window
// beside the main one; the report goes straight into a workbook.
#include <QWidget>
#include <memory>

#include "forms/Guard.h"
#include "participants/CheckLists.h"
#include "participants/PrizeWinner01Queries.h"

class ExportFlow;
class ProgressLabel;
class QPushButton;

class TFormPrizeWinner01 : public QWidget, public Guard::Restorable {
    Q_OBJECT
public:
    explicit TFormPrizeWinner01(QWidget* parent = nullptr);
    ~TFormPrizeWinner01() override;

    CheckList olympiads;   // ScrollBox1 of "checkOlymp_<id>", SpeedButton1/2
    QPushButton* BitBtn4;   // "Сформировать отчет"
    QPushButton* BitBtn1;   // "&Закрыть"
    ProgressLabel* ProgressBar1;

    // The arrays of the last report.
    QList<TYear> periods;
    QList<Tolimp> Olimp;

    void createCheckOlymp();
    QString getCheckList() const { return olympiads.getCheckList(); }
    // Builds the workbook; returns the saved file, empty when it stopped.
    QString BitBtn4Click();

    void restoreAfterError() override;

private:
    std::unique_ptr<ExportFlow> m_export;
};
