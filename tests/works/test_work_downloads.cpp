// What the download of works keeps on disk: a work's local name never
// depends on which rows are chosen (namesakes are numbered over the whole
// list), and a reply that is no work (a sign-in page sent with status 200, a
// stored file that is not a PDF, a reply over the size limit) is refused by
// name with nothing written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

#include "GridDriver.h"
#include "WorksSupport.h"
#include "net/HttpClient.h"
#include "works/UnitWorkLoadOriginal.h"

using namespace workstest;

namespace {

// Each work starts with a PDF header, so content checks pass, and its padding lets each downloaded
// file be told apart by its bytes.
const QByteArray kIvanov = QByteArray("%PDF-1.4 Иванов ") + QByteArray(3000, 'i');
const QByteArray kSmirnov106 = QByteArray("%PDF-1.5 106 ") + QByteArray(3000, 's');
const QByteArray kSmirnov107 = QByteArray("%PDF-1.5 107 ") + QByteArray(3000, 't');

class WorkDownloadsTest : public ::testing::Test {
protected:
    void start(HttpFaults faults = {})
    {
        // 107 is inserted before 106, yet 106 keeps the plain name in every case; only 101, 106
        // and 107 have files on the server, while 102, 104 and 105 have records alone.
        db = worksDb(
            "INSERT INTO `tkz_untestedwork` (`areas_id`,`user_id`,`period_id`,`educationallistID`,`bodyFile`) VALUES "
            "(1,107,2,5,'MAT_5_2_107.pdf'),(1,101,2,5,'MAT_5_2_101.pdf'),(1,106,2,5,'MAT_5_2_106.pdf'),"
            "(1,102,2,5,'MAT_5_2_102.pdf'),(1,104,2,5,'MAT_5_2_104.pdf'),(1,105,2,5,'MAT_5_2_105.pdf')");
        server = std::make_unique<FileServer>(faults, FtpOptions {}, false);
        server->useInDataModule(10);
        server->put("untestedwork", "MAT_5_2_101.pdf", kIvanov);
        server->put("untestedwork", "MAT_5_2_106.pdf", kSmirnov106);
        server->put("untestedwork", "MAT_5_2_107.pdf", kSmirnov107);
    }
    QString folder() const { return downloadFolder(*db); }
    QStringList saved() const { return filesIn(folder()); }
    // Empties the download folder so saved() shows only what the next run writes.
    void clearFolder() const
    {
        for (const QString& f : saved())
            QFile::remove(folder() + "/" + f);
    }
    // Chooses the pupils' rows as the user does: a click on the first, a
    // click with Ctrl held on each further one.
    static void chooseRows(TFormWorkLoadOriginal& w, const QList<int>& users)
    {
        // The first plain click replaces any earlier selection; each Ctrl click then adds one row.
        GridDriver grid(w.DBGrid1);
        for (int i = 0; i < users.size(); ++i) {
            const int row = grid.rowOf("id", users[i]);
            ASSERT_GE(row, 0);
            if (i == 0) {
                grid.clickRow(row);
                continue;
            }
            // The click lands at the centre of that row's fioCalc cell, and press and release both
            // go to the viewport as a real click would.
            const QModelIndex cell = w.DBGrid1->model()->index(row, w.DBGrid1->viewColumnOf("fioCalc"));
            const QPoint at = w.DBGrid1->visualRect(cell).center();
            QWidget* vp = w.DBGrid1->viewport();
            QMouseEvent press(
                QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
            QApplication::sendEvent(vp, &press);
            QMouseEvent release(
                QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
            QApplication::sendEvent(vp, &release);
        }
        // The selection must hold exactly one row per id, so a repeated id fails here.
        ASSERT_EQ(w.DBGrid1->selectedRows().size(), users.size());
    }

    std::unique_ptr<TestDb> db;
    std::unique_ptr<FileServer> server;
};

}   // namespace

TEST_F(WorkDownloadsTest, ANamesakesFileNameDoesNotDependOnTheChosenRows)
{
    start();
    DialogRecorder rec;
    DesktopRecorder desk;
    TFormWorkLoadOriginal w;
    w.show();
    struct Case {
        const char* what;
        QList<int> users;   // empty: "Сохранить ВСЕ"
        QMap<QString, QByteArray> files;
    };
    const QString plain = "Смирнов Алексей Ильич.pdf", numbered = "Смирнов Алексей Ильич (107).pdf";
    // 106 and 107 share one full name; in every case 106 gets the plain name and 107 the name
    // numbered with its id, whether saved alone, beside another pupil or with all.
    const Case cases[] = {
        {"all", {}, {{plain, kSmirnov106}, {numbered, kSmirnov107}, {"Иванов Иван Иванович.pdf", kIvanov}}},
        {"the second namesake alone", {107}, {{numbered, kSmirnov107}}},
        {"the first namesake alone", {106}, {{plain, kSmirnov106}}},
        {"the second namesake and another pupil", {101, 107},
            {{"Иванов Иван Иванович.pdf", kIvanov}, {numbered, kSmirnov107}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFolder();
        rec.clear();
        if (c.users.isEmpty()) {
            // BitBtn3 saves every row, BitBtn2 only the selected ones.
            w.BitBtn3->click();
        } else {
            chooseRows(w, c.users);
            w.BitBtn2->click();
        }
        EXPECT_EQ(saved(), QStringList(c.files.keys()));
        for (auto it = c.files.cbegin(); it != c.files.cend(); ++it)
            EXPECT_EQ(readAll(folder() + "/" + it.key()), it.value()) << it.key().toStdString();
        // The run must end with an information message; with all rows an error about 102, 104 and
        // 105 comes before it.
        ASSERT_FALSE(rec.records().isEmpty());
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Information);
    }

    // "All" first, then the second namesake alone: the first one's file stays his.
    // The pupils whose works the server does not hold are named.
    clearFolder();
    rec.clear();
    w.BitBtn3->click();
    chooseRows(w, {107});
    w.BitBtn2->click();
    // Three messages: the error for the files missing in the full run, then one closing message
    // per run; the plain name still holds 106's bytes after 107 is saved alone.
    ASSERT_EQ(rec.count(), 3) << rec.texts().join(" | ").toStdString();
    EXPECT_EQ(rec.records().at(0).kind, Dialogs::Kind::Error);
    EXPECT_TRUE(rec.records().at(0).text.startsWith("Не удалось скачать файлы:"))
        << rec.records().at(0).text.toStdString();
    const QString done = "Скачивание файлов завершено.\n\rФайлы сохранены в папке:\n\r" + folder();
    EXPECT_EQ(rec.records().at(1).text, done);
    EXPECT_EQ(rec.records().at(2).text, done);
    EXPECT_EQ(readAll(folder() + "/" + plain), kSmirnov106);
    EXPECT_EQ(readAll(folder() + "/" + numbered), kSmirnov107);
}

TEST_F(WorkDownloadsTest, AReplyThatIsNoWorkIsRefusedByNameAndNothingIsWritten)
{
    HttpFaults faults;
    faults.loginPage = "MAT_5_2_102";
    start(faults);
    // A stored file that is no PDF, and one over the limit of a reply.
    server->put("untestedwork", "MAT_5_2_104.pdf", "<html><body>Ошибка 404</body></html>");
    // One byte over kMaxReplySize, so that reply is refused by size.
    makeFile(server->stored("untestedwork", "MAT_5_2_105.pdf"), Works::kMaxReplySize + 1);
    DialogRecorder rec;
    DesktopRecorder desk;
    TFormWorkLoadOriginal w;
    w.BitBtn3->click();

    // Only the three genuine PDFs are written; the refused replies leave no file.
    EXPECT_EQ(saved(),
        (QStringList {"Иванов Иван Иванович.pdf", "Смирнов Алексей Ильич (107).pdf", "Смирнов Алексей Ильич.pdf"}));
    ASSERT_EQ(rec.count(), 2) << rec.texts().join(" | ").toStdString();
    EXPECT_EQ(rec.records()[0].kind, Dialogs::Kind::Error);
    const QString failed = rec.records()[0].text;
    EXPECT_TRUE(failed.startsWith("Не удалось скачать файлы:\n\r"));
    EXPECT_TRUE(
        failed.contains("Ким Анна Сергеевна (MAT_5_2_102.pdf): Сервер прислал не файл PDF, а text/html; charset=utf-8"))
        << failed.toStdString();
    // 104 is served as application/pdf, yet its content is no PDF, so it is refused by content and
    // not by type.
    EXPECT_TRUE(failed.contains("(MAT_5_2_104.pdf): Сервер прислал не файл PDF, а application/pdf"))
        << failed.toStdString();
    EXPECT_TRUE(failed.contains(
        QString("Сидорова Мария Ивановна (MAT_5_2_105.pdf): Ответ сервера больше %1 байт").arg(Works::kMaxReplySize)))
        << failed.toStdString();
    EXPECT_EQ(rec.records()[1].kind, Dialogs::Kind::Information);
}

TEST(DownloadCheckTest, TheLimitAndTheCheckDecideWhatIsKept)
{
    FileServer server({}, {}, false);
    server.put("untestedwork", "short.pdf", "%PDF");
    // 5 + 2995 gives exactly 3000 bytes, equal to maxBytes, so it is kept; over.pdf has 3001 and
    // is refused.
    server.put("untestedwork", "limit.pdf", QByteArray("%PDF-") + QByteArray(2995, 'x'));
    server.put("untestedwork", "over.pdf", QByteArray("%PDF-") + QByteArray(2996, 'x'));
    server.put("untestedwork", "pdf.pdf", QByteArray("%PDF-1.7"));
    DownloadCheck check;
    check.maxBytes = 3000;
    // An empty string accepts the reply; short.pdf holds "%PDF" with no dash and is refused with
    // its type, application/pdf.
    check.refuse = [](const QByteArray& type, const QByteArray& head) {
        return head.startsWith("%PDF-") ? QString() : QString::fromLatin1("not a PDF but " + type);
    };
    struct Case {
        const char* name;
        bool kept;
        const char* textPart;
    };
    const Case cases[] = {
        {"pdf.pdf", true, ""}, {"limit.pdf", true, ""}, {"over.pdf", false, "больше 3000 байт"},
        {"short.pdf", false, "not a PDF but application/pdf"},
        {"absent.pdf", false, "404"},   // an error page is told by its status
    };
    HttpClient http;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = server.scratch(QString("got-") + c.name);
        // download throws HttpError on a refusal; a kept file must equal the stored bytes, and a
        // refused one must leave no target file.
        try {
            http.download(HttpClient::fileUrl(server.base(), "untestedwork/", c.name), target, check);
            EXPECT_TRUE(c.kept);
            EXPECT_EQ(readAll(target), readAll(server.stored("untestedwork", c.name)));
        } catch (const HttpError& e) {
            EXPECT_FALSE(c.kept);
            EXPECT_TRUE(e.text().contains(c.textPart)) << e.what();
            EXPECT_FALSE(QFile::exists(target));
        }
    }
}
