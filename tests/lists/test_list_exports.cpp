// The exports of the lists: one table over every window whose sheet is the
// common skeleton (titles, heights, headings, widths, rows, fills, centring,
// borders), and the detailed counts with their two merged header rows.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <functional>
#include <memory>

#include "DialogRecorder.h"
#include "ListsSupport.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WorkbookOracle.h"
#include "municipal/UnitEncodeWorkTable.h"
#include "participants/UnitListPartRegion.h"
#include "participants/UnitParticipantApp.h"
#include "participants/UnitParticipantNoApp.h"
#include "participants/UnitParticipantSchool.h"
#include "regional/UnitMaintainer.h"
#include "schools/UnitListSchoolAdmin.h"
#include "schools/UnitSchoolNotBoss.h"
#include "schools/UnitSchoolNotPart.h"
#include "schools/UnitSchoolNotSubject.h"
#include "schools/UnitSchoolNotUser.h"
#include "schools/UnitSizeDetail.h"
#include "schools/UnitSizeUsersClass.h"
#include "schools/UnitStudentSize.h"
#include "staff/UnitListExpertM.h"
#include "staff/UnitListExpertS.h"
#include "staff/UnitListSchool.h"

namespace {

// Fixture over ListsTest whose only addition is pressExport, shared by the table test and the
// empty-area test; the detailed-count test clicks its own button instead.
class ListExportsTest : public ListsTest {
protected:
    // Presses "Экспорт" of the window as the user does: the workbook the
    // information box names, as the oracle reads it; empty (and the test
    // failed) when the button could not be pressed or another box came.
    QJsonObject pressExport(WindowFixture<QWidget>& w, const QString& folder, const QString& prefix)
    {
        // Both recorders are read before the click so the checks after it count only what this one
        // press produced, not boxes or desktop requests made while the window opened.
        DialogRecorder& rec = w.dialogs();
        DesktopRecorder& desk = w.desktop();
        // "BitBtn4" is the object name of the export button in every window passed here; a missing
        // or disabled button is reported and returns empty rather than clicking through a null
        // pointer.
        auto* exportButton = w->findChild<QPushButton*>("BitBtn4");
        if (!exportButton || !exportButton->isEnabled()) {
            ADD_FAILURE() << "no enabled export button";
            return {};
        }
        const int boxes = rec.count();
        const int opened = desk.requests().size();
        exportButton->click();
        // The expected path is rebuilt independently of the window: output directory, the case's
        // folder, then "(0)", the prefix and today's date; e.g. folder "Списки" with prefix "
        // Реестр ОО " gives ".../Списки/(0) Реестр ОО <today>.xlsx", the prefix carrying its own
        // spaces.
        const QString path = db->outputDir() + "/" + folder + "/(0)" + prefix + today() + ".xlsx";
        // Exactly one new box must appear and its text must name that path after "\n\r"; otherwise
        // every recorded text, joined by "|", is logged and an empty object is returned so the
        // caller's ASSERT stops.
        if (rec.count() != boxes + 1 || rec.last().text != "Таблица сохранена в файле:\n\r" + path) {
            ADD_FAILURE() << rec.texts().join("|").toStdString();
            return {};
        }
        // The saved file must also be handed to the desktop once; this check is non-fatal, so a
        // mismatch is reported but the workbook is still dumped and checked.
        EXPECT_EQ(desk.requests().size(), opened + 1);
        return dumpWorkbook(path);
    }
};

// Maps a 1-based column number to its sheet letter, 1 to "A" and 8 to "H"; it covers single
// letters only, enough for the widest case here (eight columns), while the detailed test uses
// Workbook::columnName.
QString letter(int col)
{
    return QString(QChar('A' + col - 1));
}

// Reads a cell's value so numeric and text cells compare as strings: a stored double 20 becomes
// "20", while "12,5" in the school stage case is stored as text and stays as is; a cell without
// "v" gives an empty string.
QString text(const QJsonObject& x, const QString& ref)
{
    const QJsonValue v = cellOf(x, ref).value("v");
    return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
}

// Title parts shared by the expected rows of several cases and by the detailed test.
const QString kCentre = "Образовательный центр \"Тавелин\"";
const QString kArea = "Вельтинский район";

// Each case opens a window, exports, and checks the common skeleton: rows 1 to 3 merged across
// every column as titles, row 4 as headers, data from row 5, thin borders down to the last data
// row and none below it.
TEST_F(ListExportsTest, EachSheetFollowsItsDescription)
{
    // One window's expected sheet; columns, widths and headers are matched by position, so headers
    // and widths must have equal length.
    struct Case {
        const char* name;
        std::function<QWidget*()> open;
        QString folder, prefix;
        QStringList titles;
        QMap<int, double> heights;   // rows 1-3 not named keep the default height
        QStringList headers;
        // Column widths in characters, compared within 0.01.
        QList<double> widths;
        QString centred;   // letters of the columns centred over the data
        // When set, column A holds the running number 1, 2, 3 and the row texts are compared from
        // column B on.
        bool numbered;
        QList<QStringList> rows;   // data rows without the number
        int greyRow = 0;   // sheet row filled grey over the whole width
    };
    const QString noApp = "Не подавшие заявки для участия в олимпиадах\n\rУчебный год: 2025-2026";
    // Headers and widths shared by the four lists of organisations built through lacking.
    const QStringList lackingHeaders = {"№ п/п", "Образовательная организация", "Адрес", "№ телефона", "E-Mail"};
    const QList<double> lackingWidths = {6, 30, 55, 15, 25};
    // Builds those four cases: they share folder, headers and widths, title their second row with
    // centre and area joined by ". " rather than "\n\r", and differ in prefix, caption, rows and
    // whether rows 2 and 3 are 40 high.
    const auto lacking = [&](const char* name, std::function<QWidget*()> open, const QString& prefix,
                             const QString& caption, bool tall, QList<QStringList> rows) {
        return Case {name, open, "Списки", prefix, {kCentre + ". Муниципальное образование: " + kArea, caption},
            tall ? QMap<int, double> {{2, 40}, {3, 40}} : QMap<int, double> {}, lackingHeaders, lackingWidths, "", true,
            rows};
    };
    // Two organisation rows reused across the lacking cases, in address, phone and email order
    // after the name.
    const QStringList liceum = {"Лицей №2", "Не определен", "Не определен", "Не определен"};
    const QStringList school4 = {"Школа №4", "с. Луговое", "4-44-44", "s4@x.ru"};
    const QList<Case> cases = {
        {"no choice", [] { return new TFormParticipantNoApp; }, "Списки", " Не подавшие заявки ",
            {kCentre + "\n\rМуниципальное образование: " + kArea, noApp}, {{2, 40}, {3, 40}},
            {"Класс", "ФИО кандидата", "Образовательная организация"}, {8, 50, 60}, "", false,
            {{"7", "Борисова Бэлла Борисовна", "Лицей №2"}, {"", "Жукова Жанна Жоржевна", "Школа №4"}}},
        {"choices", [] { return new TFormParticipantApp; }, "Списки", " Подавшие заявки ",
            {kCentre + "\n\rМуниципальное образование: " + kArea,
                "Подавшие заявки для участия в олимпиадах\n\rУчебный год: 2025-2026"},
            {{2, 40}, {3, 40}}, {"Класс", "ФИО кандидата", "Олимпиада", "Образовательная организация"}, {8, 50, 50, 60},
            "", false,
            {{"5", "Алексеев Антон Андреевич", "Математика", "Гимназия №1"},
                {"5", "Алексеев Антон Андреевич", "Физика", "Гимназия №1"}}},
        {"school stage", [] { return new TFormParticipantSchool; }, "Списки", " Участники школьного этапа ",
            {kCentre + "\n\rМуниципальное образование: " + kArea,
                "Участники школьного этапа\n\rУчебный год: 2025-2026\n\rОлимпиада: Математика"},
            {{2, 40}, {3, 40}}, {"Класс", "ФИО участника", "Результат", "Статус", "Образовательная организация"},
            {8, 40, 10, 30, 50}, "", false,
            {{"5", "Алексеев Антон Андреевич", "12,5", "Победитель школьного этапа", "Гимназия №1"},
                {"9", "Васильев Виктор Викторович", "30", "Участник школьного этапа", "Гимназия №1"}}},
        {"registered pupils",
            [] {
                // This window is exported only after its BitBtn5 is pressed; the empty-area test
                // opens it the same way.
                auto* w = new TFormListPartRegion;
                w->findChild<QPushButton*>("BitBtn5")->click();
                return w;
            },
            "Списки", "Зарегистрированные в БД (" + kArea + ")",
            {kCentre + ". Муниципальное образование: " + kArea, "Зарегистрированные в БД c 01.09.2025"}, {},
            {"№ п/п", "ФИО участника", "Класс обучения", "Наличие ОВЗ", "Дата регистрации",
                "Дата последнего входа в АИС", "Образовательная организация", "Активн. в АИС"},
            {6, 40, 10, 10, 12, 12, 55, 8}, "CDEFH", true,
            {{"Жукова Жанна Жоржевна", "", "Нет", "15.09.2025", "", "Школа №4", "Да"},
                {"Алексеев Антон Андреевич", "5", "Нет", "01.09.2025", "", "Гимназия №1", "Да"},
                {"Васильев Виктор Викторович", "9", "Нет", "10.10.2025", "", "Гимназия №1", "Нет"}},
            7},
        lacking("without coordinators", [] { return new TFormSchoolNotBoss; }, "ОО без координаторов",
            "Список образовательных организаций, в которых не назначен школьный координатор", false, {school4}),
        lacking("without pupils", [] { return new TFormSchoolNotUser; }, "ОО без зарегистрированных учеников",
            "Список образовательных организаций, в которых вообще нет учеников зарегистрированных в БД", false,
            {liceum, school4}),
        lacking("without applications", [] { return new TFormSchoolNotSubject; }, "ОО без заявок",
            "Список образовательных организаций от которых не поступило ни одной заявки в активном периоде от "
            "участников для участия в общеобразовательных мероприятиях",
            true, {liceum}),
        lacking("without participants", [] { return new TFormSchoolNotPart; }, "ОО без участников",
            "Список образовательных организаций от которых в текущем у/г не было участников в олимпиадах ни на "
            "одном этапе",
            false, {liceum, school4}),
        {"registry", [] { return new TFormListSchoolAdmin; }, "Списки", " Реестр ОО ",
            {kCentre, "Список образовательных организаций. " + kArea}, {},
            {"№ п/п", "Краткое наименование ОО", "Полное наименование ОО", "Адрес ОО", "№ телефона", "E-Mail", "Статус",
                "Актвн. в АИС"},
            {5, 30, 50, 30, 15, 25, 12, 11}, "H", true,
            {{"Гимназия №1", "МБОУ Гимназия №1", "ул. Ленина, 1", "+7 900 000-00-01", "g1@x.ru", "Городская", "Да"},
                {"Лицей №2", "МБОУ Лицей №2", "Не определен", "Не определен", "", "Городская", "Да"},
                {"Школа №3", "МБОУ СОШ №3", "ул. Мира, 3", "3-33-33", "s3@x.ru", "Городская", "Нет"},
                {"Школа №4", "МКОУ СОШ №4", "с. Луговое", "4-44-44", "s4@x.ru", "Сельская", "Да"}},
            7},
        {"registered by class", [] { return new TFormSizeUsersClass; }, "Статистика",
            " Численность зарегистрированных ",
            {kCentre + "\n\rМуниципальное образование:\n\r" + kArea,
                "Количество зарегистрированных активных участников по классам обучения (заполнивших дополнительные "
                "личные данные) "
                    + today()},
            {{1, 50}, {2, 50}, {3, 60}}, {"Класс обучения", "Кол-во зарег."}, {20, 20}, "", false,
            {{"", "1"}, {"5", "1"}, {"6", "1"}, {"7", "1"}}},
        {"pupil counts", [] { return new TFormStudentSize; }, "Статистика", " Численность обучающихся ",
            {kCentre + "\n\rМО: " + kArea, "Численность обучающихся ОО по классам, в том числе с ОВЗ " + today()},
            {{2, 40}, {3, 40}}, {"Класс обучения", "Общая численность", "В том числе с ОВЗ"}, {9, 15, 15}, "", false,
            {{"1", "0", "0"}, {"2", "20", "0"}, {"3", "0", "0"}, {"4", "0", "0"}, {"5", "37", "3"}, {"6", "0", "0"},
                {"7", "0", "0"}, {"8", "0", "0"}, {"9", "0", "0"}, {"10", "0", "0"}, {"11", "15", "0"}}},
    };
    for (const Case& c : cases) {
        // All cases share one test body, so each failure is labelled with its case name.
        SCOPED_TRACE(c.name);
        WindowFixture<QWidget> w(c.open);
        const QJsonObject x = pressExport(w, c.folder, c.prefix);
        // An ASSERT inside the loop returns from the whole test, so a failed export here skips
        // every later case too.
        ASSERT_FALSE(x.isEmpty());
        const int cols = c.headers.size();
        // e.g. the registry has 8 headers, giving last column "H", and 4 data rows, giving lastRow
        // 8.
        const QString last = letter(cols);
        const int lastRow = 4 + c.rows.size();

        QStringList merges;
        for (const QJsonValue& m : x.value("merges").toArray())
            merges << m.toString();
        // The merges must be exactly these three and in this order: "A1:H1", "A2:H2", "A3:H3" for
        // the registry, nothing else merged.
        EXPECT_EQ(merges, QStringList({"A1:" + last + "1", "A2:" + last + "2", "A3:" + last + "3"}));
        // Row 1 holds the same ministry line for every case.
        EXPECT_EQ(text(x, "A1"), "Министерство образования Вельтинской области");
        EXPECT_EQ(text(x, "A2"), c.titles.at(0));
        EXPECT_EQ(text(x, "A3"), c.titles.at(1));
        const QJsonObject heights = x.value("heights").toObject();
        // Named rows must carry exactly their height; any other title row must have no entry in
        // "heights" at all, so "registered by class" expects 50, 50, 60 and the registry expects
        // none.
        for (int r = 1; r <= 3; ++r) {
            if (c.heights.contains(r)) {
                EXPECT_EQ(heights.value(QString::number(r)).toDouble(), c.heights.value(r)) << r;
            } else {
                EXPECT_FALSE(heights.contains(QString::number(r))) << r;
            }
        }
        for (int col = 1; col <= cols; ++col) {
            const QString l = letter(col);
            // Each header is bold, wrapped and centred both ways.
            EXPECT_EQ(text(x, l + "4"), c.headers.at(col - 1));
            EXPECT_NEAR(charWidth(x, l), c.widths.at(col - 1), 0.01) << l.toStdString();
            const QJsonObject head = cellOf(x, l + "4");
            EXPECT_TRUE(head.value("bold").toBool() && head.value("wrap").toBool());
            EXPECT_EQ(head.value("h").toString(), "center");
            EXPECT_EQ(head.value("vert").toString(), "center");
            // The last data row is bordered and the row below it is not, which bounds the bordered
            // block for every column.
            EXPECT_EQ(cellOf(x, l + QString::number(lastRow)).value("border").toString(), "thin");
            EXPECT_FALSE(cellOf(x, l + QString::number(lastRow + 1)).contains("border"));
        }
        QList<QStringList> lines;
        for (int i = 0; i < c.rows.size(); ++i) {
            const QString r = QString::number(5 + i);
            QStringList line;
            // Numbered cases skip column A here, since Case::rows leaves the number out.
            for (int col = c.numbered ? 2 : 1; col <= cols; ++col)
                line << text(x, letter(col) + r);
            lines << line;
            if (c.numbered) {
                // The running number is read as a double, so it must be stored as a number, not as
                // text.
                EXPECT_EQ(cellOf(x, "A" + r).value("v").toDouble(), i + 1);
            }
            for (int col = 1; col <= cols; ++col) {
                const QJsonObject cell = cellOf(x, letter(col) + r);
                // Grey fill "C3C3C3" appears only on greyRow; the default 0 never matches because
                // data starts at row 5, so cases without it expect no fill on any cell. Row 7 is
                // the third data row, i = 2.
                EXPECT_EQ(cell.value("fill").toString(), 5 + i == c.greyRow ? "C3C3C3" : "") << r.toStdString() << col;
                // A cell is centred only if its column letter is in centred, e.g. "CDEFH" centres
                // C, D, E, F and H and leaves A, B and G without "h".
                EXPECT_EQ(cell.value("h").toString(), c.centred.contains(letter(col)) ? "center" : "")
                    << r.toStdString() << col;
                // Every data cell, centred or not, wraps and aligns to the top.
                EXPECT_TRUE(cell.value("wrap").toBool());
                EXPECT_EQ(cell.value("vert").toString(), "top");
            }
        }
        // The rows in the grid's order; the two choices of one pupil tie in it.
        if (c.name == QString("choices"))
            std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, c.rows);
    }
}

TEST_F(ListExportsTest, DetailedCountsCopyTheGridUnderTwoMergedHeaderRows)
{
    // The detailed window is opened by the fixture's default opener, and its button and grid are
    // reached as members.
    WindowFixture<TFormSizeDetail> w;
    DialogRecorder& rec = w.dialogs();
    w->BitBtn4->click();
    const QString path = db->outputDir() + "/Статистика/(0) Детальная численность обучающихся " + today() + ".xlsx";
    // The button is clicked directly, so no desktop request is checked, and the count of 1 assumes
    // the window showed no box while opening.
    ASSERT_EQ(rec.count(), 1) << rec.texts().join("|").toStdString();
    EXPECT_EQ(rec.last().text, "Таблица сохранена в файле:\n\r" + path);
    const QJsonObject x = dumpWorkbook(path);

    QStringList merges;
    for (const QJsonValue& m : x.value("merges").toArray())
        merges << m.toString();
    // The merges are sorted before comparing, so only their set is checked here, unlike the first
    // test.
    merges.sort();
    // W is column 23: A for the organisation, B to L for eleven classes of totals, M to W for
    // eleven classes with OVZ; A4:A5 spans the "ОО:" label over both header rows.
    EXPECT_EQ(merges, QStringList({"A1:W1", "A2:W2", "A3:W3", "A4:A5", "B4:L4", "M4:W4"}));
    EXPECT_EQ(text(x, "A2"), kCentre);
    EXPECT_EQ(text(x, "A3"), "Детальная численность обучающихся. Муниципальное образование: " + kArea);
    EXPECT_EQ(text(x, "A4"), "ОО:");
    EXPECT_EQ(text(x, "B4"), "Общая численность обучающихся по классам обучения");
    EXPECT_EQ(text(x, "M4"), "В том числе с ОВЗ по классам обучения");
    // Row 5 numbers the classes 1 to 11 under each group, in bold and centred.
    EXPECT_EQ(text(x, "B5"), "1");
    EXPECT_EQ(text(x, "W5"), "11");
    EXPECT_TRUE(cellOf(x, "M5").value("bold").toBool());
    EXPECT_EQ(cellOf(x, "M5").value("h").toString(), "center");
    // Sheet row = grid row + 4, column = grid column + 1.
    for (int r = 2; r < w->StringGrid1->rowCount(); ++r)
        for (int c = 0; c < 23; ++c)
            EXPECT_EQ(
                text(x, Workbook::columnName(c + 1) + QString::number(r + 4)), w->StringGrid1->item(r, c)->text());
    EXPECT_EQ(text(x, "A6"), "Гимназия №1");
    EXPECT_EQ(text(x, "C6"), "20");
    // Counts are centred while organisation names in column A are not.
    EXPECT_EQ(cellOf(x, "C6").value("h").toString(), "center");
    EXPECT_EQ(cellOf(x, "A6").value("h").toString(), "");
    EXPECT_NEAR(charWidth(x, "A"), 50, 0.01);
    EXPECT_NEAR(charWidth(x, "W"), 5, 0.01);
    // Border on row 7 and none on row 8 fix the sheet's end after two data rows.
    EXPECT_EQ(cellOf(x, "W7").value("border").toString(), "thin");
    EXPECT_FALSE(cellOf(x, "A8").contains("border"));
}

// An area with nothing in it: the lists that have nothing to say without rows
// keep "Экспорт" disabled; every other list exports its title block and
// headers alone.
TEST_F(ListExportsTest, AnEmptyListExportsItsTitlesAndHeadersUnlessItHasNothingToSay)
{
    // This sign-in selects the area whose lists are checked empty below; its name is expected in
    // the title rows.
    db->signIn(1, 3);
    // Same opener as the registered pupils case of the first test.
    const auto partRegion = [] {
        auto* w = new TFormListPartRegion;
        w->findChild<QPushButton*>("BitBtn5")->click();
        return w;
    };
    struct Disabled {
        const char* name;
        std::function<QWidget*()> open;
        // The window's boxes are compared whole, so an empty list means no box at all.
        QStringList boxes;   // what the window says of its empty list
    };
    const QList<Disabled> disabled = {
        {"municipal experts", [] { return new TFormListExpertM; }, {}},
        {"school experts", [] { return new TFormListExpertS; }, {}},
        {"coordinators", [] { return new TFormListSchool; }, {}},
        {"without coordinators", [] { return new TFormSchoolNotBoss; }, {"Во всех ОО назначены координаторы"}},
        {"without participants", [] { return new TFormSchoolNotPart; }, {}},
        {"accompanying persons", [] { return new TFormMaintainer; }, {}},
        {"code table", [] { return new TFormEncodeWorkTable; }, {}},
        {"registered pupils", partRegion, {}},
    };
    for (const Disabled& c : disabled) {
        SCOPED_TRACE(c.name);
        WindowFixture<QWidget> w(c.open);
        auto* exportButton = w->findChild<QPushButton*>("BitBtn4");
        ASSERT_TRUE(exportButton);
        // Disabled is checked directly; nothing is clicked, so no workbook is written for these
        // windows.
        EXPECT_FALSE(exportButton->isEnabled());
        EXPECT_EQ(w.dialogs().texts(), c.boxes);
    }

    struct Exported {
        const char* name;
        std::function<QWidget*()> open;
        QString folder, prefix;
        QStringList headers;
    };
    const QList<Exported> exported = {
        {"no choice", [] { return new TFormParticipantNoApp; }, "Списки", " Не подавшие заявки ",
            {"Класс", "ФИО кандидата", "Образовательная организация"}},
        {"school stage", [] { return new TFormParticipantSchool; }, "Списки", " Участники школьного этапа ",
            {"Класс", "ФИО участника", "Результат", "Статус", "Образовательная организация"}},
        {"registry", [] { return new TFormListSchoolAdmin; }, "Списки", " Реестр ОО ",
            {"№ п/п", "Краткое наименование ОО", "Полное наименование ОО", "Адрес ОО", "№ телефона", "E-Mail", "Статус",
                "Актвн. в АИС"}},
        {"registered by class", [] { return new TFormSizeUsersClass; }, "Статистика",
            " Численность зарегистрированных ", {"Класс обучения", "Кол-во зарег."}},
    };
    for (const Exported& c : exported) {
        SCOPED_TRACE(c.name);
        WindowFixture<QWidget> w(c.open);
        // The grid must be empty before export, so the sheet checked below is made from titles and
        // headers alone.
        EXPECT_EQ(w->findChild<DbGrid*>("DBGrid1")->model()->rowCount(), 0);
        const QJsonObject x = pressExport(w, c.folder, c.prefix);
        ASSERT_FALSE(x.isEmpty());
        const QString last = letter(c.headers.size());
        EXPECT_EQ(text(x, "A1"), "Министерство образования Вельтинской области");
        // The area name may fall in either title row, since these windows lay out their titles
        // differently.
        EXPECT_TRUE((text(x, "A2") + text(x, "A3")).contains("Пустой район"));
        EXPECT_FALSE(text(x, "A3").isEmpty());
        QStringList headers;
        for (int col = 1; col <= c.headers.size(); ++col)
            headers << text(x, letter(col) + "4");
        EXPECT_EQ(headers, c.headers);
        // Without data the border ends at the header row: the last header is bordered, row 5 has
        // no values, and A5 has no border.
        EXPECT_EQ(cellOf(x, last + "4").value("border").toString(), "thin");
        for (int col = 1; col <= c.headers.size(); ++col)
            EXPECT_FALSE(cellOf(x, letter(col) + "5").contains("v")) << col;
        EXPECT_FALSE(cellOf(x, "A5").contains("border"));
    }
}

}   // namespace
