#pragma once
// A pupil's regional events (outside the All-Russian olympiad) of the current
// school year: one check box per active event, ticked for the events of the
// grid's current pupil; saving replaces them in one transaction.

#include "participants/PupilSearch.h"

class QCheckBox;
class QScrollArea;
class QVBoxLayout;

class TFormSetEventUser : public PupilSearchWindow {
    Q_OBJECT
public:
    explicit TFormSetEventUser(QWidget* parent = nullptr);
    ~TFormSetEventUser() override;

    QScrollArea* ScrollBox1;   // one check box "check_<id>" per event
    QPushButton* BitBtn3;   // "Сохранить"

    void fillSubject();
    void CheckSubjUser();
    void BitBtn3Click();

    QList<QCheckBox*> eventBoxes() const { return m_boxes; }
    // Event ids of the ticked boxes.
    QList<int> checkedEvents() const;

protected:
    void rowsChanged(bool hasRows) override;

private:
    QWidget* m_boxHolder;
    QVBoxLayout* m_boxLayout;
    QList<QCheckBox*> m_boxes;
};
