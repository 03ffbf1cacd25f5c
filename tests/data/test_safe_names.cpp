// Names from the database or typed text become file names through one
// function: whatever they hold, the file lands in the folder it was meant
// for, under one name every desktop the coordinators use can open.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/TextFiles.h"

namespace {

TEST(SafeNames, HostileNamesBecomeOneFileInTheirFolder)
{
    const QString longCyrillic = QString(300, QChar(0x0416));   // "Ж" x 300: 600 bytes of UTF-8
    const QString longPairs = QString("a") + QString::fromUcs4(U"\U0001F600").repeated(100);   // 4 bytes each
    struct Case {
        const char* name;
        QString in, out;
    };
    const QList<Case> cases = {
        {"parent", "..", "_"},
        {"climbing path", "../../etc/passwd", "____etc_passwd"},
        {"separator", "a/b", "a_b"},
        {"backslash", "a\\b", "a_b"},
        {"drive", "C:", "C_"},
        {"device", "CON", "_CON"},
        {"device with extension and blank", "nul.txt ", "_nul.txt"},
        {"printer port", "lpt9", "_lpt9"},
        {"refused by a Windows share", "<>:\"|?*", "_______"},
        {"C0 controls and DEL", QString("a\tb\nc\rd") + QChar(0x7F) + "e", "a_b_c_d_e"},
        {"C1 control", QString("a") + QChar(0x85) + "b", "a_b"},
        {"line and paragraph separators", QString("a") + QChar(0x2028) + "b" + QChar(0x2029), "a_b_"},
        {"right-to-left override", QString("работа") + QChar(0x202E) + "fdp.exe", "работа_fdp.exe"},
        {"trailing dots and blanks", "Итог . . ", "Итог"},
        {"nothing", "", "_"},
        {"long Cyrillic", longCyrillic, QString(TextFiles::kMaxNameBytes / 2, QChar(0x0416))},
        {"long, never a half pair", longPairs,
            QString("a") + QString::fromUcs4(U"\U0001F600").repeated((TextFiles::kMaxNameBytes - 1) / 4)},
        {"an ordinary name", "Иванов Пётр (2) v1.2", "Иванов Пётр (2) v1.2"},
    };
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString safe = TextFiles::safeFileName(c.in);
        EXPECT_EQ(safe, c.out);
        EXPECT_LE(safe.toUtf8().size(), TextFiles::kMaxNameBytes);

        // Written for real: one file, in the folder, under that name.
        QDir folder(base.path());
        ASSERT_TRUE(folder.mkpath("out"));
        ASSERT_TRUE(folder.cd("out"));
        TextFiles::writeFile(folder.filePath(safe + ".txt"), "x");
        EXPECT_EQ(
            folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList {safe + ".txt"});
        EXPECT_EQ(
            QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList {"out"});
        ASSERT_TRUE(folder.removeRecursively());
    }
}

}   // namespace
