// An upload belongs to the coordinator who started it: when another one
// signs in (or a sign-in fails and nobody is signed in) while the file
// travels, nothing is recorded, under either identity, and the user is told.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "GridDriver.h"
#include "WindowFixture.h"
#include "WorksSupport.h"
#include "account/SignIn.h"
#include "account/UnitCheckauthorization.h"
#include "security/Bcrypt.h"
#include "works/UnitUploadWork.h"

using namespace workstest;

namespace {

// Signs in through the sign-in dialog as the user does: the dialog opens
// modally, the login and password are typed and OK is pressed.
SignIn::Outcome signInAs(QWidget* parent, const QString& login, const QString& password)
{
    ModalDialog::next<TFormCheckauthorization>([=](TFormCheckauthorization* dialog) {
        dialog->Edit1->setText(login);
        dialog->Edit2->setText(password);
        dialog->BitBtn1->click();
    });
    return SignIn::run(parent);
}

}   // namespace

TEST(UploadIdentityTest, ASignInDuringTheTransferRecordsNothingAndSaysSo)
{
    struct Case {
        const char* what;
        const char* password;
        bool batch;
        int userAfter, areaAfter;
    };
    const Case cases[] = {
        {"another coordinator signs in, single upload", "Other-2", false, 202, 2},
        {"a sign-in fails, batch upload", "wrong", true, -1, 0},
    };
    const QString hash = TBCrypt::HashPassword("Other-2", 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto db = worksDb(QStringLiteral("INSERT INTO `tkz_users` (`id`,`roleID`,`surname`,`name`,`patronymic`,"
                                         "`email`,`password`,`areaID`,`isActive`) VALUES "
                                         "(202,3,'%1','%2','%3','other@x.ru','%4',2,1)")
                              .arg(b64("Другой"), b64("Координатор"), b64("Иванович"), hash));
        // The reply waits for the sign-in to end, which so surely comes
        // while the file is on its way.
        QTemporaryDir gates;
        const QString signedIn = gates.filePath("signed-in");
        FileServer server(heldReply(signedIn, "hostUploadWork"), {}, false);
        server.useInDataModule(10);
        DialogRecorder rec;
        TFormUploadWork w;
        w.show();
        ASSERT_EQ(DataMC->areaID, 1);
        const QString first = makeFile(server.scratch("Иванов Иван Иванович.pdf"), 5000);
        const QString second = makeFile(server.scratch("Ким Анна Сергеевна.pdf"), 5000);
        if (c.batch) {
            w.CheckBox1->click();
            rec.choose(QStringList {first, second});
        } else {
            GridDriver(w.DBGrid1).clickRow(GridDriver(w.DBGrid1).rowOf("userID", 101));
            rec.choose(first);
        }
        // Once the transfer runs (its cancel button shows), sign in from
        // the main menu's dialog, which stays usable meanwhile.
        SignIn::Outcome outcome = SignIn::Outcome::Cancelled;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!w.BitBtnCancel->isVisible())
                return;
            watch.stop();
            outcome = signInAs(&w, "other@x.ru", c.password);
            QFile(signedIn).open(QIODevice::WriteOnly);
        });
        watch.start(20);
        w.BitBtn2->click();

        EXPECT_EQ(outcome, c.userAfter > 0 ? SignIn::Outcome::SignedIn : SignIn::Outcome::Refused);
        EXPECT_EQ(DataMC->userID, c.userAfter);
        EXPECT_EQ(DataMC->areaID, c.areaAfter);
        EXPECT_EQ(db->count("`tkz_untestedwork`"), 0);
        EXPECT_EQ(server.posts("hostUploadWork.php").size(), 1);   // the batch stops after the first file
        EXPECT_FALSE(rec.texts().contains("Файл отправлен на сервер."));
        EXPECT_FALSE(rec.texts().contains("Загрузка файлов завершена."));
        bool told = false;
        for (const Dialogs::Record& r : rec.records())
            told = told
                || (r.kind == Dialogs::Kind::Error
                    && r.text.startsWith("Пока файл передавался, сменился пользователь программы: "
                                         "запись о загруженной работе не сохранена."));
        EXPECT_TRUE(told) << rec.texts().join(" | ").toStdString();
    }
}
