#pragma once
// Upload of graded works: a work is named by the participant's number (the
// user id), typed for one file or taken from the file name (number.pdf) in a
// batch; the graded works recorded for the area and one olympiad are listed
// and a wrong one can be deleted from the server and the database.

#include "works/WorkListWindow.h"

class QCheckBox;
class QLineEdit;
class DbLookupCombo;

class TFormUploadCheckWork : public WorkListWindow {
    Q_OBJECT
public:
    explicit TFormUploadCheckWork(QWidget* parent = nullptr);

    DbLookupCombo* DBLookupComboBoxEDU;
    QLabel* Label4;   // "Номер участника:"
    QLineEdit* Edit1;
    QCheckBox* CheckBox1;   // "Пакетная загрузка"
    QPushButton* BitBtn2;   // "Загрузить"
    QPushButton* BitBtn3;   // "Удалить"

    void BitBtn2Click();
    void BitBtn3Click();
    void CheckBox1Click();

protected:
    void rowsChanged(bool hasRows) override;

private:
    // The area a graded work is filed under: that of the participant's
    // ungraded work of the olympiad, else 10.
    int getMO(int userID);
    // Whether the number names a pupil; refuses with its message otherwise.
    bool knownParticipant(int userID, const QString& shown);
    Upload uploadFile(const QString& path, int userID);
    void uploadSingle();
    void uploadBatch();
    bool deleteFileFromServer(const QString& bodyFile);
};
