#pragma once
// Folders of the file server that the workstation and the web site agree on:
// the same path over HTTP (downloads) and FTP (listings).
#include <QString>

namespace FileServerPaths {

// The scanned works as uploaded, before grading.
inline const QString kUntestedWorks = QStringLiteral("untestedwork/");

}   // namespace FileServerPaths
