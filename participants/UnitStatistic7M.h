#pragma once
// The participants report: one school year, one stage, the ticked olympiads,
// schools and classes, written straight into a workbook of 22 columns.
#include <QWidget>
#include <memory>

#include "export/ExportSheet.h"
#include "forms/Guard.h"
#include "participants/CheckLists.h"

class DbLookupCombo;
class Dataset;
class ExportFlow;
class ProgressLabel;
class QPushButton;

class TFormStatistic7M : public QWidget, public Guard::Restorable {
    Q_OBJECT
public:
    explicit TFormStatistic7M(QWidget* parent = nullptr);
    ~TFormStatistic7M() override;

    DbLookupCombo* DBLookupComboBox2;   // school year (GETperiod)
    DbLookupCombo* DBLookupComboBox3;   // stage (GETlevel)
    CheckList olympiads;   // ScrollBox1, SpeedButton1/2
    CheckList schools;   // ScrollBox2, SpeedButton5/6
    CheckList classes;   // ScrollBox3, SpeedButton7/8
    QPushButton* BitBtn4;   // "Сформировать отчет"
    QPushButton* BitBtn1;   // "&Закрыть"
    ProgressLabel* ProgressBar1;

    void FormCreate();
    void CreateCheckOlymp();
    void CreateCheckMO();
    void CreateCheckClass();
    // The report statement of the current choices.
    QStringList createSQL() const;
    // The sheet of the report (titles name the chosen stage and year).
    SheetDescription sheet() const;
    // Builds the report; returns the saved file, empty when it stopped.
    QString BitBtn4Click();

    void restoreAfterError() override;

private:
    Dataset* m_periods;
    Dataset* m_levels;
    std::unique_ptr<ExportFlow> m_export;
};
