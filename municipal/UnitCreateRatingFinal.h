#pragma once
// The final rating of the municipal stage of one olympiad in the coordinator's
// municipality: the stage entries of the chosen classes (optionally one gender,
// with or without limited health abilities), highest score first.  Here the
// coordinator enters and corrects scores and statuses, sets and applies the
// winner and prize-winner thresholds, imports the jury's score workbook and
// exports the rating with each pupil's mentor.
//
// This file keeps the window's controls, state and wiring; the jobs live
// beside it: RatingQueries (the statements built from the filters), the class
// checks (ui/ClassChecks), ThresholdPanel and ThresholdPass (the thresholds),
// StatusMenu (statuses set by hand), ScoreImport, RatingSheet (the workbook),
// RatingDelegate (in-place editing) and ScoreChart (the scores as a picture
// beside the rating).
#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>

#include "forms/Guard.h"
#include "municipal/PupilIndex.h"
#include "municipal/RatingQueries.h"

class ClassChecks;
class Dataset;
class DbGrid;
class DbLookupCombo;
class ExportFlow;
class ProgressLabel;
class QLabel;
class QPushButton;
class QSplitter;
class RadioGroup;
class ScoreChartPanel;
class StatusMenu;
class ThresholdPanel;

class TFormCreateRatingFinal : public QWidget, public Guard::Restorable {
    Q_OBJECT
public:
    explicit TFormCreateRatingFinal(QWidget* parent = nullptr);
    ~TFormCreateRatingFinal() override;

    // A full name split at the first and the next blank, each part trimmed
    // and encoded as the names are stored, ready to compare with tkz_users.
    using FIO = PupilName;
    static FIO GetFIO(const QString& Mess) { return PupilName::fromFullName(Mess); }

    // Reading the rating and its filters.
    void FormCreate();
    void DBLookupComboBox1CloseUp();   // another olympiad
    void DBLookupListGroupCloseUp();   // another regulated group
    void readGroup();
    bool initGroup();
    bool checkClass() const;
    QString classGroup() const;
    // The filters as the window shows them now.
    RatingQueries::Filter filter() const;
    void readData();
    bool permissionEdit();
    void EditNoEdit();

    // Score entry and statuses.
    void RadioGroup1Click();
    void DBGrid1CellClick(int row, const QString& field);
    void DBGrid1DblClick();
    void BitBtn3Click();
    void PopupStatusPopup();
    void updateStatus(int IDstatis);

    // Thresholds (typed, checked and previewed in PanelWinner).
    void BitBtn2Click();
    // The count line and the chart's lines follow the typed thresholds.
    void updatePreview();
    // The chart follows the listed scores.
    void updateChart();

    // Workbooks.
    void BitBtn5Click();   // score import
    void BitBtn4Click();   // rating export

    Dataset* rating() const { return m_rating; }
    int olympiadID() const;
    bool editAllowed() const { return m_canEdit; }
    QColor statusColor(int row) const;
    // The path of the last saved rating workbook (empty before the first).
    QString lastExportPath() const { return m_lastExport; }

    void restoreAfterError() override;

    // Controls, under the names the window's users and tests know them by.
    DbLookupCombo* DBLookupComboBox1;
    DbLookupCombo* DBLookupListGroup;
    ClassChecks* GroupBoxClass;   // CheckBox1 .. CheckBox11
    RadioGroup* RadioGroupGender;
    RadioGroup* RadioGroupOVZ;
    RadioGroup* RadioGroup1;
    ThresholdPanel* PanelWinner;   // EditWinnerMin, EditWinnerMax, EditWinner, BitBtn2, Label7, LabelPreview
    QPushButton* BitBtn3;   // "Редактировать"
    QPushButton* BitBtn4;   // "Экспорт"
    QPushButton* BitBtn5;   // "Импорт"
    DbGrid* DBGrid1;
    ScoreChartPanel* ChartScores;   // beside the grid: ScoreChart<class> per class of participation
    QSplitter* SplitterRating;   // DBGrid1 | ChartScores
    StatusMenu* PopupStatus;   // N1 .. N6
    ProgressLabel* ProgressBar1;
    QLabel* Lb;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildUi();
    int gridWidth() const;   // what the grid's columns need
    void fitSplitter();
    // A handler run guarded; `writes` first stores what was typed into the grid,
    // so the statements that follow see it (and a re-read does not undo them).
    std::function<void()> handler(std::function<void()> fn, bool writes = false);
    void setTableMode(bool table);
    void refreshButtons();
    void showBusy(int maximum);
    void hideBusy();

    Dataset* m_edu;   // EDUwoc
    Dataset* m_group;   // GETgroup
    Dataset* m_groupInit;   // GETgroupInit
    Dataset* m_permission;   // GETpermissionR
    Dataset* m_rating;   // GETcreateRaitngFinal
    Dataset* m_updStatus;   // UPDstatus
    Dataset* m_updStatusResult;   // UPDstatusResult
    std::unique_ptr<ExportFlow> m_export;

    RatingQueries::Filter m_listed;   // what the rating was last read with
    QString m_lastExport;
    bool m_canEdit = false;
    bool m_loading = false;   // choices made by code, not by the user
    bool m_splitMoved = false;   // the user has moved the border of grid and chart
};
