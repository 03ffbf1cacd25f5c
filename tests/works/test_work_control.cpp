// The file-server control in both configurations: the FTP listing against
// the records, the protocol, connection failures and the saved protocol.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>

#include "Oracles.h"
#include "SignedInArea.h"
#include "WindowFixture.h"
#include "WorksSupport.h"
#include "ui/DbLookupCombo.h"
#include "ui/ProgressLabel.h"
#include "works/UnitWorkCheckControl.h"
#include "works/UnitWorkOriginalControl.h"

using namespace workstest;

namespace {

// The ungraded rows hold 102 twice, 106 under a name without the MAT prefix and 301 in area 2;
// among graded rows 104 is in area 10. Only area 1 rows reach the protocols.
const char* kRecords =
    "INSERT INTO `tkz_untestedwork` (`areas_id`,`user_id`,`period_id`,`educationallistID`,`bodyFile`) VALUES "
    "(1,101,2,5,'MAT_5_2_101.pdf'),(1,105,2,5,'MAT_5_2_105.pdf'),(1,102,2,5,'MAT_5_2_102.pdf'),"
    "(1,102,2,5,'MAT_5_2_102.pdf'),(1,106,2,5,'X_5_2_106.pdf'),(2,301,2,5,'MAT_5_2_301.pdf');\n"
    "INSERT INTO `tkz_testedwork` (`areas_id`,`user_id`,`period_id`,`educationList_id`,`bodyFile`) VALUES "
    "(1,101,2,5,'MAT_5_2_101.pdf'),(1,103,2,5,'MAT_5_2_103.pdf'),(10,104,2,5,'MAT_5_2_104.pdf')";

const QString kOriginalHeading =
    "Протокол проверки наличия файлов оригинальных конкурсных работ участников регионального этапа";

class WorkControlTest : public ::testing::Test {
protected:
    // With ftp.noFolders set no files are put on the server; otherwise three are placed before the
    // test runs.
    void start(FtpOptions ftp = {})
    {
        db = worksDb(kRecords);
        server = std::make_unique<FileServer>(HttpFaults {}, ftp);
        server->useInDataModule(3);
        if (!ftp.noFolders) {
            server->put("untestedwork", "mat_5_2_101.pdf", "a");   // letter case differs: present
            server->put("untestedwork", "X_5_2_106.pdf", "b");   // lacks the prefix: never matched
            // The graded folder holds only 101's work, so 103 is the graded work reported missing.
            server->put("testedwork", "MAT_5_2_101.pdf", "c");
        }
    }
    // The protocol with the date line checked and taken out.
    static QStringList protocolOf(WorkControlWindow& w)
    {
        QStringList lines = w.protocol();
        EXPECT_GE(lines.size(), 3);
        if (lines.size() >= 3) {
            EXPECT_TRUE(
                QRegularExpression("^Дата проверки - \\d\\d\\.\\d\\d\\.\\d{2,4}, время проверки - \\d\\d:\\d\\d$")
                    .match(lines[2])
                    .hasMatch())
                << lines[2].toStdString();
            lines.removeAt(2);
        }
        return lines;
    }

    std::unique_ptr<SignedInArea> db;
    std::unique_ptr<FileServer> server;
};

}   // namespace

TEST_F(WorkControlTest, UngradedWorksMissingOnTheServerAreListed)
{
    start();
    WindowFixture<TFormWorkOriginalControl> w;
    DialogRecorder& rec = w.dialogs();
    EXPECT_EQ(
        w->windowTitle(), "Физическая проверка наличия на сервере загруженных файлов-оригиналов (непроверенных работ)");
    // Saving stays disabled until a check has run, and is enabled after it.
    EXPECT_FALSE(w->BitBtn3->isEnabled());
    w->findChild<QPushButton*>("BitBtn2")->click();
    EXPECT_EQ(rec.count(), 0) << rec.texts().join(" | ").toStdString();
    // Missing names are upper-cased and given with pupil and area; 102 appears twice for its two
    // records, 101 is found despite its lower-case copy, and 301 is outside area 1.
    EXPECT_EQ(protocolOf(*w),
        (QStringList {kOriginalHeading, "Олимпиада - Математика: 9/11 кл.",
            "Файл MAT_5_2_105.PDF отсутствует, Сидорова Мария Ивановна, Центральный",
            "Файл MAT_5_2_102.PDF отсутствует, Ким Анна Сергеевна, Центральный",
            "Файл MAT_5_2_102.PDF отсутствует, Ким Анна Сергеевна, Центральный",
            "Файл X_5_2_106.PDF отсутствует, Смирнов Алексей Ильич, Центральный", "Процесс завершен",
            "Не все файлы найдены на сервере. Рекомендации:",
            "  1. Воспользоваться режимом \"Удалить ошибочные\" и удалить перечисленные выше файлы",
            "  2. Воспользоваться режимом \"Загрузить работы\" и повторно произвести загрузку перечисленных выше файлов"}));
    EXPECT_TRUE(w->BitBtn3->isEnabled());
    // The progress label is hidden once the check ends.
    EXPECT_FALSE(w->ProgressBar1->label()->isVisibleTo(w.get()));
}

TEST_F(WorkControlTest, GradedWorksOfTheAreaAreCheckedInTheirFolder)
{
    start();
    WindowFixture<TFormWorkCheckControl> w;
    DialogRecorder& rec = w.dialogs();
    EXPECT_EQ(w->windowTitle(), "Физическая проверка наличия на сервере загруженных проверенных работ");
    w->BitBtn2Click();
    // Among graded works only 103 is missing: 101 is on the server and 104 belongs to area 10.
    EXPECT_EQ(protocolOf(*w),
        (QStringList {"Протокол проверки наличия файлов проверенных конкурсных работ участников регионального этапа",
            "Олимпиада - Математика: 9/11 кл.", "Файл MAT_5_2_103.PDF отсутствует, Центральный", "Процесс завершен",
            "Не все файлы найдены на сервере. Рекомендации:",
            "  1. Воспользоваться режимом \"Загрузить проверенные работы\" и произвести загрузку перечисленных выше файлов"}));

    // An olympiad without records: everything is in place.
    ASSERT_TRUE(w->DBLookupComboBox1->setKeyValue(6));
    // Key 6 has no records, so the protocol holds only the heading, the olympiad, the end line and
    // the all-present line.
    w->BitBtn2Click();
    EXPECT_EQ(protocolOf(*w),
        (QStringList {"Протокол проверки наличия файлов проверенных конкурсных работ участников регионального этапа",
            "Олимпиада - Физика", "Процесс завершен", "Все файлы в наличии."}));
    EXPECT_EQ(rec.count(), 0);
}

TEST_F(WorkControlTest, ConnectionFailuresAreReportedAsSuch)
{
    struct Case {
        const char* what;
        std::function<void()> breakIt;
    };
    start();
    // The folder removal is last because nothing in the loop puts the folder back; an earlier case
    // would then also fail for that reason.
    const QList<Case> cases {
        {"wrong password", [] { DataMC->FTPpassword = "wrong"; }},
        {"closed port", [] { DataMC->FTPport = closedPort(); }},
        {"missing folder", [this] { QDir(server->storage() + "/testedwork").removeRecursively(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->useInDataModule(3);
        c.breakIt();
        WindowFixture<TFormWorkCheckControl> w;
        DialogRecorder& rec = w.dialogs();
        w->BitBtn2Click();
        // Each failure gives one error dialog, a one-line protocol, the label text, no leftover
        // override cursor and the check button enabled again.
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
        EXPECT_EQ(rec.last().text, "Ошибка связи с сервером");
        EXPECT_EQ(w->protocol(), QStringList {"Ошибка связи с сервером."});
        EXPECT_EQ(w->ProgressBar1->label()->text(), "Ошибка связи с сервером");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(w->BitBtn2->isEnabled());
    }
}

TEST_F(WorkControlTest, ExplicitFtpOverTlsChecksTheSameWay)
{
    FtpOptions tls;
    tls.tls = true;
    start(tls);
    WindowFixture<TFormWorkCheckControl> w;
    DialogRecorder& rec = w.dialogs();
    w->BitBtn2Click();
    EXPECT_EQ(rec.count(), 0);
    EXPECT_TRUE(w->protocol().contains("Файл MAT_5_2_103.PDF отсутствует, Центральный"));
    // Over TLS the listing is the same: 103 is missing, while 101 is found and stays out of the
    // protocol.
    EXPECT_FALSE(w->protocol().join("\n").contains("MAT_5_2_101"));
}

TEST_F(WorkControlTest, SavedProtocolIsWindows1251WithCrLf)
{
    start();
    WindowFixture<TFormWorkOriginalControl> w;
    DialogRecorder& rec = w.dialogs();
    w->BitBtn2Click();
    const QString path = server->scratch("протокол");
    // An empty choice cancels the save dialog, so nothing is written, but that request still
    // counts, hence two requests below.
    rec.choose(QString());   // cancelled: nothing written
    w->BitBtn3Click();
    rec.choose(path);
    w->findChild<QPushButton*>("BitBtn3")->click();
    ASSERT_EQ(rec.fileRequests().size(), 2);
    EXPECT_EQ(rec.fileRequests()[1].kind, Dialogs::FileKind::SaveFile);
    EXPECT_EQ(rec.fileRequests()[1].title, "Сохранение протокола проверки наличия файлов");
    // The chosen name had no extension, so ".txt" is appended to it.
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(QFile::exists(path + ".txt"));

    // An independent reader decodes the file as windows-1251.
    const QString text = readCp1251(path + ".txt");
    // Every line ends with CR LF, including the last.
    EXPECT_EQ(text, w->protocol().join("\r\n") + "\r\n");
    EXPECT_TRUE(text.startsWith(kOriginalHeading));
}
