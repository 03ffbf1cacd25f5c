#pragma once
// The mentors of a pupil's olympiads this school year: find the pupil, pick
// the olympiad's mentor row and edit it in TFormMentorEdit.  Rows come into
// being with the olympiad choices; here they are only updated.
#include <QPointer>

#include "participants/PupilSearch.h"
#include "participants/UnitMentorEdit.h"

class TFormMentors : public PupilSearchWindow {
    Q_OBJECT
public:
    explicit TFormMentors(QWidget* parent = nullptr);
    ~TFormMentors() override;

    DbGrid* DBGrid2;   // the pupil's mentor rows (GETmentors)
    QPushButton* BitBtn4;   // "Изменить"

    Dataset* mentors() const { return m_mentors; }

    // Reads the mentor rows of the grid's current pupil.
    void readData();
    void DBGrid1CellClick();
    void DBGrid2CellClick();
    void BitBtn4Click();
    void SpeedButton1Click();

    // The dialog BitBtn4Click shows, for tests that answer it (null otherwise).
    TFormMentorEdit* editor() const { return m_editor; }

protected:
    void showEvent(QShowEvent* e) override;
    void searched(bool found) override;
    void restoreAfterError() override;

private:
    Dataset* m_mentors;
    QString m_pupilName;   // of the pupil whose mentors are shown
    QPointer<TFormMentorEdit> m_editor;
};
