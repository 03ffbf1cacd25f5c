#pragma once
// Upload of ungraded works: the regional-stage participants of the area for
// one olympiad with their number of uploaded files; one file for the chosen
// participant, or a batch of files named "Фамилия Имя Отчество.pdf".

#include "works/WorkListWindow.h"

class QCheckBox;
class DbLookupCombo;

class TFormUploadWork : public WorkListWindow {
    Q_OBJECT
public:
    explicit TFormUploadWork(QWidget* parent = nullptr);

    DbLookupCombo* DBLookupComboBoxEDU;
    QPushButton* BitBtn2;   // "Загрузить"
    QCheckBox* CheckBox1;   // "Пакетная загрузка"

    void BitBtn2Click();
    void calcSumm();

    // The participant rows a batch file name stands for: the rows whose
    // decoded surname, name and patronymic equal the name's three parts
    // (trimmed, letter case ignored).  `row` is the first of them when they
    // are all one pupil's, else -1; `pupils` counts the pupils who match (0
    // also for a name of a single word).
    struct Match {
        int row = -1;
        int pupils = 0;
    };
    Match findParticipant(const QString& fileStem) const;

protected:
    void rowsChanged(bool hasRows) override;
    void bindParams(Dataset& ds) override;

private:
    bool permitted();
    QString CreateNewNameFile(int userID);
    // Sends the file, then writes its record.
    Upload uploadFile(const QString& path, int userID);
    void uploadSingle();
    void uploadBatch();
};
