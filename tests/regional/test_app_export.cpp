// The application export: both forms, workbook and HTML page, checked by
// openpyxl and by Python's HTML parser.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>

#include "RegionalSupport.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WorkbookOracle.h"
#include "regional/AppExportForms.h"
#include "regional/UnitAppExport.h"
#include "ui/RadioGroup.h"

namespace {

// Both the first combo item and the olympiad part of file names and titles when all olympiads are
// exported.
const QString kAll = QStringLiteral("В отчете отобразить ВСЕ общеобразовательные мероприятия");
// The warning shown when a full-form export skips entries without additional data.
const QString kIncomplete =
    QStringLiteral("Не у всех участников заполнены дополнительные данные. Такие участники не будут отражены в отчете");

// Runs html_dump.py on the saved page and parses its JSON: crlf, charset, doctype, raw lines and
// rows of cells, each with text, attrs and font.
QJsonObject htmlDump(const QString& path)
{
    return QJsonDocument::fromJson(runOracle(QStringLiteral("html_dump.py"), {path})).object();
}

class AppExportTest : public RegionalTest {
protected:
    // Chooses the olympiad, form (0 short, 1 full) and format (0 workbook, 1 HTML) and exports.
    QString run(TFormAppExport& w, const QString& olympiad, int form, int format)
    {
        // The olympiad is chosen by its visible text, so the argument must match a combo item
        // exactly.
        w.ComboBoxEdu->setCurrentIndex(w.ComboBoxEdu->findText(olympiad));
        w.RadioGroupForm->setItemIndex(form);
        w.RadioGroupFormat->setItemIndex(format);
        // BitBtn2 starts the export; lastFile() is then the saved path, or empty when nothing was
        // written.
        w.BitBtn2->click();
        return w.lastFile();
    }
    static QJsonArray row(const QJsonObject& page, int i) { return page["rows"].toArray().at(i).toArray(); }
    static QStringList texts(const QJsonArray& cells)
    {
        QStringList out;
        for (const auto& c : cells)
            out << c.toObject()["text"].toString();
        return out;
    }
    // An empty string stands for a cell without colspan.
    static QStringList colspans(const QJsonArray& cells)
    {
        QStringList out;
        for (const auto& c : cells)
            out << c.toObject()["attrs"].toObject()["colspan"].toString();
        return out;
    }
    // The data row whose surname column holds the name.
    static QJsonArray dataRow(const QJsonObject& page, int surnameColumn, const QString& surname)
    {
        const QJsonArray rows = page["rows"].toArray();
        for (int i = 5; i < rows.size(); ++i)
            if (rows.at(i).toArray().at(surnameColumn).toObject()["text"].toString() == surname)
                return rows.at(i).toArray();
        return {};
    }
};

TEST_F(AppExportTest, ShortHtmlPage)
{
    WindowFixture<TFormAppExport> w;
    DialogRecorder& rec = w.dialogs();
    DesktopRecorder& desktop = w.desktop();
    EXPECT_EQ(w->ComboBoxEdu->itemText(0), kAll);
    // Olympiad 4 is for the elementary school and is not offered.
    EXPECT_EQ(w->ComboBoxEdu->count(), 4);   // all, then the three olympiads not for the elementary school
    // HTML is preselected.
    EXPECT_EQ(w->RadioGroupFormat->itemIndex(), 1);
    const QString path = run(*w, kAll, 0, 1);
    ASSERT_FALSE(path.isEmpty());
    // Name parts: a free number in brackets, the form, the olympiad in brackets, today's date.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("(0)Краткая_заявка_(") + kAll + ")_" + today() + ".html");
    EXPECT_EQ(QFileInfo(path).dir().dirName(), QStringLiteral("Заявки"));
    // A saved page brings up no box; it is handed to the desktop to open instead.
    EXPECT_EQ(rec.count(), 0);
    ASSERT_EQ(desktop.requests().size(), 1);
    EXPECT_EQ(desktop.requests().first().target, path);

    const QJsonObject page = htmlDump(path);
    EXPECT_TRUE(page["crlf"].toBool());
    EXPECT_EQ(page["charset"].toString(), "windows-1251");
    EXPECT_EQ(page["doctype"].toString(), "DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"");
    const QStringList lines = page["lines"].toVariant().toStringList();
    // Head 9, three title rows, the group row, the headings, five entries, the end.
    EXPECT_EQ(lines.size(), 9 + 3 * 3 + 4 + 22 + 5 * 22 + 4);
    EXPECT_EQ(lines.at(3), "<form Name=\"resultTest\">");
    EXPECT_EQ(lines.at(8), "<table align=\"CENTER\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">");
    EXPECT_EQ(lines.at(16),
        "<th colspan=\"20\">" + kAll
            + ". Краткая заявка на проживание (участие) в общеобразовательном мероприятии регионального этапа.</th>");
    EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList {"</table>", "</body>", "</form>", "</html>"}));
    // Three title rows, the group row, the headings and five entries: 1001 to 1004 and 1008.
    EXPECT_EQ(page["rows"].toArray().size(), 3 + 2 + 5);   // 1005 (missing person) and 1006 (no venue) left out
    EXPECT_EQ(colspans(row(page, 0)), QStringList {"20"});
    EXPECT_EQ(texts(row(page, 1)), QStringList {"Образовательный центр \"Тавелин\""});
    // The group row splits the 20 columns into two halves of 10; only the second half is coloured,
    // as the heading check below repeats cell by cell.
    EXPECT_EQ(colspans(row(page, 3)), (QStringList {"10", "10"}));
    EXPECT_EQ(row(page, 3).at(1).toObject()["attrs"].toObject()["bgcolor"].toString(), "FFFFCC");
    const QJsonArray headings = row(page, 4);
    ASSERT_EQ(headings.size(), 20);
    for (int c = 0; c < 20; ++c)
        EXPECT_EQ(headings.at(c).toObject()["attrs"].toObject().contains("bgcolor"), c >= 10) << c;
    EXPECT_EQ(headings.at(6).toObject()["text"].toString(), "Отметка о необходимости проживания участника в гостинице");

    // The name with markup characters and a character outside windows-1251.
    const QJsonArray kim = dataRow(page, 2, QStringLiteral("Ким<b>&\""));
    ASSERT_EQ(kim.size(), 20);
    EXPECT_EQ(kim.at(3).toObject()["text"].toString(), QStringLiteral("Ли") + QChar(0x4E2D));
    EXPECT_EQ(kim.at(1).toObject()["text"].toString(), "Химия");
    EXPECT_EQ(kim.at(5).toObject()["text"].toString(), "Вельтинский район");
    EXPECT_EQ(kim.at(6).toObject()["text"].toString(), "Да");
    EXPECT_EQ(kim.at(6).toObject()["attrs"].toObject()["align"].toString(), "center");
    // The arrival date of entry 1004, printed day first with dots.
    EXPECT_EQ(kim.at(7).toObject()["text"].toString(), "02.03.2026");
    EXPECT_EQ(kim.at(9).toObject()["text"].toString(), "+7 900 103-00-00");
    EXPECT_EQ(kim.at(10).toObject()["text"].toString(), "Андреев");
    EXPECT_EQ(kim.at(13).toObject()["text"].toString(), "Да");
    // The raw line shows the surname escaped, while the parsed text above is the original.
    EXPECT_TRUE(lines.contains("<td>Ким&lt;b&gt;&amp;&quot;</td>"));
    // The character outside windows-1251 is written as a decimal character reference.
    EXPECT_TRUE(lines.contains("<td>Ли&#20013;</td>"));
    QStringList numbers;
    // Rows 5 to 9 are the five entries, numbered 1 to 5 with a trailing dot.
    for (int i = 5; i < 10; ++i)
        numbers << row(page, i).at(0).toObject()["text"].toString();
    EXPECT_EQ(numbers, (QStringList {"1.", "2.", "3.", "4.", "5."}));

    // The same export again: the next free number.
    EXPECT_EQ(QFileInfo(run(*w, kAll, 0, 1)).fileName(),
        QStringLiteral("(1)Краткая_заявка_(") + kAll + ")_" + today() + ".html");
}

TEST_F(AppExportTest, FullHtmlListsEachTeacherAndWarnsOnlyForMissingData)
{
    WindowFixture<TFormAppExport> w;
    DialogRecorder& rec = w.dialogs();
    // Entry 1003's user has no tkz_users4add row, so one warning appears and that entry is left
    // out.
    const QString path = run(*w, kAll, 1, 1);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(rec.texts(), QStringList {kIncomplete});   // Кузнецов has no additional data
    const QJsonObject page = htmlDump(path);
    // Петров, Сидорова (two teachers, two rows), Лебедев, Ким; not Кузнецов.
    ASSERT_EQ(page["rows"].toArray().size(), 5 + 5);
    EXPECT_EQ(colspans(row(page, 2)), QStringList {"38"});
    // 21 + 7 + 10 = 38: participant, teacher and companion groups.
    EXPECT_EQ(colspans(row(page, 3)), (QStringList {"21", "7", "10"}));
    EXPECT_EQ(row(page, 4).size(), 38);
    // The teacher block is coloured, the companion block starting at column 28 is not.
    EXPECT_EQ(row(page, 4).at(21).toObject()["attrs"].toObject()["bgcolor"].toString(), "FFFFCC");
    EXPECT_FALSE(row(page, 4).at(28).toObject()["attrs"].toObject().contains("bgcolor"));
    EXPECT_EQ(row(page, 9).at(16).toObject()["text"].toString(), "Химия");   // by olympiad name

    const QJsonArray petrov = dataRow(page, 1, "Петров");
    ASSERT_EQ(petrov.size(), 38);
    // The ovz value decides this cell: 1 gives a red entry, 0 gives plain text and 2 gives an
    // undefined mark, as the next rows show.
    EXPECT_EQ(petrov.at(7).toObject()["text"].toString(), "Имеются");
    EXPECT_EQ(petrov.at(7).toObject()["font"].toObject()["color"].toString(), "red");
    EXPECT_EQ(petrov.at(8).toObject()["font"].toObject()["size"].toString(), "2");
    EXPECT_EQ(petrov.at(11).toObject()["text"].toString(), "35");
    EXPECT_EQ(petrov.at(12).toObject()["text"].toString(), "ул. Ленина, 1");
    EXPECT_EQ(petrov.at(3).toObject()["text"].toString(), "Сергеевич");
    EXPECT_EQ(petrov.at(4).toObject()["text"].toString(), "М");
    EXPECT_EQ(petrov.at(22).toObject()["text"].toString(), "Учителев");
    EXPECT_EQ(petrov.at(28).toObject()["text"].toString(), "Андреев");
    const QJsonArray sidorova = dataRow(page, 1, "Сидорова");
    ASSERT_EQ(sidorova.size(), 38);
    EXPECT_EQ(sidorova.at(7).toObject()["text"].toString(), "Не имеются");
    EXPECT_FALSE(sidorova.at(7).toObject().contains("font"));
    // School 2 has a NULL address, shown as undefined.
    EXPECT_EQ(sidorova.at(12).toObject()["text"].toString(), "Не определен");
    // The two teacher rows may come in either order, so either teacher is accepted.
    EXPECT_TRUE(QStringList({"Первая", "Вторая"}).contains(sidorova.at(22).toObject()["text"].toString()));
    const QJsonArray kim = dataRow(page, 1, QStringLiteral("Ким<b>&\""));
    ASSERT_EQ(kim.size(), 38);
    EXPECT_EQ(kim.at(7).toObject()["text"].toString(), "Не опр.");
    EXPECT_FALSE(kim.at(7).toObject().contains("font"));

    // One olympiad where a pupil has two teacher records but nobody lacks data: no warning.
    rec.clear();
    // Only mathematics: entries 1001, 1008 and the two rows of 1002, and nobody lacking data,
    // since entry 1003 is for chemistry.
    const QString maths = run(*w, "Математика", 1, 1);
    EXPECT_EQ(rec.count(), 0);
    EXPECT_TRUE(QFileInfo(maths).fileName().startsWith(QStringLiteral("(0)Полная_заявка_(Математика)_")));
    EXPECT_EQ(htmlDump(maths)["rows"].toArray().size(), 5 + 4);
}

TEST_F(AppExportTest, ShortWorkbook)
{
    WindowFixture<TFormAppExport> w;
    DialogRecorder& rec = w.dialogs();
    const QString path = run(*w, "Химия", 0, 0);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("(0)Краткая_заявка_(Химия)_") + today() + ".xlsx");
    // A saved workbook, unlike a page, reports its path in a box.
    EXPECT_EQ(rec.texts(), QStringList {QStringLiteral("Таблица сохранена в файле:\n\r") + path});
    const QJsonObject d = dumpWorkbook(path);
    EXPECT_EQ(d["title"].toString(), "Краткая заявка на участие (проживание) в региональном этапе");
    // Columns A to T make the 20 of the short form; row 4 merges only the participant half A to J.
    EXPECT_EQ(d["merges"].toVariant().toStringList(), (QStringList {"A1:T1", "A2:T2", "A3:T3", "A4:J4"}));
    EXPECT_EQ(cellOf(d, "A3")["v"].toString(),
        "Химия. Краткая заявка на проживание (участие) в общеобразовательном мероприятии регионального этапа.");
    EXPECT_EQ(cellOf(d, "A4")["v"].toString(), "Участник");
    EXPECT_EQ(cellOf(d, "K4")["v"].toString(), "Сопровождающий");
    EXPECT_EQ(jsonAt(d, "heights.5").toDouble(), 120.0);
    EXPECT_EQ(cellOf(d, "G5")["rot"].toInt(), 90);
    EXPECT_EQ(cellOf(d, "N5")["rot"].toInt(), 90);
    EXPECT_FALSE(cellOf(d, "H5").contains("rot"));
    EXPECT_TRUE(cellOf(d, "T5")["bold"].toBool());
    // Expected width of columns A to T in character units, compared to two decimal places.
    const double widths[] = {6, 20, 20, 20, 20, 20, 8, 12, 12, 14, 20, 20, 20, 10, 20, 20, 15, 12, 12, 12};
    for (int c = 0; c < 20; ++c)
        EXPECT_NEAR(charWidth(d, QString(QChar('A' + c))), widths[c], 0.01) << c;
    // Rows 6 and 7: Кузнецов and Ким in either order.
    QStringList surnames {cellOf(d, "C6")["v"].toString(), cellOf(d, "C7")["v"].toString()};
    surnames.sort();
    EXPECT_EQ(surnames, (QStringList {QStringLiteral("Ким<b>&\""), "Кузнецов"}));
    EXPECT_EQ(cellOf(d, "A7")["v"].toInt(), 2);
    // The companion half K to T is filled in the group row and in every entry row, the participant
    // half is not.
    for (const char* c : {"K4", "T4", "K6", "T7"})
        EXPECT_EQ(cellOf(d, c)["fill"].toString(), "F9FFB8") << c;
    EXPECT_FALSE(cellOf(d, "J6").contains("fill"));
    // Only two chemistry entries, so row 8 is empty.
    EXPECT_FALSE(cellOf(d, "A8").contains("v"));
    EXPECT_EQ(cellOf(d, "T7")["border"].toString(), "thin");
    EXPECT_EQ(d["active"].toString(), "A6");
}

TEST_F(AppExportTest, FullWorkbook)
{
    WindowFixture<TFormAppExport> w;
    DialogRecorder& rec = w.dialogs();
    const QString path = run(*w, "Математика", 1, 0);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(rec.count(), 1);   // only the saved-file box: nobody lacks data here
    const QJsonObject d = dumpWorkbook(path);
    EXPECT_EQ(d["merges"].toVariant().toStringList(),
        (QStringList {"A1:AL1", "A2:AL2", "A3:AL3", "A4:U4", "AC4:AL4", "V4:AB4"}));
    EXPECT_EQ(cellOf(d, "V4")["v"].toString(), "Учитель (наставник), подготовивший участника");
    EXPECT_EQ(cellOf(d, "AL5")["v"].toString(), "Дата отъезда сопровождающего");
    for (const char* c : {"G5", "H5", "J5", "K5", "L5", "N5", "P5", "R5", "AF5"})
        EXPECT_EQ(cellOf(d, c)["rot"].toInt(), 90) << c;
    EXPECT_FALSE(cellOf(d, "I5").contains("rot"));
    EXPECT_NEAR(charWidth(d, "AB"), 16, 0.01);
    EXPECT_NEAR(charWidth(d, "AI"), 20, 0.01);
    EXPECT_EQ(d["active"].toString(), "A5");
    ASSERT_EQ(d["cells"].toObject().contains("A8"), true);
    // Entries 1001, 1002 with two teacher rows, and 1008 fill rows 6 to 9.
    EXPECT_FALSE(d["cells"].toObject().contains("B10"));   // three entries, one with two teachers: rows 6 to 9
    int redRows = 0;
    // Every data row gets the same font, alignment and fill checks; only the ovz cell in column H
    // differs by row.
    for (int r = 6; r <= 9; ++r) {
        const QString row = QString::number(r);
        const QJsonObject h = cellOf(d, "H" + row);
        const bool present = h["v"].toString() == "Имеются";
        redRows += present;
        EXPECT_EQ(h["bold"].toBool(), present) << r;
        EXPECT_EQ(h["color"].toString(), present ? "FF0000" : QString()) << r;
        for (const QString c : {"I", "M", "Z", "AH"})
            EXPECT_EQ(cellOf(d, c + row)["size"].toDouble(), 8.0) << c.toStdString() << r;
        EXPECT_FALSE(cellOf(d, "B" + row).contains("size"));
        for (const QString c : {"E", "G", "J", "P", "R", "AF"})
            EXPECT_EQ(cellOf(d, c + row)["h"].toString(), "center") << c.toStdString() << r;
        EXPECT_EQ(cellOf(d, "V" + row)["fill"].toString(), "F9FFB8");
        EXPECT_EQ(cellOf(d, "AB" + row)["fill"].toString(), "F9FFB8");
        EXPECT_FALSE(cellOf(d, "U" + row).contains("fill"));
        EXPECT_FALSE(cellOf(d, "AC" + row).contains("fill"));
        EXPECT_EQ(cellOf(d, "B" + row)["vert"].toString(), "top");
    }
    // Only entry 1001's user has ovz 1.
    EXPECT_EQ(redRows, 1);
    EXPECT_EQ(cellOf(d, "V4")["fill"].toString(), "F9FFB8");
    EXPECT_EQ(cellOf(d, "E5")["h"].toString(), "center");
}

TEST_F(AppExportTest, AskBeforeMoreThan998WorkbookRows)
{
    // 994 more entries of Петров: 999 rows of the short form in all.
    db->exec(
        "INSERT INTO tkz_application (userID, classStudy, educationlListID, levelolimpID, periodID, areaID, actionareaID, maintainerID, statusparticipantID)"
        " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 994)"
        " SELECT 100, 9, 1, 3, 2, 1, 2, 1, 4 FROM n");
    WindowFixture<TFormAppExport> w;
    DialogRecorder& rec = w.dialogs();
    // The question asks whether to abort, so answering Yes stops the export and no file is
    // written.
    rec.answer(QMessageBox::Yes);
    EXPECT_TRUE(run(*w, kAll, 0, 0).isEmpty());
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Warning);
    EXPECT_EQ(rec.last().text,
        QStringLiteral("Отчет будет состоять из 999 записей. Его формирование может занять некоторое время.\n\r"
                       "ПРЕРВАТЬ создание отчета?"));
    EXPECT_EQ(QDir(db->outputDir() + "/Заявки").entryList(QDir::Files).size(), 0);
    // An HTML page never asks.
    rec.clear();
    // With the same 999 entries the page is made without any question.
    EXPECT_FALSE(run(*w, kAll, 0, 1).isEmpty());
    EXPECT_EQ(rec.count(), 0);

    // Removing the newest entry leaves 998 rows, which the workbook exports without asking.
    db->exec("DELETE FROM tkz_application WHERE id = (SELECT MAX(id) FROM (SELECT id FROM tkz_application) t)");
    const QString path = run(*w, kAll, 0, 0);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(rec.count(), 1);   // the saved-file box only
    const QJsonObject d = dumpWorkbook(path);
    // Entries start at row 6, so entry n sits in row 5 + n: the 998th in row 1003 and nothing in
    // row 1004.
    EXPECT_EQ(cellOf(d, "A1003")["v"].toInt(), 998);
    EXPECT_FALSE(d["cells"].toObject().contains("A1004"));
}

TEST_F(AppExportTest, FederalStageAndFailures)
{
    WindowFixture<TFormAppExport> w;
    DialogRecorder& rec = w.dialogs();
    DesktopRecorder& desktop = w.desktop();
    // Item 1 of the level group is the federal stage, which this coordinator may not export.
    w->RadioGroupLevel->setItemIndex(1);
    EXPECT_TRUE(run(*w, kAll, 0, 1).isEmpty());
    EXPECT_EQ(rec.texts(), QStringList {"Вам не доступен федеральный этап"});
    w->RadioGroupLevel->setItemIndex(0);

    // The folder leads where no file can be made: no file, no open, and a
    // box about what failed: the page names its file, the workbook gives
    // the spreadsheet's advice.
    rec.clear();
    ASSERT_TRUE(QDir(db->outputDir()).rmdir("Заявки"));
    // The output folder is replaced by a link into /proc/self, where no file can be created, so
    // both formats fail to write.
    ASSERT_TRUE(QFile::link("/proc/self", db->outputDir() + "/Заявки"));
    EXPECT_TRUE(run(*w, "Химия", 0, 1).isEmpty());
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    const QString page = rec.last().text;
    EXPECT_TRUE(page.startsWith(QStringLiteral("Не удалось записать файл HTML:\n\r"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("/Заявки/(0)Краткая_заявка_(Химия)_"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral(".html\n\r"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("MS Excel"))) << page.toStdString();
    // The workbook's failure box carries the spreadsheet message, not the file name.
    EXPECT_TRUE(run(*w, "Химия", 0, 0).isEmpty());
    ASSERT_EQ(rec.count(), 2);
    EXPECT_EQ(rec.last().kind, Dialogs::Kind::Error);
    EXPECT_TRUE(rec.last().text.startsWith(QStringLiteral("Ошибка записи в MS Excel.\n\r")));
    EXPECT_TRUE(desktop.requests().isEmpty());
    // After a failed export the button is usable again.
    EXPECT_TRUE(w->BitBtn2->isEnabled());
}

}   // namespace
