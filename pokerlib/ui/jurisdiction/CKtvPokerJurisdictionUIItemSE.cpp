/*
 * Combines the Swedish login clock with the link buttons; the shared helpers find the objects and
 * run the clock.
 */
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemSE.h"

namespace ktvpokerlib {

using namespace jurisdictionui;

CKtvPokerJurisdictionUIItemSE::~CKtvPokerJurisdictionUIItemSE()
{
    HideForDestruction();
}

void CKtvPokerJurisdictionUIItemSE::LookUpObjects(libzarn::IStage& stage, SKtvJurisdictionObjectsSE& set)
{
    set.pButtonsContainer = Find(stage, SpecialButtonsContainerId("SE").c_str());
    LookUpLoginClock(stage, set);
    // The buttons are searched for on the whole stage, so they can be found even if their
    // container is not.
    set.vecButtons = FindSpecialActionButtons(stage, "SE");
}

void CKtvPokerJurisdictionUIItemSE::ShowObjects(bool bShow)
{
    if (!m_pObjects)
        return;
    // Starts or stops with the same flag that sets the containers' visibility.
    ShowLoginClock(bShow, CLOCK_PERIOD_MS);
    SetVisible(m_pObjects->pLoginContainer, bShow);
    SetVisible(m_pObjects->pButtonsContainer, bShow);
}

int CKtvPokerJurisdictionUIItemSE::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    // Messages without a target never reach the clock.
    if (!pTarget || !m_pStage || !m_pObjects)
        return MESSAGE_PASSED_ON;
    return OnLoginClockTick(pTarget, nId);
}

} // namespace ktvpokerlib
