// The record file hands the login and password over in windows-1251: a login
// or password with a character that code page cannot hold is refused before
// anything is stored, in every registration window; one that fits reaches
// the file exactly as typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "RegistrationSupport.h"
#include "WindowFixture.h"
#include "data/TextFiles.h"
#include "participants/UnitEmergencyAppend.h"
#include "staff/UnitRegistrCoord.h"

namespace {

// Fixture on RegistrationDbTest; both tests read the record folder and count accounts through
// these helpers, and every check runs against the database that `db` prepares.
class RecordFileCharsetTest : public RegistrationDbTest {
protected:
    // Every registration window writes its record files into this one subfolder of the output
    // directory.
    QString folder() const { return db->outputDir() + "/Экстренная регистрация"; }
    // Hidden files are listed too, so a hidden file left behind by a refused registration also
    // fails the refusal test; a folder that was never made lists as empty.
    QStringList recordFiles() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }
    // Counts exact `email` matches. The login is spliced into the SQL, so the logins used here
    // hold no quote.
    int accounts(const QString& login) const
    {
        return number(QString("SELECT COUNT(*) FROM tkz_users WHERE email='%1'").arg(login));
    }
};

// One registration window under test: a name for the trace, a factory for a fresh instance, and
// the object names of its edits.
struct Window {
    const char* name;
    std::function<QWidget*()> make;
    // `fill` pairs this list by position with its values, and `Case::focused` indexes into it.
    QStringList edits;   // surname, name, patronymic, login, password
};

// The two windows spell their edits differently (`Editsurname` against `EditSurName`), so each
// window carries its own list.
const QList<Window> kWindows = {
    {"school coordinator", [] { return new TFormRegistrCoord; },
        {"Editsurname", "Editname", "Editpatronymic", "EditEMail", "EditPassword"}},
    {"pupil", [] { return new TFormEmergencyAppend; },
        {"EditSurName", "EditName", "EditPatronymic", "EditEMail", "EditPassword"}},
};

// Sets each named edit to the value at the same position, so `values` needs at least as many
// entries as `edits`.
void fill(QWidget* w, const QStringList& edits, const QStringList& values)
{
    for (int i = 0; i < edits.size(); ++i)
        w->findChild<QLineEdit*>(edits.at(i))->setText(values.at(i));
}

TEST_F(RecordFileCharsetTest, LoginOrPasswordOutsideTheCodePageIsRefusedBeforeAnythingIsStored)
{
    struct Case {
        const char* name;
        QString login, password;
        // 3 is the login edit and 4 the password edit.
        int focused;   // index into the edits
        QString text;
    };
    // Appended after "\n\r" to every refusal text.
    const QString advice = "\n\rИспользуйте латинские или русские буквы, цифры и обычные знаки.";
    // The second case shows each outside character reported once, in order of first appearance:
    // "ключ😀ǅ😀" gives "😀ǅ", and the Cyrillic part fits the code page.
    const QList<Case> cases = {
        {"umlaut in the login", "müller@x.ru", "secret", 3,
            "Логин (E-Mail) содержит символы, которые нельзя записать в файл регистрации: ü" + advice},
        {"emoji and a Latin digraph in the password, each once", "pass@x.ru", "ключ😀ǅ😀", 4,
            "Пароль содержит символы, которые нельзя записать в файл регистрации: 😀ǅ" + advice},
    };
    // Two windows times two cases gives four runs, each on a newly built window.
    for (const Window& win : kWindows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(win.name) + ": " + c.name);
            WindowFixture<QWidget> w(win.make);
            fill(w.get(), win.edits, {"Петров", "Пётр", "Петрович", c.login, c.password});
            w->findChild<QPushButton*>("BitBtn2")->click();
            // Exactly one dialog, the refusal; on failure every recorded text is printed.
            ASSERT_EQ(w.dialogs().count(), 1) << w.dialogs().texts().join(" | ").toStdString();
            EXPECT_EQ(w.dialogs().last().kind, Dialogs::Kind::Error);
            EXPECT_EQ(w.dialogs().last().text, c.text);
            EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>(win.edits.at(c.focused)));
            EXPECT_EQ(accounts(c.login), 0);
            // Neither an account nor a file may exist, so the check comes before any write.
            EXPECT_TRUE(recordFiles().isEmpty()) << recordFiles().join(",").toStdString();
        }
    }
}

TEST_F(RecordFileCharsetTest, CharactersTheCodePageHoldsReachTheFileAsTyped)
{
    // Cyrillic, the numero sign, the euro and typographic quotes are all windows-1251.
    const QString password = "Ключ№5€«»—x";
    int n = 0;
    for (const Window& win : kWindows) {
        SCOPED_TRACE(win.name);
        const QString login = QString("user%1@x.ru").arg(++n);
        const QString surname = QString("Петров%1").arg(n);
        WindowFixture<QWidget> w(win.make);
        fill(w.get(), win.edits, {surname, "Пётр", "Петрович", login, password});
        w->findChild<QPushButton*>("BitBtn2")->click();
        ASSERT_EQ(w.dialogs().count(), 1);
        EXPECT_EQ(w.dialogs().last().kind, Dialogs::Kind::Information) << w.dialogs().last().text.toStdString();
        EXPECT_EQ(accounts(login), 1);
        const QStringList lines = cp1251Lines(folder() + "/" + surname + " Пётр Петрович.txt");
        EXPECT_TRUE(lines.contains("Логин (E-Mail): " + login)) << lines.join("|").toStdString();
        // The label is padded with eight spaces so that its colon lines up under the login line.
        EXPECT_TRUE(lines.contains("        Пароль: " + password)) << lines.join("|").toStdString();
    }
}

// `outsideCp1251` returns the characters that do not fit, each once, in order of first appearance:
// "ÿäÿ" gives "ÿä", and "a😀b😀" gives one emoji. Empty or fitting text gives an empty string.
TEST(CodePageFit, TheCharactersOutsideWindows1251EachOnce)
{
    const QList<QPair<QString, QString>> cases = {
        {"", ""},
        {"plain ASCII ?!", ""},
        {"Ёлка №1 € «» — ‰ ™", ""},
        {"ÿäÿ", "ÿä"},
        {"a😀b😀", "😀"},
        {"中文", "中文"},
    };
    for (const auto& [text, outside] : cases)
        EXPECT_EQ(TextFiles::outsideCp1251(text), outside) << text.toStdString();
}

}   // namespace
