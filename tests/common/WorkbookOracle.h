#pragma once

// The one workbook oracle of the tests: runs the independent Python helpers of
// tests/oracles (openpyxl) and answers what they see in a workbook.

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "Oracles.h"

// What openpyxl sees in a workbook (see tests/oracles/xlsx_dump.py).
inline QJsonObject dumpWorkbook(const QString& path)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(runOracle(QStringLiteral("xlsx_dump.py"), {path}), &err);
    if (err.error != QJsonParseError::NoError)
        throw std::runtime_error("xlsx_dump.py printed no JSON: " + err.errorString().toStdString());
    return doc.object();
}

// The value at a dotted path ("cells.A1.bold"); Undefined when absent.
inline QJsonValue jsonAt(const QJsonObject& root, const QString& path)
{
    QJsonValue v = root;
    for (const QString& key : path.split(u'.'))
        v = v.toObject().value(key);
    return v;
}

// Writes a workbook with openpyxl, or a zip of hand-made parts.
inline void makeWorkbook(const QString& kind, const QString& path, const QJsonObject& spec)
{
    runOracle(QStringLiteral("xlsx_make.py"), {kind, path}, QJsonDocument(spec).toJson(QJsonDocument::Compact));
}

// The same table typed into a CSV and converted by LibreOffice Calc with a
// Russian locale, as a jury's secretary would save it: dir/jury.xlsx.
inline QString calcWorkbook(const QString& dir, const QStringList& csvLines)
{
    QFile csv(dir + QStringLiteral("/jury.csv"));
    if (!csv.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the CSV");
    csv.write(csvLines.join(QLatin1Char('\n')).toUtf8() + "\n");
    csv.close();
    QProcess p;
    p.start(QStringLiteral("libreoffice"),
        {QStringLiteral("-env:UserInstallation=file://") + dir + QStringLiteral("/lo-profile"),
            QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,76,1,,1049"),
            QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"), dir, csv.fileName()});
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("libreoffice failed: " + p.readAllStandardError().toStdString());
    const QString path = dir + QStringLiteral("/jury.xlsx");
    if (!QFileInfo::exists(path))
        throw std::runtime_error("LibreOffice made no workbook (is libreoffice-calc installed?)");
    return path;
}

// One cell of a dump: {"value", "bold", "fill", ...} as xlsx_dump.py writes it.
inline QJsonObject cellOf(const QJsonObject& dump, const QString& ref)
{
    return dump.value(QStringLiteral("cells")).toObject().value(ref).toObject();
}

// Stored column widths carry the spreadsheet's cell padding on top of the
// width in characters that the program sets.
inline double charWidth(const QJsonObject& dump, const QString& column)
{
    return dump.value(QStringLiteral("widths")).toObject().value(column).toDouble() - 0.7109375;
}
