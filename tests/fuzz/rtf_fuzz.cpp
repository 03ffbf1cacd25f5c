// libFuzzer target over the RTF reader: any bytes must read without a crash,
// a sanitizer report or a hang, and the document must survive being laid out
// and written back out, as the announcement window does with it.
#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

#include "RtfReader.h"   // account/ or data/, see CMakeLists.txt

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Font warnings of the offscreen platform would drown the fuzzer's output;
    // a fatal message still aborts after the handler returns.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "rtf_fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);   // fonts for the layout; lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    RtfReader::read(bytes, &doc);
    doc.setTextWidth(400);
    (void)doc.size();
    (void)doc.toPlainText();
    (void)doc.toHtml();
    return 0;
}
