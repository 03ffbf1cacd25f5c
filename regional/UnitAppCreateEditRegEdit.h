#pragma once
// The travel details of one regional entry or of a group of them: the
// accompanying person (active persons of the own area), the venue (any area),
// whether a hotel is needed and the stay dates.  "Применить" is accepted only
// with a person and a venue chosen.
#include <QDialog>

class Dataset;
class DbLookupCombo;
class QDateEdit;
class QLabel;
class QPushButton;
class RadioGroup;

class TFormAppCreateEditRegEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFormAppCreateEditRegEdit(QWidget* parent = nullptr);
    ~TFormAppCreateEditRegEdit() override;

    QLabel* Label1;   // the participant, or the group text
    DbLookupCombo* DBLookupMaintainer;   // over GETmaintainer (fio)
    DbLookupCombo* DBLookupAreaAction;   // over AREAdeleteWork (name)
    RadioGroup* RadioHotel;   // "Нет" (0), "Да" (1)
    QDateEdit* DateIn;
    QDateEdit* DateOut;
    QPushButton* BitBtn1;   // "Применить"
    QPushButton* BitBtn2;   // "Отмена"

    bool checkAnswer();
    void done(int r) override;

private:
    Dataset* m_maintainers;
    Dataset* m_areas;
};
