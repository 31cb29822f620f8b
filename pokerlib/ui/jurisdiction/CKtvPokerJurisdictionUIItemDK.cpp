/*
 * Gathers the Danish clock, button and top bar objects for the current orientation, then shows or
 * hides them together. The orientation decides which clock objects enter the record, so
 * ShowObjects and the tick handling need no orientation check of their own.
 */
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemDK.h"

#include "framework/app/CDevice.h"

namespace ktvpokerlib {

using namespace jurisdictionui;

CKtvPokerJurisdictionUIItemDK::~CKtvPokerJurisdictionUIItemDK()
{
    HideForDestruction();
}

void CKtvPokerJurisdictionUIItemDK::LookUpObjects(libzarn::IStage& stage, SKtvJurisdictionObjectsDK& set)
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device object the layout counts as landscape.
    const bool bLandscape =
        !pDevice || pDevice->GetDeviceOrientation() == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    set.pButtonsContainer = Find(stage, SpecialButtonsContainerId("DK").c_str());
    // Only the clock's ids depend on orientation; the other objects have the same ids in both.
    if (bLandscape)
        LookUpLoginClock(stage, set);
    else
        LookUpLoginClock(stage, set, "extended_top_bar_login_duration_container", "extended_top_bar_login_duration_text");
    set.vecButtons = FindSpecialActionButtons(stage, "DK");
    set.pTopBarContainer = Find(stage, "DKJurisdictionExtendedTopBarContainer");
}

void CKtvPokerJurisdictionUIItemDK::ShowObjects(bool bShow)
{
    if (!m_pObjects)
        return;
    ShowLoginClock(bShow, CLOCK_PERIOD_MS);
    SetVisible(m_pObjects->pLoginContainer, bShow);
    SetVisible(m_pObjects->pButtonsContainer, bShow);
    SetVisible(m_pObjects->pTopBarContainer, bShow);
}

int CKtvPokerJurisdictionUIItemDK::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    // A message without a target is passed on before the clock sees it.
    if (!pTarget || !m_pStage || !m_pObjects)
        return MESSAGE_PASSED_ON;
    return OnLoginClockTick(pTarget, nId);
}

} // namespace ktvpokerlib
