#pragma once
// The list window most modules are: a grid over a catalogue query, a filter
// or two, row colours, an optional active/inactive toggle, buttons that need a
// row, an export and a close button.  A window states its list as a ListSpec
// and derives from ListWindow; what is left in its own file is what makes it
// different (extra buttons, dialogs, its sheet).
//
// A typical window (account/UnitMethod.cpp):
//
//   static ListSpec methodSpec()
//   {
//       ListSpec s;
//       s.objectName = QStringLiteral("FormMethod");
//       s.caption = ...;
//       s.query = QStringLiteral("GETmethod");
//       s.columns = {...};
//       s.doubleClick = QStringLiteral("BitBtn4");   // a double click views the document
//       return s;
//   }
//
//   TFormMethod::TFormMethod(QWidget* parent) : ListWindow(methodSpec(), parent)
//   {
//       BitBtn4 = addButton({QStringLiteral("BitBtn4"), ...}, [this] { BitBtn4Click(); });
//       start();
//   }
//
// The ListSpec is filled field by field; the base owns the grid, the footer
// (progress, export, close), the reading with the session's values bound, the
// sort of a title click, the double click and the guarding of every handler.
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

#include "export/ExportSheet.h"
#include "forms/Footer.h"
#include "forms/Guard.h"
#include "ui/DbGrid.h"

class Dataset;
class DbLookupCombo;
class ExportFlow;
class ProgressLabel;
class QHBoxLayout;
class QLabel;
class QPushButton;

// A combo box over a catalogue query whose chosen key is a parameter of the
// list: changing it reloads the list.
struct ListFilter {
    QString name;   // objectName of the combo ("DBLookupComboBox1")
    QString label;   // its label's text (the label is the combo's buddy); may be empty
    QString query;   // catalogue query of its items; areaID and userID are bound when named
    QString keyField = QStringLiteral("id");
    QString listField = QStringLiteral("name");
    QString param;   // the list's parameter that takes the chosen key
    int width = 300;
    // Binds other parameters of the items' query.
    std::function<void(Dataset&)> bind;
    QString hint;   // tool tip of the combo; may be empty
    // The key chosen when the items are first read (the active school year):
    // when it gives no key of the items, nothing is chosen.  Without it the
    // first item is chosen.
    std::function<QVariant(const Dataset& items)> initialKey;
    // The list means nothing without a choice here: while none is made the
    // list is not read and stays empty.
    bool required = false;
};

using ListButton = FooterButton;

struct ListSpec {
    QString objectName;   // "FormSchoolNotBoss"
    QString caption;   // window title
    QString query;   // catalogue query of the list
    // The session's parameters are bound by Session::bind (areaID, userID),
    // each filter binds its own; bind() binds the rest.
    std::function<void(Dataset&)> bind;
    std::function<void(Dataset&)> calcFields;   // decoded names etc.
    QList<GridColumn> columns;   // every field named must exist in the list
    QString keyField = QStringLiteral("id");   // keeps the current row across reloads
    bool multiSelect = false;
    // Paints whole rows; an invalid colour leaves the row as it is.
    std::function<QColor(const Dataset&, int row)> rowColor;
    // The rule of the account and school lists: rows whose field holds 0
    // (blocked, switched off) in silver.
    static std::function<QColor(const Dataset&, int row)> silverWhenZero(
        const QString& field = QStringLiteral("isActive"));

    ListButton close {QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"), QString()};

    // The toggle (usually active/inactive): a catalogue statement bound with
    // :id = the current row's key.  No statement, no button.
    QString toggleStatement;
    ListButton toggle {QStringLiteral("BitBtn2"), QStringLiteral("(Де)Активировать"), QString()};

    // The objectName of the button a double click on a row presses (the
    // toggle's, or one added by the window); nothing when empty.  A button
    // that is disabled is not pressed.
    QString doubleClick;

    // The export: no sheet, no button.  Called with the signed-in area's name.
    std::function<SheetDescription(const QString& areaName)> sheet;
    ListButton exportButton {
        QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"), QStringLiteral("Экспорт списка в MS Excel")};
    // An empty list is exported as the title block and the headers only;
    // the few lists that have nothing to say then disable "Экспорт" instead.
    bool exportNeedsRows = false;

    QSize size {900, 500};
    // A list read only on the user's request (a search) starts empty.
    bool readOnStart = true;
};

class ListWindow : public QWidget, public Guard::Restorable {
    Q_OBJECT
public:
    ~ListWindow() override;

    DbGrid* DBGrid1;
    ProgressLabel* ProgressBar1;
    QPushButton* closeButton;   // spec.close.name
    QPushButton* toggleButton = nullptr;
    QPushButton* exportButton = nullptr;

    Dataset* list() const { return m_ds; }
    const ListSpec& spec() const { return m_spec; }

    // Re-reads the list, keeping the current row by its key.  Never throws:
    // a list that cannot be read leaves an empty grid and the error box.  A
    // long list shows its first rows at once and the rest as they arrive;
    // the buttons that need rows and the export are enabled, the row kept
    // and reloaded() emitted when the last row is in.
    bool reload();
    // Orders the list by a field (a title click) and reads it again through reload().
    bool sortBy(const QString& field);
    // The current row's key, invalid without rows.
    QVariant currentKey() const;

    // The handlers of the standard buttons (guarded when clicked).
    void exportList();
    void toggleCurrent();
    void closeWindow();

    // The export sheet as it would be written now.  Windows whose titles
    // name a filter's choice complete the ListSpec's description here.
    virtual SheetDescription sheet() const;

    void restoreAfterError() override;

signals:
    void reloaded();

protected:
    ListWindow(ListSpec spec, QWidget* parent);

    // Call last in the derived constructor: fills the filters and reads the list.
    void start();

    // A filter combo above the grid (add before start()).
    DbLookupCombo* addLookupFilter(const ListFilter& filter);
    // A button left of the standard ones; its handler runs guarded.  With
    // needsRow it is enabled only while the list has rows.
    QPushButton* addButton(const ListButton& b, std::function<void()> handler, bool needsRow = true);
    // A control that is enabled only while the list has rows.
    void enableWithRows(QWidget* w);
    // The row above the grid (filters) and the row below it (buttons).
    QHBoxLayout* filterRow() const { return m_filterRow; }
    QHBoxLayout* buttonRow() const { return m_footer.row(); }
    ExportFlow& exporter() const { return *m_export; }

    // Binds parameters the ListSpec cannot state (called before each read).
    virtual void bindParams(Dataset&) { }
    // After each read, with whether the list has rows.
    virtual void rowsChanged(bool hasRows);

private:
    static void bindSession(Dataset& ds);
    void updateButtons();
    void readEnded();
    void keepRow();

    ListSpec m_spec;
    Dataset* m_ds;
    QHBoxLayout* m_filterRow;
    Footer m_footer;
    std::unique_ptr<ExportFlow> m_export;
    struct Filter {
        ListFilter spec;
        DbLookupCombo* combo;
        Dataset* items;
    };
    QList<Filter> m_filters;
    QList<QWidget*> m_needRows;
    bool m_started = false;
    QVariant m_keepKey;   // the row to be current again after a read
    int m_keepRow = -1;
};
