#pragma once
// The export every window shares around the sheet writer: the output folder
// (made on demand under the settings' base), the stage texts and progress of
// the window's ProgressLabel, the never-overwrite file name, the information
// box and opening the saved file with the desktop's default application.
#include <QString>
#include <memory>

#include "export/ExportSheet.h"
#include "export/Workbook.h"

class Dataset;
class ProgressLabel;
class QWidget;

class ExportFlow {
public:
    // progress is the window's ProgressBar1; its label Lb is styled and hidden here.
    explicit ExportFlow(ProgressLabel* progress, QWidget* owner = nullptr);
    ~ExportFlow();
    ExportFlow(const ExportFlow&) = delete;
    ExportFlow& operator=(const ExportFlow&) = delete;

    // The whole export of ds (in its current order) as d describes it.
    // boundControl (the grid) is disabled while the records are walked.
    // Returns the saved file, or an empty string when the export stopped
    // (the user has been told why).
    QString exportList(const SheetDescription& d, Dataset* ds, QWidget* boundControl = nullptr);

    // The steps, for windows that fill the sheet themselves.
    // Makes the folder; on failure shows its error box and returns false.
    bool checkFolder(const QString& folder) const;
    // A fresh workbook titled appCaption; false (and the label says so) if none could be made.
    bool createXLS(const QString& appCaption);
    Workbook* book() const { return m_book.get(); }
    // Saves under the first free name, tells the user, opens the file and
    // releases the workbook.  Returns the path, empty when saving failed.
    QString saveXLS(const QString& prefixFileName, const QString& folder = QStringLiteral("Списки"));
    // Drops a half-written workbook and clears the label and the progress.
    void abandon();
    // The writer's callbacks onto this flow's label and progress bar.
    SheetProgress progress();

    ProgressLabel* progressLabel() const { return m_progress; }
    // The signed-in area's name, for the titles.
    static QString areaName();

private:
    void stage(const QString& text);
    void cleanup();

    ProgressLabel* m_progress;
    QWidget* m_owner;
    std::unique_ptr<Workbook> m_book;
};
