// The rating window's workbooks: the jury's score workbook read in (written by
// openpyxl and by LibreOffice, independently of the program) and the rating
// workbook written out and checked with openpyxl.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include "DialogRecorder.h"
#include "PreviewAnswer.h"
#include "RatingSupport.h"
#include "SignedInArea.h"
#include "TestSupport.h"
#include "WorkbookOracle.h"
#include "data/AUnitDataMC.h"
#include "ui/ProgressLabel.h"

using namespace rating;

namespace {

// Pupils 209 and 210 share a full name: only 209, first in the list's order with the higher score,
// takes an imported score. Pupil 211's parts begin with the parts of a name in the workbook, and
// the test expects that not to match.
const QList<Pupil> kPupils = {
    {201, "Анина", "Анна", "Андреевна", 11, 40, 3, kMath, 0, 0},
    {202, "Борин", "Борис", "Борисович", 11, 35, 3, kMath, 1, 0},
    {203, "Верина", "Вера", "Викторовна", 11, 30, 3, kMath, 0, 1},
    {204, "Глебов", "Глеб", "Глебович", 11, 25, 3, kMath},
    {207, "Жанова", "Жанна", "Жановна", 10, 20, 3, kMath, 0, 0},
    // Namesakes: the first in the list's order (the higher score) takes the import.
    {209, "Дубль", "Дина", "Дмитриевна", 11, 10, 3, kMath},
    {210, "Дубль", "Дина", "Дмитриевна", 11, 5, 3, kMath},
    // Her surname, name and patronymic begin with the encoded parts of
    // "Петров Александр Иванов" (whole groups of three bytes): only whole
    // parts may match.
    {211, "Петрова", "Александра", "Ивановна", 11, 15, 3, kMath},
};

// The information box shown before every import, compared verbatim. It asks for a decimal comma.
const QString kInstruction =
    QStringLiteral("Для успешной загрузки файл Excel должен содержать минимум два столбца:\n\r"
                   "Столбец A - Фамилия Имя Отчество\n\rСтолбец B - Итоговый балл по олимпиаде\n\r"
                   "Данные должны быть размещены начиная со второй строки\n\r"
                   "Первая строка - наименование столбцов (может быть пустой)\n\r"
                   "Вся информация должна быть размещена на первом листе Excel\n\r"
                   "Для отделения мантиссы используйте запятую");

// A score workbook written by openpyxl; a cell value is a JSON string or number.
QString openpyxlBook(const QString& dir, const QJsonObject& cells)
{
    // The file name is fixed, so a second call in the same directory overwrites the first
    // workbook.
    const QString path = dir + "/openpyxl.xlsx";
    const QJsonObject sheet {{"name", "Результаты"}, {"cells", cells}};
    makeWorkbook("openpyxl", path, QJsonObject {{"sheets", QJsonArray {sheet}}});
    return path;
}

}   // namespace

// The same expectations run for the openpyxl and the LibreOffice workbook, each with a fresh
// database and window. Traced: 201 gets 17.5 and 202 gets 12.25, while 203 has no score and
// becomes 0. Pupil 204, written with a double blank, and class-10 pupil 207 are not found and keep
// 25 and 20. Pupil 209 gets 50. Row 12 lies below the empty row 11, so 202's 99 is never read.
TEST(ScoreImport, StoresScoresOfBothProducersAndReportsNamesNotFound)
{
    QTemporaryDir tmp;
    const QString openpyxl = openpyxlBook(tmp.path(),
        {
            {"A1", "ФИО участника"}, {"B1", "Итоговый балл"}, {"A2", "Анина Анна Андреевна"},
            {"B2", "17,5"},   // text with a decimal comma
            {"A3", "Борин Борис Борисович"}, {"B3", 12.25},   // a number cell
            {"A4", "Верина Вера Викторовна"},   // no score: 0
            {"A5", "Глебов  Глеб Глебович"}, {"B5", 8},   // two blanks: not found
            {"A6", "Жанова Жанна Жановна"}, {"B6", 30},   // class 10, not listed
            {"A7", "Дубль Дина Дмитриевна"}, {"B7", 50}, {"A8", "Петров Александр"},
            {"B8", 1},   // no patronymic: not found
            {"A9", "Петров Александр Иванов"}, {"B9", 2},   // parts that only begin hers: not found
            {"A10", "Петрова"}, {"B10", 3},   // a surname alone: not found
            {"A12", "Борин Борис Борисович"}, {"B12", 99},   // below the first empty row
        });
    // Each string is a row with its cells split at ";". The lone ";" is the empty row that ends
    // the reading.
    const QString libre = calcWorkbook(tmp.path(),
        {
            "ФИО участника;Итоговый балл",
            "Анина Анна Андреевна;17,5",
            "Борин Борис Борисович;12,25",
            "Верина Вера Викторовна;",
            "Глебов  Глеб Глебович;8",
            "Жанова Жанна Жановна;30",
            "Дубль Дина Дмитриевна;50",
            "Петров Александр;1",
            "Петров Александр Иванов;2",
            "Петрова;3",
            ";",
            "Борин Борис Борисович;99",
        });
    for (const QString& book : {openpyxl, libre}) {
        SignedInArea db(fixture(kPupils));
        RatingUnderTest window;
        DialogRecorder& rec = window.dialogs();
        TFormCreateRatingFinal* w = window.get();
        setClasses(w, {11});
        ASSERT_TRUE(w->BitBtn5->isEnabled());
        // Installed before the click, so the modal preview is answered with "Импортировать" when
        // it appears. rec.choose supplies the path for the next file request.
        const PreviewAnswer importAsShown;
        rec.choose(book);
        w->BitBtn5->click();

        EXPECT_DOUBLE_EQ(resultOf(db, 201), 17.5) << book.toStdString();
        EXPECT_DOUBLE_EQ(resultOf(db, 202), 12.25) << book.toStdString();
        EXPECT_DOUBLE_EQ(resultOf(db, 203), 0) << book.toStdString();
        EXPECT_DOUBLE_EQ(resultOf(db, 204), 25) << book.toStdString();
        EXPECT_DOUBLE_EQ(resultOf(db, 207), 20) << book.toStdString();
        EXPECT_DOUBLE_EQ(resultOf(db, 209), 50) << book.toStdString();
        EXPECT_DOUBLE_EQ(resultOf(db, 210), 5) << book.toStdString();
        EXPECT_DOUBLE_EQ(resultOf(db, 211), 15) << book.toStdString();
        // Exactly two boxes are expected: the instruction, then the names not found in file order,
        // each followed by "\n\r".
        EXPECT_EQ(rec.texts(),
            (QStringList {kInstruction,
                "Не найдены участник(и):\n\rГлебов  Глеб Глебович\n\rЖанова Жанна Жановна\n\r"
                "Петров Александр\n\rПетров Александр Иванов\n\rПетрова\n\r"}))
            << book.toStdString();
        // The list shows what is stored now, and the window is usable again.
        EXPECT_EQ(listed(w).first(), "Дубль Дина Дмитриевна");
        EXPECT_TRUE(w->DBGrid1->isEnabled());
        EXPECT_FALSE(w->ProgressBar1->isVisible());
        // Statuses are left to the thresholds.
        EXPECT_EQ(db.count("tkz_application WHERE statusparticipantID<>3"), 0);
    }
}

// Traced: 201 gets 10 and then 17.5, because the later row wins, and the double-blank name is not
// found. Row 5 is bad, so the import stops there: 202 keeps 35, 203 keeps 30, and 207 below the
// stop is never reported. Three boxes follow: the instruction, the error, and the not-found list
// holding only names met before the stop.
TEST(ScoreImport, StopsAtTheFirstBadRowKeepingWhatCameBefore)
{
    // The bad row is either a score that is no number in the user's locale or
    // one the server refuses; a pupil named twice keeps the later score.
    struct Case {
        const char* what;
        QJsonValue badScore;
        QString trigger;
    };
    const Case cases[] = {
        {"a decimal point", "12.5", QString()},
        {"refused by the server", 66,
            "CREATE TRIGGER refuse_score BEFORE UPDATE ON tkz_application FOR EACH ROW "
            "BEGIN IF NEW.result = 66 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no such score'; END IF; END"},
    };
    for (const Case& c : cases) {
        QTemporaryDir tmp;
        const QString book = openpyxlBook(tmp.path(),
            {
                {"A2", "Анина Анна Андреевна"},
                {"B2", "10"},
                {"A3", "Глебов  Глеб Глебович"},
                {"B3", "8"},
                {"A4", "Анина Анна Андреевна"},
                {"B4", "17,5"},
                {"A5", "Борин Борис Борисович"},
                {"B5", c.badScore},
                {"A6", "Жанова Жанна Жановна"},
                {"B6", "30"},   // not listed, but below the bad row
                {"A7", "Верина Вера Викторовна"},
                {"B7", "7"},
            });
        SignedInArea db(fixture(kPupils));
        if (!c.trigger.isEmpty())
            db.exec(c.trigger);
        RatingUnderTest window;
        DialogRecorder& rec = window.dialogs();
        TFormCreateRatingFinal* w = window.get();
        setClasses(w, {11});
        const PreviewAnswer importAsShown;
        rec.choose(book);
        w->BitBtn5->click();

        EXPECT_DOUBLE_EQ(resultOf(db, 201), 17.5) << c.what;
        EXPECT_DOUBLE_EQ(resultOf(db, 202), 35) << c.what;
        EXPECT_DOUBLE_EQ(resultOf(db, 203), 30) << c.what;
        ASSERT_EQ(rec.count(), 3) << c.what << ": " << rec.texts().join("|").toStdString();
        EXPECT_EQ(rec.records().at(1).kind, Dialogs::Kind::Error) << c.what;
        EXPECT_EQ(rec.records().at(1).text, "Ошибка импорта") << c.what;
        EXPECT_EQ(rec.records().at(2).text, "Не найдены участник(и):\n\rГлебов  Глеб Глебович\n\r") << c.what;
        EXPECT_TRUE(w->DBGrid1->isEnabled()) << c.what;
        EXPECT_FALSE(w->ProgressBar1->isVisible()) << c.what;
        // The grid's dataset is re-read and must show the stored 17.5, not the value read from the
        // file.
        EXPECT_DOUBLE_EQ(w->rating()->value(rowOf(w, 201), "result").toDouble(), 17.5) << c.what;
    }
}

// A second session locks row 203 for update. The import reaches that row after writing 201 and
// 202, waits up to the one-second lock timeout and fails. Pupils 201-204 must then keep their
// fixture scores, so the rows already written are not kept.
TEST(ScoreImport, ALockWaitGivenUpStoresNothing)
{
    // Another session (the web site, another coordinator) holds a row of the
    // rating; the import waits for it, gives up, and must not keep the rows
    // it stored before: the whole file or nothing.
    QTemporaryDir tmp;
    const QString book = openpyxlBook(tmp.path(),
        {
            {"A2", "Анина Анна Андреевна"},
            {"B2", "10"},
            {"A3", "Борин Борис Борисович"},
            {"B3", "11"},
            {"A4", "Глебов  Глеб Глебович"},
            {"B4", "8"},
            {"A5", "Верина Вера Викторовна"},
            {"B5", "12"},
            {"A6", "Глебов Глеб Глебович"},
            {"B6", "13"},
        });
    SignedInArea db(fixture(kPupils));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    setClasses(w, {11});
    // The lock timeout is a session setting, so it is set on the connection the window's data
    // module uses by name. That connection is the one that must give up waiting.
    QSqlQuery program(QSqlDatabase::database(TDataMC::connectionName()));
    ASSERT_TRUE(program.exec("SET SESSION innodb_lock_wait_timeout=1")) << program.lastError().text().toStdString();
    QSqlDatabase other = db.db();
    ASSERT_TRUE(other.transaction());
    QSqlQuery lock(other);
    ASSERT_TRUE(lock.exec("SELECT id FROM tkz_application WHERE id=203 FOR UPDATE"));
    const PreviewAnswer importAsShown;
    rec.choose(book);
    w->BitBtn5->click();
    // The click returns only after the import has failed. Rolling back then releases the lock
    // before the second attempt.
    other.rollback();

    EXPECT_EQ(rec.texts(), (QStringList {kInstruction, "Ошибка импорта"}));
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    // The workbook was asked for like any file: through the recordable chooser.
    ASSERT_EQ(rec.fileRequests().size(), 1);
    EXPECT_EQ(rec.fileRequests().first().kind, Dialogs::FileKind::OpenFile);
    EXPECT_EQ(rec.fileRequests().first().title, "Выберите файл MS Excel с результатами олимпиады");
    EXPECT_TRUE(rec.fileRequests().first().filter.contains("*.xlsx"));
    for (const auto& [id, score] : {std::pair {201, 40.0}, {202, 35.0}, {203, 30.0}, {204, 25.0}})
        EXPECT_DOUBLE_EQ(resultOf(db, id), score) << id;
    EXPECT_TRUE(w->DBGrid1->isEnabled());
    EXPECT_FALSE(w->ProgressBar1->isVisible());

    // The lock gone, the same file is stored whole.
    rec.clear();
    rec.choose(book);
    w->BitBtn5->click();
    EXPECT_EQ(rec.texts(), (QStringList {kInstruction, "Не найдены участник(и):\n\rГлебов  Глеб Глебович\n\r"}));
    // The second attempt stores every row. Pupil 204 gets 13 from row 6, which has single blanks,
    // while row 4 with the double blank is still reported.
    for (const auto& [id, score] : {std::pair {201, 10.0}, {202, 11.0}, {203, 12.0}, {204, 13.0}})
        EXPECT_DOUBLE_EQ(resultOf(db, id), score) << id;
}

// The test writes 1100 rows, where pupil n has id 1000+n and score n%50+0.25, formatted in the
// default locale. A final row gives id 1000 the score 1.5 again. So ids 1001-2099 (1099 rows) must
// match MOD(id-1000,50)+0.25, and id 1000 must hold 1.5 rather than 0.25.
TEST(ScoreImport, ALongWorkbookIsStoredWhole)
{
    // More rows than one statement of the import carries; the pupil of the
    // first row comes again in the last, and that later score counts.
    constexpr int kRows = 1100;
    QStringList users, apps;
    QJsonObject cells {{"A1", "ФИО"}, {"B1", "Балл"}};
    QLocale loc;
    for (int n = 0; n < kRows; ++n) {
        const int id = 1000 + n;
        const QString surname = QStringLiteral("Ученик%1").arg(id);
        users << QStringLiteral("(%1, 4, '%2', '%3', '%4', 1, 1, 1)")
                     .arg(id)
                     .arg(b64(surname), b64("Имя"), b64("Отчество"));
        apps << QStringLiteral("(%1, %1, 11, 11, 1, 2, 2, 1, 3, 0)").arg(id);
        cells.insert(QStringLiteral("A%1").arg(n + 2), surname + " Имя Отчество");
        cells.insert(QStringLiteral("B%1").arg(n + 2), loc.toString(n % 50 + 0.25));
    }
    cells.insert(QStringLiteral("A%1").arg(kRows + 2), "Ученик1000 Имя Отчество");
    cells.insert(QStringLiteral("B%1").arg(kRows + 2), "1,5");
    QTemporaryDir tmp;
    const QString book = openpyxlBook(tmp.path(), cells);
    // No kFilterPupils here: all 1100 pupils are class-11 "Математика" entries inserted by two
    // multi-row INSERTs, so the base group lists all of them.
    SignedInArea db(fixture({},
        QStringLiteral(
            "INSERT INTO tkz_users (id, roleID, surname, name, patronymic, areaID, schoolID, isActive) VALUES %1;\n"
            "INSERT INTO tkz_application (id, userID, classStudy, classPart, educationlListID, levelolimpID, periodID, "
            "areaID, statusparticipantID, result) VALUES %2")
            .arg(users.join(','), apps.join(','))));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    TFormCreateRatingFinal* w = window.get();
    ASSERT_EQ(w->rating()->recordCount(), kRows);
    const PreviewAnswer importAsShown;
    rec.choose(book);
    w->BitBtn5->click();

    // Every name is found, so the second box is the completion message rather than a not-found
    // list.
    EXPECT_EQ(rec.texts(), (QStringList {kInstruction, "Импорт завершен"}));
    EXPECT_EQ(db.count(QStringLiteral(
                  "tkz_application WHERE id BETWEEN 1001 AND 2099 AND result = MOD(id - 1000, 50) + 0.25")),
        kRows - 1);
    EXPECT_DOUBLE_EQ(resultOf(db, 1000), 1.5);
}

// Three cases run on one window. A cancelled choice shows only the instruction. An empty row 2
// ends reading before row 3, so the import completes with nothing stored. A text file with an
// .xlsx name raises an error box that names the file. Pupil 201 keeps 40 in every case.
TEST(ScoreImport, NothingToImport)
{
    QTemporaryDir tmp;
    const QString emptyFirstRow = openpyxlBook(tmp.path(),
        {
            {"A1", "ФИО"},
            {"A3", "Анина Анна Андреевна"},
            {"B3", "17,5"},
        });
    QFile notABook(tmp.path() + "/scores.xlsx");
    ASSERT_TRUE(notABook.open(QIODevice::WriteOnly));
    notABook.write("ФИО;Балл\n");
    notABook.close();
    struct Case {
        QString path;
        QString lastBox;   // empty: the instruction is the only box
        bool error;
    };
    const Case cases[] = {
        {QString(), QString(), false},   // the file choice was cancelled
        {emptyFirstRow, "Импорт завершен", false},
        {notABook.fileName(), notABook.fileName(), true},   // the reader's error names the file
    };
    SignedInArea db(fixture(kPupils));
    RatingUnderTest window;
    TFormCreateRatingFinal* w = window.get();
    setClasses(w, {11});
    for (const Case& c : cases) {
        // The same recorder is returned each time, so it is cleared and given the next path before
        // each click.
        DialogRecorder& rec = window.dialogs();
        rec.clear();
        rec.choose(c.path);
        w->BitBtn5->click();
        ASSERT_GE(rec.count(), 1);
        EXPECT_EQ(rec.records().first().text, kInstruction);
        if (c.lastBox.isEmpty()) {
            EXPECT_EQ(rec.count(), 1);
        } else {
            ASSERT_EQ(rec.count(), 2);
            EXPECT_TRUE(rec.last().text.contains(c.lastBox)) << rec.last().text.toStdString();
            EXPECT_EQ(rec.last().kind == Dialogs::Kind::Error, c.error);
        }
        EXPECT_TRUE(w->DBGrid1->isEnabled());
    }
    EXPECT_DOUBLE_EQ(resultOf(db, 201), 40);
}

// Pupil 201 has mentors of types 1 and 2, and only the type-1 mentor appears. Pupil 202's mentors
// belong to another olympiad and to last year's period, so his mentor cells stay empty. Pupil
// 203's type-3 mentor appears, and pupil 207 is not listed with class 11 only.
TEST(RatingWorkbook, SheetWithFirstMentorsAsTheJuryExpectsIt)
{
    const QString mentors = QStringLiteral(
        "INSERT INTO tkz_usersmentor (id, usersID, educationListID, periodsID, usersmentortypeID, surname, name, "
        "patronymic, placeOfwork, postWork) VALUES "
        "(1, 201, 1, 2, 1, 'Учителева', 'Мария', 'Ивановна', 'МБОУ \"Средняя школа №1\"', 'Учитель математики'),"
        "(2, 201, 1, 2, 2, 'Второва', 'Вторая', 'Второвна', 'Дом творчества', 'Педагог'),"
        "(3, 202, 2, 2, 1, 'Физикова', 'Фаина', 'Фёдоровна', 'Лицей', 'Учитель физики'),"
        "(4, 202, 1, 1, 1, 'Прошлогодний', 'Павел', 'Павлович', 'Лицей', 'Учитель'),"
        "(5, 203, 1, 2, 3, 'Профессоров', 'Пётр', 'Петрович', 'Университет', 'Доцент'),"
        "(6, 207, 1, 2, 1, 'Неизвестный', 'Нил', 'Нилович', 'Школа', 'Учитель')");
    // mid(0, 5) takes pupils 201-204 and 207, leaving out the namesakes and 211.
    SignedInArea db(fixture(kPupils.mid(0, 5), mentors));
    RatingUnderTest window;
    DialogRecorder& rec = window.dialogs();
    DesktopRecorder& desk = window.desktop();
    TFormCreateRatingFinal* w = window.get();
    setClasses(w, {11});
    ASSERT_EQ(listed(w),
        (QStringList {
            "Анина Анна Андреевна", "Борин Борис Борисович", "Верина Вера Викторовна", "Глебов Глеб Глебович"}));
    // Row 2 is selected so the test can check that the export restores the selection afterwards.
    w->rating()->setCurrent(2);
    // The status texts as the coordinator sees them go by.
    QStringList stages;
    // A zero-interval timer samples the progress label while the export runs and records each new
    // text once. It only fires if the export lets the event loop run.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString t = w->ProgressBar1->label()->text();
        if (!t.isEmpty() && (stages.isEmpty() || stages.last() != t))
            stages << t;
    });
    watch.start();
    w->BitBtn4->click();
    watch.stop();
    EXPECT_TRUE(stages.contains("Импорт данных")) << stages.join("|").toStdString();
    EXPECT_FALSE(stages.contains("Импорт данных...")) << stages.join("|").toStdString();

    const QString date = today();
    // The first export of the day is numbered (0) and saved under the output directory's
    // "Рейтинги" folder. The message shows the path with native separators.
    const QString expected = QDir(db.outputDir()).filePath("Рейтинги/(0) Окончательный_рейтинг_" + date + ".xlsx");
    ASSERT_EQ(w->lastExportPath(), expected);
    ASSERT_TRUE(QFileInfo::exists(expected));
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "Таблица сохранена в файле:\n\r" + QDir::toNativeSeparators(expected));
    // The saved file is passed to the desktop opener once.
    ASSERT_EQ(desk.requests().size(), 1);
    EXPECT_EQ(desk.requests().first().target, expected);
    EXPECT_EQ(w->rating()->current(), 2);
    EXPECT_TRUE(w->DBGrid1->isEnabled());
    EXPECT_FALSE(w->Lb->isVisible());

    const QJsonObject dump = dumpWorkbook(expected);
    const QJsonObject cells = dump["cells"].toObject();
    // Reads one property of a dumped cell. A cell absent from the dump yields an undefined value,
    // whose text is empty.
    auto prop = [&](const QString& ref, const char* key) -> QJsonValue {
        return cells.value(ref).toObject().value(QLatin1String(key));
    };
    auto text = [&](const QString& ref) { return prop(ref, "v").toString(); };

    QStringList merges;
    for (const auto& m : dump["merges"].toArray())
        merges << m.toString();
    // Three title rows span A-M, and row 4 is split into the participant block A-G and the mentor
    // block H-M.
    EXPECT_EQ(merges, (QStringList {"A1:M1", "A2:M2", "A3:M3", "A4:G4", "H4:M4"}));
    EXPECT_EQ(text("A1"), "Министерство образования Вельтинской области");
    EXPECT_EQ(text("A2"), "Образовательный центр \"Тавелин\". Муниципальное образование: Тестовский район");
    EXPECT_EQ(text("A3"), "Математика. Рейтинг муниципального этапа");
    EXPECT_EQ(text("A4"), "Сведения об участнике");
    EXPECT_EQ(text("H4"), "Сведения о наставнике");

    const QStringList headers {"№ п/п", "Полное наименование ОО", "Фамилия, Имя, Отчество участника", "Класс обучения",
        "Класс участия", "Баллы", "Статус", "Тип наставника", "Фамилия", "Имя", "Отчество", "Место работы",
        "Должность"};
    // The expected character widths of the 13 columns. The stored width minus 0.7109375 must match
    // them; for example, column B is stored as 40.7109375 for 40.
    const double widths[] = {6, 40, 40, 9, 8, 8, 40, 30, 20, 20, 20, 40, 30};
    for (int c = 0; c < 13; ++c) {
        const QString col = QChar('A' + c);
        EXPECT_EQ(text(col + "5"), headers[c]);
        // Stored widths carry the cell padding on top of the characters.
        EXPECT_NEAR(dump["widths"].toObject()[col].toDouble() - 0.7109375, widths[c], 0.01) << col.toStdString();
        EXPECT_TRUE(prop(col + "5", "bold").toBool());
        EXPECT_EQ(prop(col + "5", "h").toString(), "center");
    }

    // Numbers carry a trailing period, and scores appear as text such as "40".
    const QStringList rows[] = {
        {"1.", "МБОУ \"Средняя школа №1\"", "Анина Анна Андреевна", "11", "11", "40", "Участник муниципального этапа",
            "Учитель образовательной организации", "Учителева", "Мария", "Ивановна", "МБОУ \"Средняя школа №1\"",
            "Учитель математики"},
        {"2.", "МБОУ \"Средняя школа №1\"", "Борин Борис Борисович", "11", "11", "35", "Участник муниципального этапа",
            "", "", "", "", "", ""},
        {"3.", "МБОУ \"Средняя школа №1\"", "Верина Вера Викторовна", "11", "11", "30", "Участник муниципального этапа",
            "Преподаватель вуза", "Профессоров", "Пётр", "Петрович", "Университет", "Доцент"},
        {"4.", "МБОУ \"Средняя школа №1\"", "Глебов Глеб Глебович", "11", "11", "25", "Участник муниципального этапа",
            "", "", "", "", "", ""},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 13; ++c)
            EXPECT_EQ(text(QChar('A' + c) + QString::number(r + 6)), rows[r][c]) << r << "," << c;
    EXPECT_TRUE(text("A10").isEmpty());

    // Formatting: centred number and class/score columns, the mentor block's
    // fill, borders over A1:M9 and nowhere else, the sheet opening at A5.
    EXPECT_EQ(prop("A7", "h").toString(), "center");
    EXPECT_EQ(prop("E7", "h").toString(), "center");
    // The school column B has no horizontal alignment.
    EXPECT_FALSE(prop("B7", "h").isString());
    EXPECT_EQ(prop("C9", "vert").toString(), "center");
    EXPECT_TRUE(prop("C9", "wrap").toBool());
    for (int r = 1; r <= 9; ++r)
        for (int c = 0; c < 13; ++c) {
            const QString ref = QChar('A' + c) + QString::number(r);
            // openpyxl gives the inner cells of a merged block only the
            // block's outline and no fill of their own.
            const bool inMerge = (r <= 3 && c > 0) || (r == 4 && c != 0 && c != 7);
            if (inMerge) {
                EXPECT_TRUE(prop(ref, "border").toString().endsWith("thin/thin")) << ref.toStdString();
                continue;
            }
            EXPECT_EQ(prop(ref, "border").toString(), "thin") << ref.toStdString();
            // The mentor block H4:M9 carries fill FFFFE0, and every other bordered cell has none.
            const bool mentorBlock = r >= 4 && c >= 7;
            EXPECT_EQ(prop(ref, "fill").toString(), mentorBlock ? "FFFFE0" : "") << ref.toStdString();
        }
    EXPECT_FALSE(cells.contains("A10"));
    // A10 and N9 lie outside A1:M9, so they must not exist in the dump at all.
    EXPECT_FALSE(cells.contains("N9"));
    EXPECT_EQ(dump["selection"].toString(), "A5");

    // A second export of the same day takes the next name.
    rec.clear();
    w->BitBtn4->click();
    // A second export on the same day takes the next number, (1), instead of overwriting the first
    // file.
    EXPECT_EQ(QFileInfo(w->lastExportPath()).fileName(), "(1) Окончательный_рейтинг_" + date + ".xlsx");
    EXPECT_EQ(rec.texts(), QStringList {"Таблица сохранена в файле:\n\r" + QDir::toNativeSeparators(w->lastExportPath())});
}
