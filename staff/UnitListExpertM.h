#pragma once
// The lists of accounts of the own area that the coordinator looks after:
// municipal-stage experts (here), school-stage experts (UnitListExpertS) and
// school coordinators (UnitListSchool).  They are one window with different
// queries, columns and sheets, so the window itself is TFormListAccounts and
// each list only describes itself.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "export/ExportSheet.h"
#include "ui/DbGrid.h"

class Dataset;
class ProgressLabel;
class QHBoxLayout;
class QPushButton;

class TFormListAccounts : public QWidget {
    Q_OBJECT
public:
    // What tells one list from another.
    struct Kind {
        QString objectName;
        QString caption;
        QString query;                          // catalogue name; parameter :areaID
        std::function<void(Dataset*)> addCalcFields;
        QList<GridColumn> columns;              // visible grid columns; the rest are hidden
        QString filePrefix;                     // + area name
        QString sheetTitle;                     // row 3, + area name
        QList<SheetColumn> sheet;
    };

    ~TFormListAccounts() override;

    DbGrid* DBGrid1;
    QPushButton* BitBtn1;   // "&Закрыть"
    QPushButton* BitBtn2;   // "(Де)Активировать"
    QPushButton* BitBtn4;   // "Экспорт"
    ProgressLabel* ProgressBar1;

    Dataset* list() const { return m_ds; }

    // Re-reads the list of the signed-in area.
    void readData();
    // Flips the account of the current row between active and blocked.
    void changeActive();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();
    void DBGrid1TitleClick(const QString& field);
    // The export sheet of the list as it is now.
    SheetDescription sheet() const;

protected:
    TFormListAccounts(const Kind& kind, QWidget* parent);
    void FormCreate();
    // The row of buttons, for lists with buttons of their own.
    QHBoxLayout* buttons() const { return m_buttons; }
    void updateButtons();
    virtual void enableForRows(bool hasRows);

private:
    Kind m_kind;
    Dataset* m_ds;
    QHBoxLayout* m_buttons;
    std::unique_ptr<SheetExporter> m_xls;
};

class TFormListExpertM : public TFormListAccounts {
    Q_OBJECT
public:
    explicit TFormListExpertM(QWidget* parent = nullptr);
    ~TFormListExpertM() override;
};

extern TFormListExpertM* FormListExpertM;

// The two expert lists share their calculated fields, grid and sheet columns.
void expertCalcFields(Dataset* ds);
QList<GridColumn> expertGridColumns();
QList<SheetColumn> expertSheetColumns();
