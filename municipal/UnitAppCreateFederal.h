#pragma once
// The municipal-stage list of an olympiad, controlled and completed by the
// coordinator: school-stage participants on the left, the municipal list on
// the right, moved by hand or rebuilt from a passing score (one for the
// olympiad, or one per class of participation), with a gender filter, last
// years' winners and the class of participation.

#include "forms/PairList.h"

class DbGrid;
class QFrame;
class RadioGroup;
class QLineEdit;

class TFormAppCreateFederal : public PairListWindow {
    Q_OBJECT
public:
    explicit TFormAppCreateFederal(QWidget* parent = nullptr);
    ~TFormAppCreateFederal() override;

    static PairListSpec listSpec();

    RadioGroup* RadioGroup1;   // gender: "ВСЕ", "M", "Ж"
    QLabel* LabelPassingScore;   // "Проходной балл:"
    QLineEdit* EditPassingScore;
    QPushButton* BitBtn2;   // "Применить к формированию списка"
    QCheckBox* CheckWinNermo;   // per-class passing scores
    QFrame* PanelWinNermo;   // the per-class panel
    DbGrid* DBGrid3;   // classes and their passing scores
    QPushButton* BitBtn3;   // "Изменить" (a class's passing score)
    QPushButton* BitBtn5;   // "Добавить победителей прошлых лет"
    QPushButton* BitBtn6;   // "Изменить класс участия"

    Dataset* winNermo() const { return m_winNermo; }

    void RadioGroup1Click();
    void CheckWinNermoClick();
    void readWinNermo();
    void BitBtn2Click();   // rebuild from the passing score
    void BitBtn3Click();   // a class's passing score
    void BitBtn5Click();   // last years' winners
    void BitBtn6Click();   // class of participation

protected:
    void bindParams(Dataset& ds) override;
    void candidatesRead(bool any) override;
    void listRead(bool any) override;
    void olympiadChanged() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void applyPanelState();

    Dataset* m_winNermo;   // GETwinNermo
    bool m_anyCandidates = false;
};
