#pragma once
// The file-server control: for one olympiad, the work records of the area
// against the names really present in a server folder (FTP listing), with
// the protocol in the memo and saved as a text file.  Two configurations:
// ungraded works (TFormWorkOriginalControl) and graded works
// (TFormWorkCheckControl).
#include <QStringList>
#include <QWidget>
#include <functional>

#include "forms/Guard.h"

class Dataset;
class DbLookupCombo;
class ProgressLabel;
class QPlainTextEdit;
class QPushButton;
class TransferRunner;

struct WorkControlConfig {
    QString objectName;
    QString caption;
    QString folder;   // "untestedwork/" or "testedwork/"
    QString query;   // the records: GETwoc or GETwcc
    bool fioCalc = false;   // the records carry names to decode
    QString heading;
    // The protocol line of a record whose file is missing.
    std::function<QString(const Dataset& records)> missingLine;
    QStringList recommendations;
};

class WorkControlWindow : public QWidget, public Guard::Restorable {
    Q_OBJECT
public:
    DbLookupCombo* DBLookupComboBox1;
    QPushButton* BitBtn2;   // "Проверить"
    QPushButton* BitBtn3;   // "Сохранить протокол"
    QPushButton* BitBtn1;   // "&Закрыть"
    QPushButton* BitBtnCancel;   // "Прервать": shown while the listing runs
    QPlainTextEdit* Memo1;
    ProgressLabel* ProgressBar1;   // with the status label Lb

    const WorkControlConfig& config() const { return m_config; }
    Dataset* olympiads() const { return m_edu; }

    // The check of the window's folder (readRemoteDir).
    void BitBtn2Click();
    void BitBtn3Click();
    // The protocol's lines as they stand.
    QStringList protocol() const;

    void restoreAfterError() override;

protected:
    WorkControlWindow(WorkControlConfig config, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

private:
    void readRemoteDir(const QString& folder);
    void append(const QString& line);

    WorkControlConfig m_config;
    Dataset* m_edu;
    TransferRunner* m_runner;
};
