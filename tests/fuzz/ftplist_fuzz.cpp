// libFuzzer target over the parser of the FTP server's name listing (NLST),
// the one piece of the file server's answer the workstation reads itself:
// any bytes must parse without a crash, a sanitizer report or a hang, and
// every name it gives must be one the work control can use as a file name.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/FtpClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray listing = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList names = FtpClient::parseNameList(listing);
    // At most one name a line.
    if (names.size() > listing.count('\n') + 1)
        std::abort();
    for (const QString& name : names) {
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
            || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\n')))
            std::abort();
    }
    return 0;
}
