#pragma once
// Download of ungraded works: the works uploaded for the area and one
// olympiad, saved (the chosen ones or all) into a folder named after the
// olympiad, each file named after its participant.  The files are fetched a
// few at a time off the window's thread, with progress and cancel.
#include <QHash>

#include "works/WorkListWindow.h"

class DbLookupCombo;

class TFormWorkLoadOriginal : public WorkListWindow {
    Q_OBJECT
public:
    // Downloads running at the same time.
    static constexpr int kParallel = 4;

    explicit TFormWorkLoadOriginal(QWidget* parent = nullptr);

    DbLookupCombo* DBLookupComboBox1;
    QPushButton* BitBtn2;   // "Сохранить выбранные"
    QPushButton* BitBtn3;   // "Сохранить ВСЕ"

    void BitBtn2Click();
    void BitBtn3Click();

    // The olympiad's folder of downloaded works (under the output base).
    QString targetFolder() const;

private:
    // The local file name (without ".pdf") of each server file of the list.
    QHash<QString, QString> localNames() const;
    // Whether a download may start: none running and files listed (else
    // the user is told there are none).
    bool canDownload();
    void download(const QList<int>& rows);
};
