// The full application form lists a pupil once per teacher record (the
// teacher columns differ), and the incomplete-data warning counts entries,
// not rows: two teachers make nobody incomplete.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonArray>
#include <QPushButton>

#include "RegionalSupport.h"
#include "WindowFixture.h"
#include "regional/UnitAppExport.h"
#include "ui/RadioGroup.h"

namespace {

const QString kIncomplete =
    QStringLiteral("Не у всех участников заполнены дополнительные данные. Такие участники не будут отражены в отчете");

class AppExportTeachersTest : public RegionalTest {
protected:
    // Exports the full form of the olympiad in the format (0 workbook, 1 HTML).
    static QString exportFull(TFormAppExport* w, const QString& olympiad, int format)
    {
        w->ComboBoxEdu->setCurrentIndex(w->ComboBoxEdu->findText(olympiad));
        w->RadioGroupForm->setItemIndex(1);
        w->RadioGroupFormat->setItemIndex(format);
        w->BitBtn2->click();
        return w->lastFile();
    }
};

// Сидорова (entry 1002) has the teachers Первая (учитель) and Вторая
// (методист) for Математика; Петров and Лебедев one each.
TEST_F(AppExportTeachersTest, APupilWithTwoTeachersFillsTwoRows)
{
    WindowFixture<TFormAppExport> w;
    // The page: surname in column B (1), teacher's surname in W (22), position in AA (26).
    const QString page = exportFull(w.get(), "Математика", 1);
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(w.dialogs().count(), 0) << w.dialogs().texts().join("|").toStdString();
    const QJsonArray rows =
        QJsonDocument::fromJson(runOracle(QStringLiteral("html_dump.py"), {page})).object()["rows"].toArray();
    QStringList lines;
    for (int i = 5; i < rows.size(); ++i) {
        const QJsonArray r = rows.at(i).toArray();
        lines << r.at(1).toObject()["text"].toString() + ":" + r.at(22).toObject()["text"].toString() + ":"
                + r.at(26).toObject()["text"].toString();
    }
    lines.sort();
    EXPECT_EQ(lines,
        (QStringList {"Лебедев:Учителев:учитель", "Петров:Учителев:учитель", "Сидорова:Вторая:методист",
            "Сидорова:Первая:учитель"}));

    // The workbook: the same four rows, numbered 1 to 4.
    w.dialogs().clear();
    const QString book = exportFull(w.get(), "Математика", 0);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_FALSE(w.dialogs().texts().contains(kIncomplete));
    const QJsonObject d = dumpWorkbook(book);
    QStringList cells;
    for (int r = 6; r <= 9; ++r)
        cells << cellOf(d, "B" + QString::number(r))["v"].toString() + ":"
                + cellOf(d, "W" + QString::number(r))["v"].toString();
    cells.sort();
    EXPECT_EQ(cells, (QStringList {"Лебедев:Учителев", "Петров:Учителев", "Сидорова:Вторая", "Сидорова:Первая"}));
    EXPECT_EQ(cellOf(d, "A9")["v"].toInt(), 4);
    EXPECT_FALSE(d["cells"].toObject().contains("B10"));

    // A pupil who does lack additional data is still warned about.
    w.dialogs().clear();
    ASSERT_FALSE(exportFull(w.get(), "Химия", 1).isEmpty());
    EXPECT_EQ(w.dialogs().texts(), QStringList {kIncomplete});
}

}   // namespace
