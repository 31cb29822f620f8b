// The table's small popups of the window arrangement, the nudges and the loyalty overview: the tiling popup made on
// the modal stage at its first call, the cascade asked of the tiling manager, and the notification nudge and the
// loyalty brief-info popup made on the layout stage.

#include "framework/stage/CStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/tiling/FindGameModulesTilingManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"
#include "pokerlib/ui/notifications/CKtvNotificationNudgeCtrl.h"
#include "pokerlib/ui/tabs/CKtvWindowsTilingPopup.h"

namespace ktvpokerlib {

// The new popup goes into the member only after CreateRegisteredView succeeds, so a failed attempt
// leaves the member empty and the next call tries again from the start.
int CKtvPokerTableBase::ShowTilingPopup()
{
    // One window for all tables: nothing to arrange.
    if (m_spOneWindowModeManager)
        return 0;
    auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveModalStageByCurrentOrientation());
    if (!pStage)
        return 0;
    // The handlers' mutex is taken before the stage's lock, the same order in which messages reach
    // their handlers; taken the other way round, two threads could each wait for the other. Both
    // stay held until the popup is shown.
    std::lock_guard<std::recursive_mutex> handlersLock(m_mutexMessageHandlers);
    CKtvStageLock stageLock(pStage);
    if (!m_spTilingPopup) {
        auto spPopup = std::make_shared<CKtvWindowsTilingPopup>(m_nGameModuleId);
        if (!CreateRegisteredView(pStage, "tablesTilingPopup", spPopup, spPopup, TABLE_STAGE_MODAL))
            return 0;
        m_spTilingPopup = spPopup;
    }
    m_spTilingPopup->Show(true);
    return 0;
}

int CKtvPokerTableBase::CascadeTableWindows()
{
    if (IKtvPokerGameModulesTilingManager* pManager = FindGameModulesTilingManager())
        pManager->CascadeWindows(m_nGameModuleId);
    return 0;
}

int CKtvPokerTableBase::OnTilingPopupShown()
{
    // The layer gets a raw pointer while the table keeps ownership. The first argument is the item
    // now shown, the second the one now hidden.
    if (m_spTilingPopup)
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(m_spTilingPopup.get(), nullptr);
    return 0;
}

int CKtvPokerTableBase::ShowNotificationNudge(const CKtvVariant& nudge)
{
    if (!IsAllowedToShowNotitificationNudge())
        return 0;
    // A second owner of the control, copied under the mutex, so that ShowWithParams below runs
    // after both the mutex and the stage's lock are released and the control still cannot be
    // destroyed meanwhile.
    std::shared_ptr<CKtvNotificationNudgeCtrl> spNudge;
    {
        std::lock_guard<std::recursive_mutex> handlersLock(m_mutexMessageHandlers);
        if (!m_spNotificationNudge) {
            // The stage is needed only to make the control: once it exists, a nudge is shown
            // without looking for a stage.
            auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveLayoutStageByCurrentOrientation());
            if (!pStage)
                return 0;
            auto spNew = std::make_shared<CKtvNotificationNudgeCtrl>();
            CKtvStageLock stageLock(pStage);
            if (!CreateRegisteredView(pStage, "notificationNudgeCtrl", spNew, spNew, TABLE_STAGE_LAYOUT))
                return 0;
            m_spNotificationNudge = spNew;
        }
        spNudge = m_spNotificationNudge;
    }
    // Every permitted call passes its own parameters to the same control, so a second nudge reuses
    // the first one's object.
    spNudge->ShowWithParams(nudge);
    return 0;
}

int CKtvPokerTableBase::ShowLoyaltyBriefInfoPopup()
{
    std::shared_ptr<CKtvPokerLoyaltyBriefInfoPopup> spPopup;
    {
        std::lock_guard<std::recursive_mutex> handlersLock(m_mutexMessageHandlers);
        if (!m_spLoyaltyBriefInfoPopup) {
            auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveLayoutStageByCurrentOrientation());
            if (!pStage)
                return 0;
            auto spNew = std::make_shared<CKtvPokerLoyaltyBriefInfoPopup>();
            CKtvStageLock stageLock(pStage);
            // The flag is read only when the popup is made: if it changes later, the existing
            // popup stays in the container it was created with.
            const char* pszContainer = m_bUseLoyalty2026 ? "loyalty2026BriefInfoPopup" : "loyaltyBriefInfoPopup";
            if (!CreateRegisteredView(pStage, pszContainer, spNew, spNew, TABLE_STAGE_LAYOUT))
                return 0;
            m_spLoyaltyBriefInfoPopup = spNew;
        }
        spPopup = m_spLoyaltyBriefInfoPopup;
    }
    // A popup already on screen is left alone, so repeated requests do not run Show again.
    if (!spPopup->GetVisible())
        spPopup->Show(true);
    return 0;
}

int CKtvPokerTableBase::OnLoyaltyBriefInfoPopupShown(bool bShown)
{
    if (bShown)
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(m_spLoyaltyBriefInfoPopup.get(), nullptr);
    else
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(nullptr, m_spLoyaltyBriefInfoPopup.get());
    return 0;
}

} // namespace ktvpokerlib
