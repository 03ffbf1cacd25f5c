// A material recorded without its file has nothing to open: "Просмотр" and a
// double click say so instead of opening the server's folder, and a
// material with a file still opens its document.
#include <gtest/gtest.h>

#include <QPushButton>

#include "DialogRecorder.h"
#include "GridDriver.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "account/UnitMethod.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"

namespace {

// The active period holds three materials: one with a NULL bodyFile, one whose name is only
// spaces, and "keys.pdf". The first two are expected to be handled alike, as having no file.
TEST(MaterialsWithoutFile, ViewingSaysThereIsNoFileAndOpensNothing)
{
    TestDb db("INSERT INTO `tkz_periods` (`id`,`name`,`active`) VALUES (2,'2024-2025',1);\n"
              "INSERT INTO `tkz_educationallist` (`id`,`nameEdu`) VALUES (1,'Физика'),(2,'Астрономия'),(3,'Химия');\n"
              "INSERT INTO `tkz_methodology` (`educationlListID`,`periodID`,`comment`,`bodyFile`) VALUES "
              "(1,2,'Без файла',NULL),(2,2,'Пустое имя','  '),(3,2,'Ключи','keys.pdf')");
    db.startDataModule();
    {
        WindowFixture<TFormMethod> w;
        GridDriver grid(w->DBGrid1);
        struct Case {
            const char* comment;
            bool byDoubleClick;
            QString opened;   // empty: nothing opened, the box instead
        };
        // "Без файла" is tried through both the double click and the button because they are
        // separate paths. The blank-name row shows that a name of only spaces counts as no file.
        const QList<Case> cases = {
            {"Без файла", true, {}},
            {"Без файла", false, {}},
            {"Пустое имя", true, {}},
            {"Ключи", true, DataMC->hostGlobal + "MethodologyMaterials/keys.pdf"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.comment) + (c.byDoubleClick ? " (double click)" : " (button)"));
            // Boxes are cleared and the request count is noted per case, so each case checks only
            // what it caused itself.
            w.dialogs().clear();
            const int before = int(w.desktop().requests().size());
            const int row = grid.rowOf("comment", c.comment);
            ASSERT_GE(row, 0);
            if (c.byDoubleClick) {
                grid.doubleClickCell(row, "comment");
            } else {
                grid.clickRow(row);
                w->findChild<QPushButton*>("BitBtn4")->click();
            }
            if (c.opened.isEmpty()) {
                EXPECT_EQ(w.dialogs().texts(), QStringList {"Для выбранного материала на сервере нет файла."});
                EXPECT_EQ(w.desktop().requests().size(), before);
            } else {
                EXPECT_EQ(w.dialogs().count(), 0);
                ASSERT_EQ(w.desktop().requests().size(), before + 1);
                EXPECT_EQ(w.desktop().requests().last().target, c.opened);
            }
        }
    }
    // DataMC is a global, so the test deletes it and sets it to null, leaving no module behind for
    // later tests.
    delete DataMC;
    DataMC = nullptr;
}

}   // namespace
