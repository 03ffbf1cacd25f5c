#pragma once

// The one workbook oracle of the tests: runs the independent Python helpers of
// tests/oracles (openpyxl) and answers what they see in a workbook.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <stdexcept>

inline QString oracleScript(const QString& name)
{
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/oracles/") + name;
}

// Standard output of the script; a failure of the script fails the test with
// its error output.
inline QByteArray runOracle(const QString& script, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList {oracleScript(script)} + args);
    if (!p.waitForStarted())
        throw std::runtime_error("cannot start /usr/bin/python3");
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            (script + QStringLiteral(" failed: ")).toStdString() + p.readAllStandardError().toStdString());
    return p.readAllStandardOutput();
}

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
