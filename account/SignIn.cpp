#include "account/SignIn.h"

#include <QDate>
#include <QLineEdit>

#include "account/UnitCheckauthorization.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/SqlCatalog.h"
#include "data/SupportLog.h"
#include "data/Transaction.h"
#include "security/Bcrypt.h"
#include "ui/Dialogs.h"

namespace SignIn {

Outcome run(QWidget* parent, const std::function<void()>& showSignedOut)
{
    TFormCheckauthorization dlg(parent);
    if (dlg.exec() != QDialog::Accepted)
        return Outcome::Cancelled;   // whoever was signed in stays signed in
    const auto signedOut = [&] {
        DataMC->setSession(Session());
        if (showSignedOut)
            showSignedOut();
    };

    Dataset Qauthorization;
    Qauthorization.setObjectName(QStringLiteral("Qauthorization"));
    Qauthorization.setSql(SqlCatalog::lines(QStringLiteral("Qauthorization")));
    TDataMC::addFioCalc(&Qauthorization);
    // The login goes to the server as typed; its collation decides what matches.
    Qauthorization.setParam(QStringLiteral("login"), dlg.Edit1->text());
    Qauthorization.open();
    const int countUser =
        Qauthorization.recordCount() > 0 ? Qauthorization.value(0, QStringLiteral("countUser")).toInt() : 0;
    // The log names the login only when it is a coordinator's account: what
    // was typed into a login that matches none may be anything, a password
    // typed into the wrong field included.
    if (countUser == 0) {
        SupportLog::write(QStringLiteral("sign-in"), QStringLiteral("refused: no such login"));
        Dialogs::error(QStringLiteral("Не верный логин"), parent);
        signedOut();
        return Outcome::Refused;
    }

    const QString stored =
        QString::fromLatin1(Qauthorization.value(0, QStringLiteral("password")).toString().toLatin1());
    // A stored hash the checker cannot read raises here and changes nothing.
    if (!TBCrypt::CheckPassword(dlg.Edit2->text(), stored)) {
        SupportLog::write(
            QStringLiteral("sign-in"), QStringLiteral("refused: wrong password, login ") + dlg.Edit1->text());
        signedOut();
        Dialogs::error(QStringLiteral("Не верный пароль или учетная запись заблокирована"), parent);
        return Outcome::Refused;
    }

    Session s;
    s.userID = Qauthorization.value(0, QStringLiteral("id")).toInt();
    s.areaID = Qauthorization.value(0, QStringLiteral("areaID")).toInt();
    s.FIO = Qauthorization.value(0, QStringLiteral("fioCalc")).toString();
    s.LoginUser = dlg.Edit1->text();
    DataMC->setSession(s);
    SupportLog::write(QStringLiteral("sign-in"),
        QStringLiteral("signed in, login %1, user %2, area %3").arg(s.LoginUser).arg(s.userID).arg(s.areaID));
    DataMC->areaName();

    Dataset LastEnter;
    LastEnter.setObjectName(QStringLiteral("LastEnter"));
    LastEnter.setSql(SqlCatalog::lines(QStringLiteral("LastEnter")));
    LastEnter.setParam(QStringLiteral("UserID"), DataMC->userID);
    LastEnter.setParam(QStringLiteral("LastEnter"), QDate::currentDate());
    // The same date written again changes nothing, so a write a busy
    // cluster's node gave up on as a deadlock is simply tried again.
    Transaction::run([&] { LastEnter.exec(); }, 3);
    return Outcome::SignedIn;
}

}   // namespace SignIn
