#pragma once
// The two forms of the regional application: the SQL each is read with
// (built from the stage, the area and the olympiad, integers only), their
// columns, and the workbook sheet.  The HTML page of a form is written by
// AppExportHtml from the same columns.  No widgets here.
#include <QList>
#include <QString>

#include "export/ExportSheet.h"

class Dataset;

namespace AppExport {

constexpr int kRegionalStage = 3;
// Above this many rows a workbook is only written after the user agrees.
constexpr int kQuietRowLimit = 998;

enum class Form { Short, Full };

struct Column {
    QString heading;
    QString field;   // empty: the running number
    bool decoded = false;   // stored Base64: decoded before writing
    double width = 10;
    bool vertical = false;   // heading turned by 90 degrees in the workbook
    bool shadedHeading = false;   // "<th bgcolor=\"FFFFCC\">" in the page
    QString td = QStringLiteral("<td>");   // the cell's opening tags in the page
    bool redWhenPresent = false;   // "Имеются" in red (bold in the workbook)
    bool smallFont = false;   // 8 points in the workbook
    bool centred = false;   // centred from the heading row down in the workbook
};

struct Group {
    int firstColumn;   // 1-based
    int lastColumn;
    QString text;
    bool shaded = false;   // bgcolor="FFFFCC" in the page
    bool merged = true;   // merged across its columns in the workbook
};

struct FormLayout {
    Form form;
    QString titleText;   // after the olympiad's name in the third title row
    QString caption;   // the workbook's title
    QString filePrefix;   // before the olympiad's name in the file name
    QList<Column> columns;
    QList<Group> groups;
    // Filled over the workbook from row 4 to the last row (1-based columns).
    int fillFirst = 0, fillLast = 0;
};

const FormLayout& layout(Form form);

// The rows of a form and their counts.  olympiadID 0 means every olympiad.
QString shortSql(int areaID, int olympiadID, int stage = kRegionalStage);
QString shortCountSql(int areaID, int olympiadID, int stage = kRegionalStage);
QString fullSql(int areaID, int olympiadID, int stage = kRegionalStage);
// The full form's rows (RecordCount) and the entries it shows (EntryCount),
// each entry once however many teachers it lists: what the short count is
// compared with.  One pass over the join, which costs the server about as
// much as reading the rows themselves.
QString fullCountsSql(int areaID, int olympiadID, int stage = kRegionalStage);

// The text written for a column of a row: decoded where stored encoded,
// otherwise as the list shows it (dates in the locale's short format).
// field is the dataset's column of column.field (fieldIndex), looked up once
// per export by the caller rather than once per cell.
QString cellText(const Dataset& ds, int record, const Column& column, int field);

// The file name prefix: the form's prefix + the olympiad's name made safe + ")_".
QString filePrefix(Form form, const QString& olympiad);
// "(" + n + ")" + prefix + date + ".html", the first n from 0 that is free.
QString freeHtmlPath(const QString& dir, const QString& prefix);

// The workbook sheet of the form for the chosen olympiad.
SheetDescription sheet(Form form, const QString& olympiad);

}   // namespace AppExport
