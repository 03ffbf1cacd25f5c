#pragma once

// Reads the values of the first sheet of an .xlsx workbook (the score import
// takes names and scores from it).  The first sheet is the first one the
// workbook lists, whatever its part is called.  Values only: formats,
// formulas and the other sheets are ignored.
//
// Throws WorkbookError (export/Workbook.h) with a clear text when the file
// cannot be opened or is not a readable .xlsx workbook.

#include "export/Workbook.h"

#include <QLocale>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

class XlsxReader {
public:
    // A score sheet is a few thousand rows of two columns.  A workbook beyond
    // these bounds is refused with a clear error before it takes the memory
    // and the minutes a small crafted archive could otherwise demand.
    static constexpr qint64 MaxPartBytes = qint64(32) << 20;   // one part, decompressed
    static constexpr int MaxSharedStrings = 1000000;
    static constexpr int MaxCells = 1000000;
    static constexpr int MaxColumns = 1024;
    // Deeper than any part of a workbook nests its elements.
    static constexpr int MaxDepth = 64;

    explicit XlsxReader(const QString& path);

    QString sheetName() const { return m_sheetName; }

    // Last row and last column (1-based) that hold a non-empty cell; 0 when
    // the sheet is empty.
    int rowCount() const { return int(m_rows.size()); }
    int colCount() const { return m_cols; }

    // The value at 1-based row and column: QString (shared, inline or
    // formula-result text, or an error such as "#N/A"), double or bool;
    // an invalid QVariant for an empty cell or an address outside the sheet.
    QVariant cell(int row, int col) const;

    // The cell as the user's locale shows it: numbers with that locale's
    // decimal separator and no digit grouping ("45,5" in Russian), booleans
    // as 1/0, empty cells as an empty text.
    QString displayText(int row, int col, const QLocale& locale = QLocale()) const;

private:
    struct Entry {
        enum Kind : uint8_t { Number, String, Bool };
        int col;
        Kind kind;
        union {
            double number;
            uint32_t string;   // index into m_strings
            bool boolean;
        };
    };
    friend class XlsxSheetParser;

    const Entry* find(int row, int col) const;

    QString m_sheetName;
    std::vector<std::vector<Entry>> m_rows;   // per row, sorted by column
    std::vector<QString> m_strings;
    int m_cols = 0;
};
