#pragma once
// The application as an HTML page: windows-1251, CR LF, one element per line.
// Every value from the database is escaped, and a character windows-1251
// cannot hold becomes a numeric character reference, so no name can change
// the page's markup.
#include <QByteArray>
#include <QString>
#include <functional>

#include "regional/AppExportForms.h"

class Dataset;

namespace AppExport {

// The page for the rows of ds, encoded line by line (a long list never
// waits as text); step(n) is told after each row.
QByteArray htmlPage(Form form, const QString& olympiad, Dataset& ds, const std::function<void(int)>& step = {});

// Writes the page; the file appears complete or not at all (AppError otherwise).
void writeHtml(const QString& path, const QByteArray& page);

}   // namespace AppExport
