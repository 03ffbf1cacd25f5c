// The file-server transfers as the works windows run them, for bench/run transfer:
//   bench_transfer upload URL FILE            one multipart upload of the work
//   bench_transfer download BASE LIST DIR N   every name of LIST from BASE+"untestedwork/"
//                                             into DIR, N at a time, as the download window does
// Each prints nothing on success and exits 1 with the error otherwise.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "net/HttpClient.h"
#include "works/WorkTransfer.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 4 && args[1] == "upload") {
            const QString url = args[2], path = args[3];
            TransferRunner runner(nullptr, nullptr, nullptr, nullptr);
            runner.runOne([&](const std::atomic_bool& cancel, const TransferRunner::Progress& progress) {
                HttpClient http;
                http.setCancelFlag(&cancel);
                http.progress = progress;
                http.postMultipart(url,
                    {MultipartField::file("attach", path, "application/x-rar-compressed", QFileInfo(path).fileName()),
                        MultipartField::text("newNameFile", "BENCH_1_1_1.pdf"),
                        MultipartField::text("NameCodeFile", "BENCH_1_1_1.pdf"), MultipartField::text("userID", "1")},
                    url);
            });
            return 0;
        }
        if (args.size() == 6 && args[1] == "download") {
            const QString base = args[2];
            QFile list(args[3]);
            if (!list.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read the list");
            const QDir out(args[4]);
            QVector<TransferRunner::Job> jobs;
            for (const QByteArray& line : list.readAll().split('\n')) {
                const QString name = QString::fromUtf8(line.trimmed());
                if (name.isEmpty())
                    continue;
                const QString url = HttpClient::fileUrl(base, QStringLiteral("untestedwork/"), name);
                const QString target = out.filePath(name);
                jobs << [url, target](const std::atomic_bool& cancel, const TransferRunner::Progress& progress) {
                    HttpClient http;
                    http.setCancelFlag(&cancel);
                    http.progress = progress;
                    http.download(url, target);
                };
            }
            TransferRunner runner(nullptr, nullptr, nullptr, nullptr);
            const auto outcomes = runner.run(jobs, args[5].toInt());
            for (const auto& o : outcomes)
                if (!o.ok)
                    throw std::runtime_error(o.error.toStdString());
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: bench_transfer upload URL FILE | download BASE LIST DIR N\n");
    return 2;
}
