// The support log's file: bounded by rotation, whole lines from several
// threads, silent when it cannot be written; and the cut that keeps a
// message's values out of it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "TestSupport.h"
#include "data/SupportLog.h"
#include "net/FtpClient.h"
#include "net/HttpClient.h"

namespace {

class SupportLogFileTest : public ::testing::Test {
protected:
    // Each test logs into its own temporary folder, and the limits and folder saved here are
    // restored in TearDown so later tests see the program's own settings.
    void SetUp() override
    {
        before = SupportLog::limits();
        runFolder = SupportLog::folder();
        SupportLog::setFolder(dir.path() + "/log");
    }
    void TearDown() override
    {
        SupportLog::setLimits(before);
        SupportLog::setFolder(runFolder);
    }
    QString path(const QString& name) const { return dir.path() + "/log/" + name; }

    QTemporaryDir dir;
    SupportLog::Limits before;
    QString runFolder;   // the test program's own log folder
};

TEST_F(SupportLogFileTest, RotationKeepsTheNewestLinesWithinTheBound)
{
    // These limits allow 4096 bytes per file with two older files kept. Every line is at least 76
    // characters, and 400 of them far exceed the 3 × 4096 = 12288 bytes the three files can hold,
    // so rotation must drop the oldest lines.
    SupportLog::setLimits({4096, 2});
    const QString pad(60, QLatin1Char('x'));
    for (int i = 0; i < 400; ++i)
        SupportLog::write("test", QStringLiteral("line %1 %2").arg(i, 4, 10, QLatin1Char('0')).arg(pad));

    // files() lists the log oldest first, with the two numbered files before the current one.
    EXPECT_EQ(SupportLog::files(), QStringList({path("velmora.2.log"), path("velmora.1.log"), path("velmora.log")}));
    EXPECT_FALSE(QFile::exists(path("velmora.3.log")));
    for (const QString& f : SupportLog::files()) {
        EXPECT_LE(QFileInfo(f).size(), 4096) << f.toStdString();
        // Only read and write for the owner may remain on each file, and the folder below may not
        // be listed or entered by group or others.
        EXPECT_EQ(QFileInfo(f).permissions()
                & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::Permissions());
    }
    EXPECT_EQ(QFileInfo(dir.path() + "/log").permissions()
            & (QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup),
        QFileDevice::Permissions());

    // What is kept reads back as one run of lines, oldest first, up to the last.
    const QStringList lines = SupportLog::read().split('\n', Qt::SkipEmptyParts);
    // A line of at least 77 bytes with its newline allows at most 53 lines in one 4096-byte file,
    // so more than 80 lines shows the reader joined several files.
    ASSERT_GT(lines.size(), 80);
    const int first = lines.first().section("line ", 1).left(4).toInt();
    for (int i = 0; i < lines.size(); ++i)
        ASSERT_TRUE(lines.at(i).contains(QStringLiteral("test: line %1 ").arg(first + i, 4, 10, QLatin1Char('0'))))
            << lines.at(i).toStdString();
    // The kept lines run without a gap up to the last one written, number 399, so rotation lost
    // only the oldest lines.
    EXPECT_EQ(first + lines.size() - 1, 399);

    // A read bounded below the log's size starts on a whole line.
    const QString tail = SupportLog::read(1000);
    // The bound counts UTF-8 bytes. Because ^ has no multiline option, the match means the tail
    // itself starts with a line's date-time stamp and not with part of a line.
    EXPECT_LE(tail.toUtf8().size(), 1000);
    EXPECT_TRUE(tail.contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT"))) << tail.left(40).toStdString();
    EXPECT_TRUE(tail.endsWith("line 0399 " + pad + "\n"));
}

TEST_F(SupportLogFileTest, LinesFromSeveralThreadsStayWholeAndOneEach)
{
    // The four threads write 200 lines each, 800 in all.
    constexpr int kThreads = 4, kLines = 200;
    QList<QThread*> threads;
    for (int t = 0; t < kThreads; ++t)
        threads << QThread::create([t] {
            for (int i = 0; i < kLines; ++i)
                SupportLog::write("thread", QStringLiteral("t%1 n%2 end").arg(t).arg(i));
        });
    for (QThread* t : threads)
        t->start();
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    const QStringList lines = SupportLog::read().split('\n', Qt::SkipEmptyParts);
    // Exactly 800 lines means no write was lost or split into two lines. The pattern below then
    // checks that no two writes were merged into one line.
    ASSERT_EQ(lines.size(), kThreads * kLines);
    for (const QString& l : lines)
        EXPECT_TRUE(QRegularExpression(" thread: t\\d n\\d+ end$").match(l).hasMatch()) << l.toStdString();
}

TEST_F(SupportLogFileTest, ALogThatCannotBeWrittenIsPassedOver)
{
    // A file where the folder should be, and a link where the file should be.
    QFile blocker(dir.path() + "/log");
    // A plain file now blocks the log folder from being created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The write must neither throw nor put anything into the blocking file.
    SupportLog::write("test", "nowhere to go");
    EXPECT_EQ(QFileInfo(blocker.fileName()).size(), 0);

    SupportLog::setFolder(dir.path() + "/other");
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/other"));
    // The link points at a file that does not exist yet, so the target appearing would mean the
    // log followed the link.
    ASSERT_TRUE(QFile::link(dir.path() + "/target.txt", dir.path() + "/other/velmora.log"));
    SupportLog::write("test", "not through a link");
    EXPECT_FALSE(QFile::exists(dir.path() + "/target.txt"));
}

TEST_F(SupportLogFileTest, TransfersAreToldByKindCodeAndCountsNotByName)
{
    // A work's file is named after its pupil; the server's port is closed.
    const QString work = dir.path() + "/Иванов Иван Иванович.pdf";
    QFile f(work);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The work has real content, yet the expected lines report 0 bytes sent, because the
    // connection to the closed port is never made.
    f.write(QByteArray(2048, 'w'));
    f.close();
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort());
    HttpClient http;
    EXPECT_THROW(http.postMultipart(base + "hostUploadWork.php",
                     {MultipartField::text("name", "Иванов"),
                         MultipartField::file("file", work, "application/pdf", "MAT_5_2_101.pdf")}),
        HttpError);
    EXPECT_THROW(http.download(base + "untestedwork/MAT_5_2_101.pdf", dir.path() + "/Петров.pdf"), HttpError);
    FtpSettings ftp;
    ftp.host = "127.0.0.1";
    ftp.port = closedPort();
    ftp.user = "ftp-account";
    ftp.password = "ftp-secret";
    EXPECT_THROW(FtpClient(ftp).listNames("untestedwork/"), FtpError);

    const QStringList lines = SupportLog::read().split('\n', Qt::SkipEmptyParts);
    // Each of the three failed transfers leaves exactly one line, giving its kind, the curl code,
    // the byte counts and, for an upload, the number of files and their extension.
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_TRUE(
        lines.at(0).endsWith("transfer: HTTP upload failed, curl 7, sent 0 B, received 0 B, 1 file(s), type pdf"))
        << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).endsWith("transfer: HTTP download failed, curl 7, sent 0 B, received 0 B"))
        << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(2).endsWith("transfer: FTP listing failed, curl 7, sent 0 B, received 0 B"))
        << lines.at(2).toStdString();
    // The pupils' names, the file name, the host and the FTP credentials all appear in the
    // requests above, and none of them may reach the log.
    for (const char* value : {"Иванов", "Петров", "MAT_5_2_101", "127.0.0.1", "ftp-account", "ftp-secret"})
        EXPECT_FALSE(lines.join('\n').contains(QString::fromUtf8(value))) << value;
}

TEST(SupportLogText, OnlyTheFixedLeadingWordsOfAMessageAreKept)
{
    const struct {
        const char* message;
        const char* kept;
    } cases[] = {
        {"Не верный логин", "Не верный логин"},
        {"Invalid hash string", "Invalid hash string"},
        {"Пользователь с логином ivanov@mail.ru не найден в БД", "Пользователь с логином …"},
        {"Пользователь с логином  nobody не найден", "Пользователь с логином …"},
        {"Участник Петров уже записан", "…"},
        {"Не найден участник Петров", "Не найден участник …"},
        {"Иванов Иван Иванович уже зарегистрирован", "…"},
        {"Не удалось создать папку \"Иванов\"", "Не удалось создать папку …"},
        {"Не удалось создать папку «Иванов»", "Не удалось создать папку …"},
        {"Размер файла \n\r/home/anna/Иванов.pdf больше", "Размер файла …"},
        {"Участник с номером 12 не найден.", "Участник с номером …"},
        {"Имя файла MAT_5_2_101 не является целым числом.", "Имя файла …"},
        {"SMTP 127.0.0.1:25: Couldn't connect", "SMTP …"},
        {"Сохранено в C:\\Списки\\Иванов.xlsx", "Сохранено в …"},
        {"Данные обновлены.", "Данные обновлены."},
        {"Ошибка — повторите позже", "Ошибка — повторите позже"},
        {"", ""},
    };
    // safeText keeps a message only up to the end of its fixed leading words and puts "…" in place
    // of the rest. A message that opens with a value becomes "…" alone, a message made only of
    // fixed words stays whole, and an empty message stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(SupportLog::safeText(QString::fromUtf8(c.message)), QString::fromUtf8(c.kept)) << c.message;
}

}   // namespace
