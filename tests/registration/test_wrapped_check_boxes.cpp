// The check boxes of the subject areas (expert registration) and of the
// regional events (a pupil's events): a long name wraps onto more lines inside
// the scroll box instead of running off sideways, and a click anywhere on it
// ticks the box.
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>

#include "RegistrationSupport.h"
#include "WindowFixture.h"
#include "participants/UnitSetEventUser.h"
#include "staff/UnitRegistrExpert.h"

namespace {

// 70 characters, the most a subject area's name holds.
const QString kLong = QStringLiteral("Межрегиональная олимпиада школьников по истории, обществознанию, праву");

void click(QWidget* w, const QPoint& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &release);
}

class WrappedCheckBoxesTest : public RegistrationDbTest {
protected:
    void SetUp() override
    {
        RegistrationDbTest::SetUp();
        db->execScript(QStringLiteral("INSERT INTO tkz_subjects (id, name) VALUES (9, '%1');\n"
                                      "INSERT INTO tkz_educationallist_reg (id, nameEdu, isActive, idPeriod) VALUES"
                                      " (1, 'Турнир', 1, 2), (9, '%1', 1, 2)")
                           .arg(kLong));
    }
};

TEST_F(WrappedCheckBoxesTest, LongNamesWrapInsideTheScrollBox)
{
    const struct {
        const char* window;
        std::function<QWidget*()> open;
        QString longText;   // the caption of check_9
        QString shortBox;   // a box with a one-line caption
    } cases[] = {
        {"subject areas", [] { return new TFormRegistrExpert; }, kLong, "check_1"},
        {"regional events", [] { return new TFormSetEventUser; }, QStringLiteral("2024-2025 у/г. ") + kLong, "check_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        WindowFixture<QWidget> w(c.open);
        w->resize(300, 700);   // as narrow as the window lets itself be
        QApplication::processEvents();
        auto* scroll = w->findChild<QScrollArea*>("ScrollBox1");
        ASSERT_NE(scroll, nullptr);
        auto* box = w->findChild<QCheckBox*>("check_9");
        auto* one = w->findChild<QCheckBox*>(c.shortBox);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(box->text(), c.longText);   // the whole name, nothing cut
        ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), scroll->viewport()->width());
        // Within the visible width, over several lines; nothing to scroll sideways.
        EXPECT_LE(box->mapTo(scroll->viewport(), QPoint(box->width(), 0)).x(), scroll->viewport()->width());
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
        EXPECT_GE(box->height(), 2 * box->fontMetrics().height());
        EXPECT_LT(one->height(), 2 * one->fontMetrics().height());

        // A click on the last line of the caption ticks the box, a second one clears it.
        EXPECT_FALSE(box->isChecked());
        const QPoint lastLine(box->width() / 2, box->height() - box->fontMetrics().height() / 2 - 2);
        click(box, lastLine);
        EXPECT_TRUE(box->isChecked());
        click(box, lastLine);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(w.dialogs().count(), 0) << w.dialogs().texts().join("|").toStdString();
    }
}

}   // namespace
