// Which window each menu item opens.  Only this file knows the window classes,
// so the main window stays independent of them.
#include "account/UnitAnnPrewiew.h"
#include "account/UnitChangePassword.h"
#include "account/UnitConnectionSettings.h"
#include "account/UnitForgotPassword.h"
#include "account/UnitGeneralData.h"
#include "account/UnitMethod.h"
#include "account/UnitWorkPost.h"
#include "account/UpdateCheck.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "app/UnitSupportLog.h"
#include "data/AUnitDataMC.h"
#include "municipal/UnitAppCreateFederal.h"
#include "municipal/UnitCreateRatingFinal.h"
#include "municipal/UnitEncodeWorkTable.h"
#include "municipal/UnitPassingScore.h"
#include "participants/UnitChangeGenData.h"
#include "participants/UnitEmergencyAdd.h"
#include "participants/UnitEmergencyAppend.h"
#include "participants/UnitListPartRegion.h"
#include "participants/UnitMentors.h"
#include "participants/UnitParticipantApp.h"
#include "participants/UnitParticipantNoApp.h"
#include "participants/UnitParticipantSchool.h"
#include "participants/UnitPrizeWinner01.h"
#include "participants/UnitSetEduUser.h"
#include "participants/UnitSetEventUser.h"
#include "participants/UnitStatistic7M.h"
#include "regional/UnitAppCreateEditReg.h"
#include "regional/UnitAppCreateRegion.h"
#include "regional/UnitAppExport.h"
#include "regional/UnitMaintainer.h"
#include "schools/UnitListSchoolAdmin.h"
#include "schools/UnitSchoolNotBoss.h"
#include "schools/UnitSchoolNotPart.h"
#include "schools/UnitSchoolNotSubject.h"
#include "schools/UnitSchoolNotUser.h"
#include "schools/UnitSizeDetail.h"
#include "schools/UnitSizeUsersClass.h"
#include "schools/UnitStudentSize.h"
#include "staff/UnitChangeRole.h"
#include "staff/UnitDeleteUser.h"
#include "staff/UnitListExpertM.h"
#include "staff/UnitListExpertS.h"
#include "staff/UnitListSchool.h"
#include "staff/UnitRegistrCoord.h"
#include "staff/UnitRegistrExpert.h"
#include "ui/Desktop.h"
#include "works/UnitUploadCheckWork.h"
#include "works/UnitUploadWork.h"
#include "works/UnitWorkCheckControl.h"
#include "works/UnitWorkLoadOriginal.h"
#include "works/UnitWorkOriginalControl.h"

namespace {

// An MDI child: each click makes a new window.
template <class Window>
void child(TFormMainMC* main, const char* item)
{
    main->setHandler(QString::fromLatin1(item), [main] { main->addChild(new Window); });
}

}   // namespace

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
    main->setHandler(QStringLiteral("N180"), [main] { TFormConnectionSettings::N180Click(main); });
    child<TFormMethod>(main, "N143");
    main->setHandler(QStringLiteral("onLine1"), [] { UpdateCheck::onLine1Click(); });
    main->setHandler(QStringLiteral("N137"), [] { UpdateCheck::N137Click(); });
    main->setHandler(QStringLiteral("N17"), [main] { UpdateCheck::N17Click(main); });
    main->setHandler(QStringLiteral("supportLog1"), [main] { TFormSupportLog::supportLog1Click(main); });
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

    // Participants' works on the file server.
    child<TFormUploadWork>(main, "N55");
    child<TFormWorkLoadOriginal>(main, "N56");
    child<TFormUploadCheckWork>(main, "N31");
    child<TFormWorkOriginalControl>(main, "N14");
    child<TFormWorkCheckControl>(main, "N15");

    // Participant lists, registered pupils, the school registry and pupil counts.
    child<TFormParticipantNoApp>(main, "N25");
    child<TFormParticipantApp>(main, "N26");
    child<TFormParticipantSchool>(main, "N27");
    child<TFormListPartRegion>(main, "N16");
    child<TFormListSchoolAdmin>(main, "N40");
    child<TFormStudentSize>(main, "N42");
    child<TFormSizeDetail>(main, "N113");
    child<TFormSizeUsersClass>(main, "N11");
    child<TFormSchoolNotBoss>(main, "N115");
    child<TFormSchoolNotUser>(main, "N116");
    child<TFormSchoolNotSubject>(main, "N164");
    child<TFormSchoolNotPart>(main, "N29");

    // Stage lists: the municipal-stage list control, passing scores and the regional application list.
    child<TFormAppCreateFederal>(main, "N43");
    child<TFormPassingScore>(main, "N48");
    child<TFormAppCreateRegion>(main, "N53");

    // Participants: olympiad and event choices, mentors, the participants
    // report and the success dynamics (a plain window beside the main one).
    child<TFormSetEduUser>(main, "N20");
    child<TFormSetEventUser>(main, "N37");
    child<TFormMentors>(main, "N38");
    child<TFormStatistic7M>(main, "N28");
    main->setHandler(QStringLiteral("N41"), [main] { (new TFormPrizeWinner01(main))->show(); });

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
