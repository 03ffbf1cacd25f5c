// Names made from data for local files, and the windows-1251 text of protocols.
#include <gtest/gtest.h>

#include "works/WorkFiles.h"

// Each input must come out exactly as listed: separators, reserved and control characters become
// underscores, surrounding spaces and dots are trimmed, and a name left empty becomes one
// underscore.
TEST(WorkFilesTest, SafeFileNameNeverLeavesItsFolder)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Иванов Иван Иванович", "Иванов Иван Иванович"},
        {"Математика: 9/11 кл.", "Математика_ 9_11 кл"},
        {"../../etc/passwd", "____etc_passwd"},
        {"..", "_"},
        {"", "_"},
        {"a\\b|c?d*e<f>g\"h", "a_b_c_d_e_f_g_h"},
        {"tab\tand\nline", "tab_and_line"},
        {" . hidden . ", "hidden"},
    };
    for (const auto& c : cases) {
        // Names the failing input in the report.
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Works::safeFileName(QString::fromUtf8(c.in)).toStdString(), c.out);
    }
}

TEST(WorkFilesTest, Windows1251KeepsCyrillicAndMarksWhatItLacks)
{
    EXPECT_EQ(Works::toWindows1251(QStringLiteral("Ёж №1 я")), QByteArray("\xA8\xE6 \xB9" "1 \xFF"));
    // A character the code page lacks becomes "?", its neighbours kept.
    EXPECT_EQ(Works::toWindows1251(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
}
