// Which window each menu item opens.  Only this file knows the window classes,
// so the main window stays independent of them.
#include "account/UnitAnnPrewiew.h"
#include "account/UnitChangePassword.h"
#include "account/UnitForgotPassword.h"
#include "account/UnitGeneralData.h"
#include "account/UnitMethod.h"
#include "account/UnitWorkPost.h"
#include "account/UpdateCheck.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "data/AUnitDataMC.h"
#include "municipal/UnitCreateRatingFinal.h"
#include "municipal/UnitEncodeWorkTable.h"
#include "participants/UnitChangeGenData.h"
#include "participants/UnitEmergencyAdd.h"
#include "participants/UnitEmergencyAppend.h"
#include "regional/UnitAppCreateEditReg.h"
#include "regional/UnitAppExport.h"
#include "regional/UnitMaintainer.h"
#include "staff/UnitChangeRole.h"
#include "staff/UnitDeleteUser.h"
#include "staff/UnitListExpertM.h"
#include "staff/UnitListExpertS.h"
#include "staff/UnitListSchool.h"
#include "staff/UnitRegistrCoord.h"
#include "staff/UnitRegistrExpert.h"
#include "ui/Desktop.h"

namespace {

// An MDI child: each click makes a new window.
template <class Window>
void child(TFormMainMC* main, const char* item)
{
    main->setHandler(QString::fromLatin1(item), [main] { main->addChild(new Window); });
}

}  // namespace

void wireMenu(TFormMainMC* main)
{
    main->setHandler(QStringLiteral("N146"), [] {
        if (DataMC && !DataMC->settings().siteUrl.isEmpty())
            Desktop::open(DataMC->settings().siteUrl);
    });

    // The coordinator's own account, materials, help and updates.
    main->setHandler(QStringLiteral("N102"), [main] { TFormGeneralData::N102Click(main); });
    main->setHandler(QStringLiteral("N103"), [main] { TFormWorkPost::N103Click(main); });
    main->setHandler(QStringLiteral("N104"), [main] { TFormChangePassword::N104Click(main); });
    main->setHandler(QStringLiteral("N10"), [main] { TFormForgotPassword::N10Click(main); });
    child<TFormMethod>(main, "N143");
    main->setHandler(QStringLiteral("onLine1"), [] { UpdateCheck::onLine1Click(); });
    main->setHandler(QStringLiteral("N137"), [] { UpdateCheck::N137Click(); });
    main->setHandler(QStringLiteral("N17"), [main] { UpdateCheck::N17Click(main); });
    main->setAutoRenewal([main] { UpdateCheck::AutoRenewal(main); });
    main->setAnnouncementViewer([](QWidget* parent) {
        TFormAnnPrewiew ann(parent);
        ann.exec();
    });

    // Experts and school coordinators.
    child<TFormListExpertM>(main, "N32");
    child<TFormListExpertS>(main, "N33");
    child<TFormListSchool>(main, "N34");

    // The municipal stage.
    child<TFormCreateRatingFinal>(main, "N45");

    // Regional-stage applications: accompanying persons, entry details,
    // the application export; the municipal code table of works.
    child<TFormMaintainer>(main, "N51");
    child<TFormAppCreateEditReg>(main, "N54");
    child<TFormAppExport>(main, "N52");
    child<TFormEncodeWorkTable>(main, "N44");

    // Registration and accounts: experts, coordinators and pupils registered
    // by the coordinator, their data, deleting accounts and changing roles.
    child<TFormRegistrExpert>(main, "N35");
    child<TFormRegistrCoord>(main, "N36");
    child<TFormEmergencyAppend>(main, "N18");
    child<TFormEmergencyAdd>(main, "N19");
    child<TFormDeleteUser>(main, "N23");
    child<TFormChangeRole>(main, "N24");
    child<TFormChangeGenData>(main, "N39");
}
