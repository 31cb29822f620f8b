/*
 * Drives the French counter from the time-limit table: the text gives the elapsed time, while its
 * colour follows the time left. Lookup also reads the colour steps from the counter container's
 * tag. A limit update runs ShowObjects again, which decides anew whether the limit-related objects
 * are visible and refreshes the text.
 */
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemFR.h"

#include "framework/base/SColor.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBTimeLimitFr.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

using namespace jurisdictionui;

CKtvPokerJurisdictionUIItemFR::CKtvPokerJurisdictionUIItemFR() : m_spDatabase(AppDatabase())
{
    // Assigned in the body because m_pTimeLimitTable is declared before m_spDatabase and so is
    // initialised before the database pointer is set.
    m_pTimeLimitTable = AppTable<IKtvPokerDBTimeLimitFr>(m_spDatabase.get());
}

CKtvPokerJurisdictionUIItemFR::~CKtvPokerJurisdictionUIItemFR()
{
    HideForDestruction();
}

void CKtvPokerJurisdictionUIItemFR::LookUpObjects(libzarn::IStage& stage, SKtvJurisdictionObjectsFR& set)
{
    set.pButtonsContainer = Find(stage, SpecialButtonsContainerId("FR").c_str());
    // The buttons are searched for inside their container, so without it the list stays empty.
    if (set.pButtonsContainer)
        set.vecButtons = FindSpecialActionButtons(stage, "FR", set.pButtonsContainer);
    set.pCounterContainer = Find(stage, "timeLImitCounterFRContainer");
    if (set.pCounterContainer) {
        set.pCounterWidget = Find(stage, "timeLImitCounterFRWidget");
        set.pCounterText = FindText(stage, "timeLImitCounterFRText");
        // The steps are read once and kept for later lookups; an empty result is tried again at
        // the next one. A tag that is not a map gives no steps.
        if (m_vecTimeLimitColors.empty())
            m_vecTimeLimitColors = ReadTimeLimitColors(dbread::IsMap(&set.pCounterContainer->GetTag())
                                                           ? dbread::Find(set.pCounterContainer->GetTag(),
                                                                          TIME_LIMIT_COLORS_KEY)
                                                           : nullptr);
    }
    set.pTopBarContainer = Find(stage, "FRJurisdictionExtendedTopBarContainer");
    set.pInterdictionContainer = Find(stage, "FRJurisdictionInterdictionContainer");
}

void CKtvPokerJurisdictionUIItemFR::ShowObjects(bool bShow)
{
    if (!m_pObjects)
        return;
    SetVisible(m_pObjects->pButtonsContainer, bShow);
    // A missing table counts as limited, so the objects are shown, but the counter text is then
    // left as it is.
    const bool bLimited = bShow && (!m_pTimeLimitTable || m_pTimeLimitTable->IsTimeLimitSet());
    if (m_pObjects->pCounterText) {
        // The text is refreshed before it becomes visible, so an old value does not appear first.
        if (bLimited)
            UpdateTimeElapsedText();
        m_pObjects->pCounterText->SetVisible(bLimited);
    }
    SetVisible(m_pObjects->pCounterContainer, bLimited);
    SetVisible(m_pObjects->pTopBarContainer, bLimited);
    SetVisible(m_pObjects->pInterdictionContainer, bLimited);
}

void CKtvPokerJurisdictionUIItemFR::UpdateTimeElapsedText()
{
    if (!m_pTimeLimitTable || !m_pObjects || !m_pObjects->pCounterText)
        return;
    const int32_t nElapsed = m_pTimeLimitTable->GetTimeElapsedValue();
    // A negative elapsed value is shown as zero: -5 is formatted as 0.
    m_pObjects->pCounterText->SetText(CDateTimeUtil::FormatTimeLeft(nElapsed > 0 ? nElapsed : 0, true, true));
    if (m_vecTimeLimitColors.empty())
        return;
    const libzarn::SColor color(TimeLimitColor(m_vecTimeLimitColors, m_pTimeLimitTable->GetTimeLeftValue()));
    m_pObjects->pCounterText->SetColor(color);
    if (m_pObjects->pCounterWidget)
        m_pObjects->pCounterWidget->SetColor(color);
}

int CKtvPokerJurisdictionUIItemFR::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    // The visibility test matters for the update below, which would otherwise show an item that
    // had been hidden.
    if (!m_pStage || !m_pObjects || !m_bVisible)
        return MESSAGE_PASSED_ON;
    if (pTarget) {
        if (nId != libzarn::ZRM_LCLICK_END)
            return MESSAGE_PASSED_ON;
        int nPopup = 0;
        if (pTarget == m_pObjects->pCounterContainer)
            nPopup = ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOW;
        else if (pTarget == m_pObjects->pInterdictionContainer)
            nPopup = ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOW;
        // The click landed on some other object, so others may still handle it.
        if (!nPopup)
            return MESSAGE_PASSED_ON;
        m_pStage->PostFrameworkMessage(nPopup, CKtvVariant());
        return MESSAGE_CONSUMED;
    }
    if (nId == ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED) {
        CKtvStageLock lock(m_pStage);
        // Passing true does not force the counter on: if the limit is no longer set, this call
        // hides it.
        ShowObjects(true);
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
