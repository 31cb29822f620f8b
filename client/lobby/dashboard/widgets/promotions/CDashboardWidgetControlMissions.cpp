// The missions tile: the chosen mission's texts and icon, and the click to its promotion.

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlMissions.h"

#include <cstdio>
#include <string>

#include "client/lobby/dashboard/widgets/promotions/PromotionItemClick.h"
#include "client/services/dashboard/providers/promotions/IDashboardWidgetProviderMissions.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"

// Shows one mission, asked from the provider anew on each UI update and on each click, with no
// copy kept in between. Configuration reading supplies the provider, without which the tile's
// configuration fails. Object assignment finds the texts and the icon, which the update then fills
// or empties. The click posts the mission's id in a framework message.
CDashboardWidgetControlMissions::CDashboardWidgetControlMissions()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

bool CDashboardWidgetControlMissions::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardWidgetControlPromotionsBase::ReadConfigurationValues(configuration))
        return false;
    m_pMissionsProvider =
        static_cast<IDashboardWidgetProviderMissions*>(QueryProviderInterface(IDashboardWidgetProviderMissions::IID));
    return m_pMissionsProvider != nullptr;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet> CDashboardWidgetControlMissions::CreateDisplayObjectsSet()
{
    // UpdateWidgetControlUI and AssignAdditionalObjects cast the set to this type without a check.
    return std::make_unique<SMissionsObjectsSet>();
}

void CDashboardWidgetControlMissions::AssignAdditionalObjects(libzarn::IStage* pStage,
                                                              libzarn::IDevice::eDeviceOrientation eOrientation,
                                                              SDisplayObjectsSet& set)
{
    CDashboardWidgetControlPromotionsBase::AssignAdditionalObjects(pStage, eOrientation, set);
    auto& missionsSet = static_cast<SMissionsObjectsSet&>(set);
    missionsSet.spTitle = FindTextBelowRoot("TextMissionName");
    missionsSet.spProgress = FindTextBelowRoot("TextPhaseProgress");
    missionsSet.spReward = FindTextBelowRoot("TextReward");
    // An object of that name that is not an image gives null, and the update then leaves the icon
    // out.
    missionsSet.spIcon = std::dynamic_pointer_cast<libzarn::CImage>(FindBelowRoot("ImageMissionIcon"));
}

void CDashboardWidgetControlMissions::UpdateWidgetControlUI()
{
    CDashboardWidgetControlPromotionsBase::UpdateWidgetControlUI();
    if (!m_pSet)
        return;
    auto& set = *static_cast<SMissionsObjectsSet*>(m_pSet);
    IDashboardWidgetProviderMissions::SWidgetMissionData mission;
    if (!m_pMissionsProvider || !m_pMissionsProvider->GetActiveMissionWidgetData(mission)) {
        // Without a mission everything is emptied, so the texts and icon of the previous one do
        // not stay on the tile.
        if (set.spIcon)
            set.spIcon->ClearTexture();
        SetTextOf(set.spProgress, TKtvString<char>());
        SetTextOf(set.spTitle, TKtvString<char>());
        SetTextOf(set.spReward, TKtvString<char>());
        return;
    }
    if (set.spIcon) {
        // A mission without an icon id must clear the texture, or the previous mission's icon
        // would remain.
        if (mission.item.bHasIconId)
            set.spIcon->SetTexture(std::string(mission.item.strIconId.c_str()));
        else
            set.spIcon->ClearTexture();
    }
    // Two 32-bit numbers of at most 11 characters, the slash and the terminator need 24 bytes, so
    // 32 hold any value; 3 of 5 steps gives "3/5".
    char szProgress[32];
    std::snprintf(szProgress, sizeof(szProgress), "%d/%d", mission.nDoneSteps, mission.nTotalSteps);
    SetTextOf(set.spProgress, TKtvString<char>(szProgress));
    SetTextOf(set.spTitle, mission.item.strTitle);
    // The fixed part takes 24 characters, a number at most 11 and the terminator 1, together 36 of
    // 48; phase 7 gives "srv.mission.phase.prize.7".
    char szKey[48];
    std::snprintf(szKey, sizeof(szKey), PRIZE_KEY_FORMAT, mission.nPhaseId);
    SetTextOf(set.spReward, m_pLocalizer ? m_pLocalizer->GetText(szKey, false) : TKtvString<char>());
}

int CDashboardWidgetControlMissions::OnWidgetClickMessageHandler(const CKtvVariant&)
{
    IDashboardWidgetProviderMissions::SWidgetMissionData mission;
    // The order matters: the provider is checked before the call, and bHasId is read only after
    // the call has filled the mission. If a condition fails nothing is posted, yet the result is
    // still 0.
    if (m_nClickMessageId > 0 && m_pMissionsProvider && m_pMissionsProvider->GetActiveMissionWidgetData(mission) &&
        mission.item.bHasId)
        PostFrameworkClickMessage(m_nClickMessageId, dashboard::ShowProviderItemPayload(true, mission.item.strId));
    return 0;
}
