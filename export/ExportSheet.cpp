#include "export/ExportSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/TextFiles.h"

// ---------------------------------------------------------------- titles

namespace SheetTitles {

QString ministry()
{
    return QStringLiteral("Министерство образования Вельтинской области");
}

QString centre(Centre form, const QString& areaName)
{
    const QString c = QStringLiteral("Образовательный центр \"Тавелин\"");
    switch (form) {
    case Centre::Plain: return c;
    case Centre::AreaLine: return c + QStringLiteral("\n\rМуниципальное образование: ") + areaName;
    case Centre::AreaSentence: return c + QStringLiteral(". Муниципальное образование: ") + areaName;
    case Centre::MoLine: return c + QStringLiteral("\n\rМО: ") + areaName;
    case Centre::MoLineLatin: return c + QStringLiteral("\n\rMО: ") + areaName;
    case Centre::AreaTwoLines: return c + QStringLiteral("\n\rМуниципальное образование:\n\r") + areaName;
    }
    return c;
}

}   // namespace SheetTitles

std::function<uint32_t(const Dataset&, int)> SheetDescription::fillWhen(
    const QString& field, const QVariant& value, uint32_t color)
{
    return [field, value, color](const Dataset& ds, int record) -> uint32_t {
        const QVariant v = ds.value(record, field);
        return !v.isNull() && v.toString() == value.toString() ? color : 0;
    };
}

// ---------------------------------------------------------------- file names

namespace SheetFiles {

QString fileName(int n, const QString& prefix, const QDate& date)
{
    // The prefix holds names from the database (an area, an olympiad) and the
    // short date of some locales holds a slash ("1/31/25"): the whole name
    // goes through the one cleaning every name made from data gets.
    return QStringLiteral("(%1)").arg(n)
        + TextFiles::safeFileName(prefix + QLocale().toString(date, QLocale::ShortFormat)) + QStringLiteral(".xlsx");
}

QString freePath(const QString& dir, const QString& prefix, const QDate& date)
{
    const QDir d(dir);
    for (int n = 0;; ++n) {
        const QString path = d.filePath(fileName(n, prefix, date));
        if (!QFileInfo::exists(path))
            return path;
    }
}

}   // namespace SheetFiles

// ---------------------------------------------------------------- the writer

void writeSheet(Workbook& wb, const SheetDescription& d, Dataset& ds, const SheetProgress& progress)
{
    const auto stage = [&](const QString& text) {
        if (progress.stage)
            progress.stage(text);
    };
    const int last = d.lastColumn();
    const int firstData = d.firstDataRow();

    int r = 1;
    for (const QString& title : d.titles) {
        wb.range(r, 1, r, last).merge();
        wb.setText(r, 1, title);
        ++r;
    }
    for (auto it = d.rowHeights.constBegin(); it != d.rowHeights.constEnd(); ++it)
        wb.setRowHeight(it.key(), it.value());

    if (d.writeHeader)
        d.writeHeader(wb, d.firstHeaderRow());
    else
        for (int c = 0; c < last; ++c)
            wb.setText(d.firstHeaderRow(), c + 1, d.columns.at(c).header);
    wb.range(1, 1, firstData - 1, last).wrap().bold().hAlign(Workbook::HAlign::Center).vAlign(Workbook::VAlign::Center);
    for (int c = 0; c < last; ++c)
        wb.setColumnWidth(c + 1, d.columns.at(c).width);

    // Resolve the fields once; a field the list does not have is a fault of the description.
    QVector<int> fieldCol(last, -1);
    for (int c = 0; c < last; ++c) {
        const SheetColumn& col = d.columns.at(c);
        if (col.text || col.field.isEmpty())
            continue;
        fieldCol[c] = ds.fieldIndex(col.field);
        if (fieldCol[c] < 0)
            throw AppError(QStringLiteral("В списке нет поля %1").arg(col.field));
    }

    stage(QStringLiteral("Импорт данных..."));
    int row = firstData - 1;
    QVector<int> chosen;
    if (d.records)
        chosen = d.records(ds);
    const int n = d.records ? int(chosen.size()) : ds.recordCount();
    for (int i = 0; i < n; ++i) {
        const int rec = d.records ? chosen.at(i) : i;
        ++row;
        for (int c = 0; c < last; ++c) {
            const SheetColumn& col = d.columns.at(c);
            if (col.text)
                wb.setText(row, c + 1, col.text(ds, rec));
            else if (fieldCol[c] < 0)
                wb.setNumber(row, c + 1, row - firstData + 1);
            else
                wb.setText(row, c + 1, ds.displayText(rec, fieldCol[c]));
        }
        if (d.rowFill)
            if (const uint32_t color = d.rowFill(ds, rec))
                wb.range(row, 1, row, last).fill(color);
        if (d.writeRow)
            d.writeRow(wb, row, ds, rec);
        if (progress.step)
            progress.step(row - firstData + 1);
    }
    if (progress.step)
        progress.step(0);

    stage(QStringLiteral("Форматирование таблицы..."));
    if (row >= firstData) {
        for (int c = 0; c < last; ++c)
            if (d.columns.at(c).centred)
                wb.range(firstData, c + 1, row, c + 1).hAlign(Workbook::HAlign::Center);
        wb.range(firstData, 1, row, last).wrap().vAlign(Workbook::VAlign::Top);
    }
    if (d.finish)
        d.finish(wb, firstData, row);
    wb.select(CellRange(d.selectRow > 0 ? d.selectRow : firstData, 1));
    wb.range(1, 1, row, last).borders();
}
