/*
 * Supplies the Estonian item's single feature, the login clock, by handing lookup, display and
 * ticks to the shared clock helpers.
 */
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemEE.h"

namespace ktvpokerlib {

using namespace jurisdictionui;

CKtvPokerJurisdictionUIItemEE::~CKtvPokerJurisdictionUIItemEE()
{
    HideForDestruction();
}

void CKtvPokerJurisdictionUIItemEE::LookUpObjects(libzarn::IStage& stage, SKtvJurisdictionObjectsEE& set)
{
    LookUpLoginClock(stage, set);
}

void CKtvPokerJurisdictionUIItemEE::ShowObjects(bool bShow)
{
    // Without a current record there is nothing to show or hide.
    if (!m_pObjects)
        return;
    ShowLoginClock(bShow, CLOCK_PERIOD_MS);
    SetVisible(m_pObjects->pLoginContainer, bShow);
}

int CKtvPokerJurisdictionUIItemEE::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    // The clock gets only messages with a target, and only while a stage and a record exist.
    if (!pTarget || !m_pStage || !m_pObjects)
        return MESSAGE_PASSED_ON;
    return OnLoginClockTick(pTarget, nId);
}

} // namespace ktvpokerlib
