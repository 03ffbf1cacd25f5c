#pragma once
// The independent readers the suites check the program's output with: Python
// scripts of tests/oracles run as separate processes (workbooks in
// WorkbookOracle.h; here text files in windows-1251 and bcrypt hashes).
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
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

// The text of a file read as windows-1251 by Python's codec.
inline QString readCp1251(const QString& path)
{
    const QByteArray json = "[" + runOracle(QStringLiteral("cp1251_read.py"), {path}) + "]";
    return QJsonDocument::fromJson(json).array().at(0).toString();
}

// The lines of a windows-1251 text file for people: every line ends in CR LF
// (a bare line feed or a last line without its end throws).
inline QStringList cp1251Lines(const QString& path)
{
    QString text = readCp1251(path);
    if (!text.endsWith(QStringLiteral("\r\n")))
        throw std::runtime_error(path.toStdString() + ": no CR LF at the end");
    text.chop(2);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString& l : lines)
        if (l.contains(QLatin1Char('\n')) || l.contains(QLatin1Char('\r')))
            throw std::runtime_error(path.toStdString() + ": a line break that is not CR LF");
    return lines;
}

// Whether Python's bcrypt accepts the password for the stored hash.
inline bool bcryptAccepts(const QString& password, const QString& hash)
{
    return runOracle(QStringLiteral("bcrypt_check.py"), {password, hash}).trimmed() == "True";
}
