#include "export/ExportSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QWidget>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"
#include "ui/ProgressLabel.h"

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
    case Centre::Plain:
        return c;
    case Centre::AreaLine:
        return c + QStringLiteral("\n\rМуниципальное образование: ") + areaName;
    case Centre::AreaSentence:
        return c + QStringLiteral(". Муниципальное образование: ") + areaName;
    case Centre::MoLine:
        return c + QStringLiteral("\n\rМО: ") + areaName;
    case Centre::MoLineLatin:
        return c + QStringLiteral("\n\rMО: ") + areaName;
    case Centre::AreaTwoLines:
        return c + QStringLiteral("\n\rМуниципальное образование:\n\r") + areaName;
    }
    return c;
}

QString areaName()
{
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("GETnameArea")));
    q->setParam(QStringLiteral("areaID"), DataMC->areaID);
    q->open();
    const QString name = q->recordCount() > 0 ? q->value(0, QStringLiteral("name")).toString() : QString();
    q->close();
    return name;
}

}  // namespace SheetTitles

std::function<uint32_t(const Dataset&, int)> SheetDescription::fillWhen(const QString& field, const QVariant& value,
                                                                        uint32_t color)
{
    return [field, value, color](const Dataset& ds, int record) -> uint32_t {
        const QVariant v = ds.value(record, field);
        return !v.isNull() && v.toString() == value.toString() ? color : 0;
    };
}

// ---------------------------------------------------------------- exporter

SheetExporter::SheetExporter(ProgressLabel* progress, QWidget* owner) : m_progress(progress), m_owner(owner)
{
    QLabel* lb = m_progress->label();
    lb->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    lb->setAlignment(Qt::AlignCenter);
    lb->hide();
}

SheetExporter::~SheetExporter() = default;

void SheetExporter::stage(const QString& text)
{
    m_progress->label()->show();
    m_progress->setStage(text);
}

void SheetExporter::cleanup()
{
    m_progress->clearStage();
    m_progress->label()->hide();
}

void SheetExporter::abandon()
{
    m_book.reset();
    cleanup();
}

bool SheetExporter::checkFolder(const QString& folder) const
{
    if (DataMC->DirectoryCreate(folder))
        return true;
    Dialogs::error(QStringLiteral("Не удалось создать папку \"%1\"").arg(folder), m_owner);
    return false;
}

bool SheetExporter::createXLS(const QString& appCaption)
{
    stage(QStringLiteral("Создание экземпляра MS Excel"));
    try {
        m_book = std::make_unique<Workbook>();
        m_book->setTitle(appCaption);
    } catch (const std::exception&) {
        // The label stays as it is, saying why nothing happens.
        m_book.reset();
        stage(QStringLiteral("Ошибка создания экземпляра MS Excel"));
        return false;
    }
    stage(QStringLiteral("Создание заголовков таблицы"));
    return true;
}

QString SheetExporter::fileName(int n, const QString& prefix, const QDate& date)
{
    // The prefix and the date are kept as given, blanks included; only what
    // would turn the name into a path of other folders is replaced.  Both can
    // hold a slash: an area's name, and the short date of locales such as
    // en_US ("1/31/25").
    QString safe = prefix + QLocale().toString(date, QLocale::ShortFormat);
    for (QChar& ch : safe)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    return QStringLiteral("(%1)").arg(n) + safe + QStringLiteral(".xlsx");
}

QString SheetExporter::freePath(const QString& dir, const QString& prefix, const QDate& date)
{
    const QDir d(dir);
    for (int n = 0;; ++n) {
        const QString path = d.filePath(fileName(n, prefix, date));
        if (!QFileInfo::exists(path))
            return path;
    }
}

QString SheetExporter::saveXLS(const QString& prefixFileName, const QString& folder)
{
    if (!m_book)
        return QString();
    stage(QStringLiteral("Сохранение таблицы MS Excel в файл"));
    QString path;
    try {
        path = freePath(DataMC->outputFolder(folder), prefixFileName, QDate::currentDate());
        m_book->save(path);
    } catch (const std::exception&) {
        abandon();
        Dialogs::error(QStringLiteral("Ошибка записи в MS Excel.\n\rСкорее всего у Вас не лицензионная версия MS Excel.\n\r"
                                      "РЕКОМЕНДАЦИЯ:\n\rПеред экспортом данных откройте MS Excel и создайте пустой лист."),
                       m_owner);
        return QString();
    }
    // The saved file stands on its own; the workbook in memory is not needed any more.
    m_book.reset();
    Dialogs::information(QStringLiteral("Таблица сохранена в файле:\n\r") + QDir::toNativeSeparators(path), m_owner);
    cleanup();
    Desktop::open(path);
    return path;
}

QString SheetExporter::exportList(const SheetDescription& d, Dataset* ds, QWidget* boundControl)
{
    if (!checkFolder(d.folder))
        return QString();
    m_progress->setRange(0, ds->recordCount());
    m_progress->setValue(0);
    if (!createXLS(d.prefix))
        return QString();

    const int keep = ds->current();
    bool disabled = false;
    try {
        Workbook& wb = *m_book;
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
        wb.range(1, 1, firstData - 1, last).wrap().bold().hAlign(Workbook::HAlign::Center)
            .vAlign(Workbook::VAlign::Center);
        for (int c = 0; c < last; ++c)
            wb.setColumnWidth(c + 1, d.columns.at(c).width);

        // Resolve the fields once; a field the list does not have is a fault of the description.
        QVector<int> fieldCol(last, -1);
        for (int c = 0; c < last; ++c) {
            const SheetColumn& col = d.columns.at(c);
            if (col.text || col.field.isEmpty())
                continue;
            fieldCol[c] = ds->fieldIndex(col.field);
            if (fieldCol[c] < 0)
                throw AppError(QStringLiteral("В списке нет поля %1").arg(col.field));
        }

        stage(QStringLiteral("Импорт данных..."));
        if (boundControl) {
            boundControl->setEnabled(false);
            disabled = true;
        }
        DatasetModel* model = ds->model();
        int row = firstData - 1;
        const int n = ds->recordCount();
        for (int rec = 0; rec < n; ++rec) {
            ++row;
            for (int c = 0; c < last; ++c) {
                const SheetColumn& col = d.columns.at(c);
                if (col.text)
                    wb.setText(row, c + 1, col.text(*ds, rec));
                else if (fieldCol[c] < 0)
                    wb.setNumber(row, c + 1, row - firstData + 1);
                else
                    wb.setText(row, c + 1, model->data(model->index(rec, fieldCol[c]), Qt::DisplayRole).toString());
            }
            if (d.rowFill)
                if (const uint32_t color = d.rowFill(*ds, rec))
                    wb.range(row, 1, row, last).fill(color);
            if (d.writeRow)
                d.writeRow(wb, row, *ds, rec);
            m_progress->step(row - firstData + 1);
        }
        if (disabled)
            boundControl->setEnabled(true);
        disabled = false;
        ds->setCurrent(keep);
        m_progress->step(0);

        stage(QStringLiteral("Форматирование таблицы..."));
        if (row >= firstData) {
            for (int c = 0; c < last; ++c)
                if (d.columns.at(c).centred)
                    wb.range(firstData, c + 1, row, c + 1).hAlign(Workbook::HAlign::Center);
            wb.range(firstData, 1, row, last).wrap().vAlign(Workbook::VAlign::Top);
        }
        if (d.finish)
            d.finish(wb, firstData, row);
        wb.select(CellRange(firstData, 1));
        wb.range(1, 1, row, last).borders();
    } catch (const std::exception& e) {
        // Give the window back as it was and drop what was half written.
        if (disabled)
            boundControl->setEnabled(true);
        ds->setCurrent(keep);
        abandon();
        Dialogs::showException(e, m_owner);
        return QString();
    }

    const QString path = saveXLS(d.prefix, d.folder);
    m_progress->label()->hide();
    return path;
}
