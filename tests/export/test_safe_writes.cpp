// Every writer of files for people refuses a symbolic link at its target and
// a folder that is one, and writes nothing through them; names from the
// database become workbook names through the one cleaning of names.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <functional>

#include "data/TextFiles.h"
#include "export/ExportSheet.h"
#include "export/Workbook.h"

namespace {

// An unreadable or missing file reads as empty, which the tests below treat as nothing written.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A writer under a display name, and a call that writes its file to the path given.
struct Writer {
    const char* name;
    std::function<void(const QString& path)> write;
};

// One writer of each kind that makes files for people; each must refuse the same links.
const QList<Writer> kWriters = {
    {"record file",
        [](const QString& p) {
            TextFiles::writeCp1251Lines(p, {"Пароль: secret"}, TextFiles::Unencodable::Replace, true);
        }},
    {"HTML page", [](const QString& p) { TextFiles::writeFile(p, "<html></html>"); }},
    {"workbook",
        [](const QString& p) {
            Workbook wb;
            wb.setText(1, 1, QStringLiteral("Список"));
            wb.save(p);
        }},
};

TEST(SafeWrites, LinksAtTheTargetOrAsTheFolderAreRefusedAndNothingIsWrittenThroughThem)
{
    // One linked situation to test: make builds it under a fresh root, says is part of the
    // expected refusal message, and link is the link made, which must survive.
    struct Target {
        const char* name;
        // Makes the situation under root and returns the path the writer is given.
        std::function<QString(const QString& root)> make;
        const char* says;   // part of the refusal
        const char* link;   // the link made, under root
    };
    const QList<Target> targets = {
        {"link to another's file",
            [](const QString& root) {
                // A link at the target that points to an existing file in the other folder.
                QFile::link(root + "/victim/notes.txt", root + "/out/file");
                return root + "/out/file";
            },
            "на его месте символическая ссылка", "/out/file"},
        {"link pointing nowhere yet",
            [](const QString& root) {
                // A dangling link; a writer that followed it would create a new file inside
                // victim.
                QFile::link(root + "/victim/planted", root + "/out/file");
                return root + "/out/file";
            },
            "на его месте символическая ссылка", "/out/file"},
        {"folder that is a link",
            [](const QString& root) {
                // The target's folder is itself a link into victim, so the path reaches victim
                // through the link.
                QFile::link(root + "/victim", root + "/out/linked");
                return root + "/out/linked/file";
            },
            "является символической ссылкой", "/out/linked"},
    };
    // Every writer is tried against every situation, nine combinations in all.
    for (const Writer& w : kWriters) {
        for (const Target& t : targets) {
            SCOPED_TRACE(std::string(w.name) + ", " + t.name);
            // A new temporary folder for each combination, so no links or files carry over from an
            // earlier run.
            QTemporaryDir root;
            ASSERT_TRUE(QDir(root.path()).mkpath("out"));
            ASSERT_TRUE(QDir(root.path()).mkpath("victim"));
            QFile victim(root.path() + "/victim/notes.txt");
            ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
            victim.write("mine");
            victim.close();
            const QString path = t.make(root.path());

            // The writer has to throw. If it returns normally, the file was written through the
            // link.
            try {
                w.write(path);
                ADD_FAILURE() << "written through the link";
            } catch (const std::exception& e) {
                const QString text = QString::fromUtf8(e.what());
                EXPECT_TRUE(text.contains(t.says)) << e.what();
                // The refusal has to name the path exactly as it was given, with the platform's
                // separators.
                EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << e.what();
            }
            // The other folder is exactly as it was; the link is still a link.
            EXPECT_EQ(QDir(root.path() + "/victim").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                QStringList {"notes.txt"});
            EXPECT_EQ(contents(root.path() + "/victim/notes.txt"), "mine");
            // The link is still a link; a writer that replaced it with a real file would not pass
            // here.
            EXPECT_TRUE(QFileInfo(root.path() + t.link).isSymLink());
            // Hidden and System entries are counted as well, so leftover temporary files and
            // broken links show up. The link should be the only entry.
            EXPECT_EQ(QDir(root.path() + "/out")
                          .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden)
                          .size(),
                1);
        }
    }
}

TEST(SafeWrites, PlainTargetsAreWritten)
{
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        QTemporaryDir root;
        const QString path = root.path() + "/file";
        // The first write creates the file, and it must not be empty.
        w.write(path);
        EXPECT_FALSE(contents(path).isEmpty());
        // Written again over its own earlier file, as a repeated export does.
        w.write(path);
        // The second write must leave no temporary or backup file beside the target.
        EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"file"});
    }
}

TEST(SafeWrites, WorkbookNamesFromAreaNamesStayInTheirFolder)
{
    const QDate date(2025, 1, 31);
    // The date part of each expected name comes from the current locale's short format, so the
    // cases hold in any locale.
    const QString shown = QLocale().toString(date, QLocale::ShortFormat);
    struct Case {
        QString prefix, name;
    };
    // The expected names show that characters such as : < > | * ?, tab, newline and the direction
    // mark U+202E become underscores, that a leading space is kept after "(0)", and that "CON" is
    // left unchanged.
    const QList<Case> cases = {
        {" Эксперты. Вельтинский район", "(0) Эксперты. Вельтинский район" + shown + ".xlsx"},
        {"Зарегистрированные в БД (../Север: <Юг>|*?)",
            "(0)Зарегистрированные в БД (__Север_ _Юг____)" + shown + ".xlsx"},
        {QString("Район\tс\nпереводом") + QChar(0x202E), "(0)Район_с_переводом_" + shown + ".xlsx"},
        {"CON", "(0)CON" + shown + ".xlsx"},
    };
    QTemporaryDir root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix.toStdString());
        EXPECT_EQ(SheetFiles::fileName(0, c.prefix, date), c.name);
        // However the prefix is cleaned, the path has to lie directly in root and never in a
        // folder above it or below it.
        const QString path = SheetFiles::freePath(root.path(), c.prefix, date);
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(root.path()).absoluteFilePath());
    }
}

}   // namespace
