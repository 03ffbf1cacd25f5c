#pragma once
// The regional application of the own area, short or full, for one olympiad
// or all of them, as a workbook or an HTML page, opened when written.
#include <QWidget>
#include <memory>

#include "forms/Guard.h"
#include "regional/AppExportForms.h"

class ExportFlow;
class ProgressLabel;
class QComboBox;
class QPushButton;
class RadioGroup;

class TFormAppExport : public QWidget, public Guard::Restorable {
    Q_OBJECT
public:
    explicit TFormAppExport(QWidget* parent = nullptr);
    ~TFormAppExport() override;

    QComboBox* ComboBoxEdu;   // MemEdu: (0, all olympiads), then one row per olympiad
    RadioGroup* RadioGroupLevel;   // "Региональный этап", "Федеральный этап"
    RadioGroup* RadioGroupForm;   // "Краткая", "Полная"
    RadioGroup* RadioGroupFormat;   // "MS Excel", "HTML"
    QPushButton* BitBtn2;   // "Экспорт"
    QPushButton* BitBtn1;   // "&Закрыть"
    ProgressLabel* ProgressBar1;

    void BitBtn2Click();
    // The file written by the last export; empty when it stopped.
    QString lastFile() const { return m_lastFile; }

    void restoreAfterError() override;

private:
    void fillMemEdu();
    // One routine for the four: the form and the format chosen.
    void exportForm(AppExport::Form form, bool html, int stage);
    int count(const QString& sql) const;

    std::unique_ptr<ExportFlow> m_flow;
    QString m_lastFile;
};
