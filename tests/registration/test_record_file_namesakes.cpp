// Record files hand a new account's login and password over: a namesake's
// registration keeps the earlier file (its account's password is nowhere
// else) and gets a numbered name of its own, and the folder of the files is
// its owner's alone, also when an earlier version made it open to others.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>

#include "RegistrationSupport.h"
#include "WindowFixture.h"
#include "staff/UnitRegistrCoord.h"

namespace {

class RecordFileNamesakesTest : public RegistrationDbTest {
protected:
    QString folder() const { return db->outputDir() + "/Экстренная регистрация"; }
};

int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

}   // namespace

TEST_F(RecordFileNamesakesTest, ANamesakesRegistrationKeepsTheEarlierFileAndTheFolderIsTheOwnersAlone)
{
    // Made open to others before, as by an earlier version.
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    const QStringList logins = {"first@x.ru", "second@x.ru", "third@x.ru"};
    const QStringList passwords = {"pass-one", "pass-two", "pass-three"};
    for (int i = 0; i < logins.size(); ++i) {
        WindowFixture<TFormRegistrCoord> w;
        DialogRecorder& rec = w.dialogs();
        const QStringList edits = {"Editsurname", "Editname", "Editpatronymic", "EditEMail", "EditPassword"};
        const QStringList values = {"Петров", "Пётр", "Петрович", logins.at(i), passwords.at(i)};
        for (int k = 0; k < edits.size(); ++k)
            edit(w.get(), edits.at(k).toLatin1().constData())->setText(values.at(k));
        button(w.get(), "BitBtn2")->click();
        ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
        EXPECT_EQ(rec.last().text, "Пользователь Петров успешно зарегистрирован в БД");
    }
    const QStringList names = {
        "Петров Пётр Петрович.txt", "Петров Пётр Петрович (1).txt", "Петров Пётр Петрович (2).txt"};
    QStringList inFolder = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    inFolder.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(inFolder, expected);
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names.at(i).toStdString());
        const QString path = folder() + "/" + names.at(i);
        const QStringList lines = cp1251Lines(path);
        ASSERT_EQ(lines.size(), 8);
        EXPECT_EQ(lines.at(6), "Логин (E-Mail): " + logins.at(i));
        EXPECT_EQ(lines.at(7), "        Пароль: " + passwords.at(i));
        EXPECT_EQ(modeOf(path), 0600);
    }
    EXPECT_EQ(modeOf(folder()), 0700);
}
