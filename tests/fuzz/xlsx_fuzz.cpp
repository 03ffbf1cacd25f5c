// libFuzzer target over the workbook reader of the score import: any bytes
// must read without a crash, a sanitizer report, an exception other than the
// reader's own clear error, or a hang, and whatever was read must be
// readable cell by cell as the import reads it.
//
// An input that starts as a zip archive ("PK") is read as the workbook file
// itself, which exercises the archive handling.  Any other input is split at
// "@@" into the first sheet, the table of shared strings and the workbook
// part and packed into a well-formed archive first, so that mutations reach
// the XML readers instead of failing the archive's checksums.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QLocale>

#include <minizip/zip.h>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "export/XlsxReader.h"

namespace {

QByteArray g_path;

const char kRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kPkg[] = "http://schemas.openxmlformats.org/package/2006/relationships";

void add(zipFile zip, const char* name, const QByteArray& content)
{
    zip_fileinfo info {};
    // Stored, not deflated: the bytes of each run are what the reader parses.
    zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0);
    zipWriteInFileInZip(zip, content.constData(), unsigned(content.size()));
    zipCloseFileInZip(zip);
}

bool writePackage(const QByteArray& input)
{
    QList<QByteArray> pieces;
    qsizetype from = 0;
    while (pieces.size() < 2) {
        const qsizetype at = input.indexOf("@@", from);
        if (at < 0)
            break;
        pieces.append(input.mid(from, at - from));
        from = at + 2;
    }
    pieces.append(input.mid(from));
    const QByteArray sheet = pieces.value(0);
    const QByteArray strings = pieces.value(1);
    const QByteArray workbook = pieces.size() > 2 ? pieces.at(2)
                                                  : QByteArray("<workbook xmlns:r=\"") + kRel
            + "\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>";

    zipFile zip = zipOpen64(g_path.constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    add(zip, "_rels/.rels",
        QByteArray("<Relationships xmlns=\"") + kPkg + "\"><Relationship Id=\"rId1\" Type=\"" + kRel
            + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    add(zip, "xl/workbook.xml", workbook);
    add(zip, "xl/_rels/workbook.xml.rels",
        QByteArray("<Relationships xmlns=\"") + kPkg + "\"><Relationship Id=\"rId1\" Type=\"" + kRel
            + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + kRel
            + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>");
    add(zip, "xl/worksheets/sheet1.xml", sheet);
    add(zip, "xl/sharedStrings.xml", strings);
    return zipClose(zip, nullptr) == ZIP_OK;
}

bool writeFile(const QByteArray& bytes)
{
    FILE* f = std::fopen(g_path.constData(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
    return std::fclose(f) == 0 && ok;
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "xlsx_fuzz";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);   // lives for the whole run
    const QByteArray dir =
        qEnvironmentVariableIsSet("VELMORA_FUZZ_TMP") ? qgetenv("VELMORA_FUZZ_TMP") : QDir::tempPath().toLocal8Bit();
    g_path = dir + "/xlsx_fuzz." + QByteArray::number(qint64(::getpid())) + ".xlsx";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool written = input.startsWith("PK") ? writeFile(input) : writePackage(input);
    if (!written)
        return 0;
    try {
        const XlsxReader r(QString::fromLocal8Bit(g_path));
        const QLocale ru(QLocale::Russian);
        // As the import walks the sheet: down the first column, two cells a row.
        for (int row = 1; row <= r.rowCount() + 1; ++row)
            for (int col = 0; col <= 3; ++col) {
                (void)r.cell(row, col);
                (void)r.displayText(row, col, ru);
            }
        (void)r.displayText(1, r.colCount(), ru);
        (void)r.sheetName();
    } catch (const WorkbookError&) {
        // The reader's own error: the import shows it in a box.
    }
    return 0;
}
