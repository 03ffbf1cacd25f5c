#pragma once
// Winners of the municipal stage of the last one or two school years in the
// own area who are not on this year's municipal list of the olympiad; the
// chosen ones are copied into it.  The caller sets eduID and the heading.
#include <QDialog>

class Dataset;
class DbGrid;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TFormVictoryOld : public QDialog {
    Q_OBJECT
public:
    explicit TFormVictoryOld(QWidget* parent = nullptr);
    ~TFormVictoryOld() override;

    int eduID = 0;

    QGroupBox* RadioGroup1;   // "Отобразить победителей муниципального этапа"
    QRadioButton* RadioItem[2];   // "За один прошлый год", "За два прошлых года"
    QLabel* Label1;   // heading
    DbGrid* DBGrid1;
    QPushButton* BitBtn1;   // "Добавить выбранных"
    QPushButton* BitBtn2;   // "Отмена"

    Dataset* winners() const { return m_winners; }
    void readData();
    // Adds the selected winners; false when none was selected (the user was told).
    bool addVictory();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    Dataset* m_winners;   // GETvictoryOld
    Dataset* m_insert;   // GETappCreateFedInsVictory
};
