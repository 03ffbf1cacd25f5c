// The file-server transfers as the works windows run them, for bench/run transfer:
//   bench_transfer upload URL FILE            one multipart upload of the work
//   bench_transfer download BASE LIST DIR N   every name of LIST from BASE+"untestedwork/"
//                                             into DIR, N at a time, as the download window does
//   bench_transfer replace LIST DIR N durable|plain
//                                             the download's file writing alone: 1 MiB under
//                                             each name of LIST into DIR, N at a time, either
//                                             replaced durably as a download does (temporary
//                                             file, fsync, rename) or written plainly
// Each prints nothing on success and exits 1 with the error otherwise.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThreadPool>
#include <atomic>
#include <cstdio>

#include "net/HttpClient.h"
#include "works/WorkTransfer.h"

static QStringList readList(const QString& path)
{
    QFile list(path);
    if (!list.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the list");
    QStringList names;
    for (const QByteArray& line : list.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            names << QString::fromUtf8(line.trimmed());
    return names;
}

// The same bytes a 1 MiB download writes, through the same file classes.
static void replaceAll(const QStringList& names, const QDir& out, int parallel, bool durable)
{
    QByteArray body(1 << 20, Qt::Uninitialized);
    QRandomGenerator gen(7);
    gen.fillRange(reinterpret_cast<quint32*>(body.data()), body.size() / 4);
    std::atomic_int failed {0};
    QThreadPool pool;
    pool.setMaxThreadCount(parallel);
    for (const QString& name : names)
        pool.start([&, path = out.filePath(name)] {
            bool ok;
            if (durable) {
                QSaveFile f(path);
                ok = f.open(QIODevice::WriteOnly) && f.write(body) == body.size() && f.commit();
            } else {
                QFile f(path);
                ok = f.open(QIODevice::WriteOnly) && f.write(body) == body.size();
            }
            if (!ok)
                ++failed;
        });
    pool.waitForDone();
    if (failed)
        throw std::runtime_error("a file was not written");
}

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
            const QDir out(args[4]);
            QVector<TransferRunner::Job> jobs;
            for (const QString& name : readList(args[3])) {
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
        if (args.size() == 6 && args[1] == "replace") {
            replaceAll(readList(args[2]), QDir(args[3]), args[4].toInt(), args[5] == "durable");
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr,
        "usage: bench_transfer upload URL FILE | download BASE LIST DIR N | replace LIST DIR N durable|plain\n");
    return 2;
}
