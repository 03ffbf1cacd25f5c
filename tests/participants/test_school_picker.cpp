// The school picker: the caller's names in the caller's order, the chosen one
// returned on "Выбрать", nothing on "Отмена" or without a choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "WindowFixture.h"
#include "participants/UnitSchoolMO.h"

namespace {
// Answers the picker once it is shown modally: choose the row (or none) and press the button.
void answerPicker(int row, const char* button, QStringList* seen)
{
    ModalDialog::next<TFormSchoolMO>([=](TFormSchoolMO* dlg) {
        EXPECT_EQ(dlg->windowTitle(),
            QStringLiteral("Список ОО (школ) Вашего муниципального образования для выбора места работы"));
        auto* list = dlg->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        for (int i = 0; i < list->count(); ++i)
            seen->append(list->item(i)->text());
        if (row >= 0)
            list->setCurrentRow(row);
        dlg->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    });
}
}   // namespace

TEST(SchoolPicker, ReturnsTheChosenNameOrNothing)
{
    const QStringList names = {
        QStringLiteral("МБОУ СОШ №2"), QStringLiteral("МАОУ Лицей \"Вектор\""), QStringLiteral("Гимназия №1")};
    struct {
        int row;
        const char* button;
        QString expected;
    } cases[] = {
        {1, "BitBtn1", names.at(1)}, {2, "BitBtn2", QString()},   // cancelled
        {-1, "BitBtn1", QString()},   // nothing chosen
    };
    for (const auto& c : cases) {
        QStringList seen;
        answerPicker(c.row, c.button, &seen);
        EXPECT_EQ(TFormSchoolMO::pick(names, nullptr, 1500), c.expected) << c.row << c.button;
        EXPECT_EQ(seen, names);   // the caller's order, nothing added
    }
    EXPECT_FALSE(isOpen<TFormSchoolMO>());   // no picker is left behind
}

TEST(SchoolPicker, ControlsAndWidth)
{
    WindowFixture<TFormSchoolMO> dlg([&] { return new TFormSchoolMO({QStringLiteral("A")}); }, false);
    EXPECT_EQ(dlg->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("Выбрать"));
    EXPECT_EQ(dlg->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->toolTip(),
        QStringLiteral("Выбрать ОО (школу) в качестве места работы"));
    EXPECT_EQ(dlg->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(dlg->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->toolTip(),
        QStringLiteral("Отменить выбор и закрыть окно выбора"));
}
