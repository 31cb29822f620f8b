// The multiplier-21 banner page's showing, orientation changes, click and notices, and what it hands to its
// progress control.

#include <limits>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/CZentrix21BannerPage.h"
#include "pokerlib/ui/zentrix/zentrix21/CZentrix21ProgressBarCtrl.h"

namespace ktvpokerlib {

// Drives the page through showing, turning and messages, and passes each of these on to the
// progress control. Show finds the promotion item and sets the category before it refreshes the
// display, and hiding drops the item first. OnMessage offers a message to the loader, then to the
// visible page and last to the progress control, and stops at the first one that consumes it.
// Showing and message handling may come from different threads, so both take the stage lock.
bool CZentrix21BannerPage::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (!bShow) {
        ForgetItem();
        if (m_upProgress)
            m_upProgress->Show(false);
        if (m_pRecord && m_pRecord->spRoot)
            m_pRecord->spRoot->SetVisible(false);
        m_bVisible = false;
        return true;
    }
    FindItem();
    AssignObjects(m_pStage, DeviceOrientation());
    // This test needs the item from FindItem. When it fails, the root is not shown and m_bVisible
    // stays false, so a later Show(true) runs the whole check again.
    if (m_bHideWhenNotActive && !IsPromoActive())
        return false;
    const CKtvVariant* pParent = dbread::Find(m_varShowParams, "__parentData__");
    SetCategory(pParent ? dbread::String(dbread::Find(*pParent, "gameTypeCategory")) : TKtvString<char>());
    SetBannerBackgroundImage();
    UpdatePromotionData();
    // The control may still hang on the root of another orientation, so it is moved to the current
    // one before it is shown.
    if (m_upProgress && m_pRecord)
        m_upProgress->SetParentContainer(m_pRecord->spRoot);
    if (!m_bDashboardBanner && !m_bPromotionsViewBanner)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_SHOWN, CKtvVariant());
    if (m_upProgress)
        m_upProgress->Show(true);
    if (m_pRecord && m_pRecord->spRoot)
        m_pRecord->spRoot->SetVisible(true);
    m_bVisible = true;
    return true;
}

void CZentrix21BannerPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // The control is told of the turn even when the page is hidden, so that its own state follows
    // the orientation.
    if (m_upProgress)
        m_upProgress->OnBeforeOrientationChanged(eOrientation);
    if (m_bVisible && m_pRecord && m_pRecord->spRoot)
        m_pRecord->spRoot->SetVisible(false);
}

void CZentrix21BannerPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                libzarn::IStage* pStage)
{
    if (pStage)
        m_pStage = pStage;
    // m_bVisible was left true by the step before the turn, and this is where the page comes back.
    // The control is attached to the new root before it gets its own notice below.
    if (m_bVisible && m_pStage) {
        AssignObjects(m_pStage, static_cast<int>(eOrientation));
        SetBannerBackgroundImage();
        UpdatePromotionData();
        if (m_pRecord && m_pRecord->spRoot)
            m_pRecord->spRoot->SetVisible(true);
        if (m_upProgress && m_pRecord)
            m_upProgress->SetParentContainer(m_pRecord->spRoot);
    }
    if (m_upProgress)
        m_upProgress->OnOrientationChanged(eOrientation, m_pStage);
}

int CZentrix21BannerPage::OnVisibleMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // A click on the root is consumed even without a promotion item; in that case no message is
    // sent to open the promotion.
    if (nMessageId == libzarn::ZRM_LCLICK_END && pSender && pSender == m_pRecord->spRoot.get()) {
        if (m_pItem)
            libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_SHOW_PROMOTION,
                                                                     CKtvVariant("zentrix21"));
        return MESSAGE_CONSUMED;
    }
    // Only the page's own container may change the category, and a repeated category causes no
    // refresh.
    if (nMessageId == ZRM_KTVPOKERLIB_PROMO_BANNERS_CATEGORY_CHANGED && pSender &&
        pSender == m_spParentContainer.get() && payload.GetType() == CKtvVariant::Type::STRING &&
        payload.AsString() != m_strCategory) {
        CKtvStageLock lock(m_pStage);
        SetCategory(payload.AsString());
        UpdatePromotionData();
    } else if ((nMessageId == ZRM_KTVPOKERLIB_ZENTRIX21_SELECTED_GAME ||
                nMessageId == ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_UPDATE) &&
               m_pItem) {
        // A queue id outside 32 bits names no queue.
        const uint64_t nQueue = dbread::IsNumber(&payload) && dbread::Int64(&payload) >= 0 ? dbread::UInt64(&payload)
                                                                                            : UINT64_MAX;
        // A payload that is negative or not a number became UINT64_MAX and fails the range test
        // below. The test comes before the cast, which would otherwise turn 4294967301 into queue
        // 5. OnMessage already holds this lock, so it must allow being taken again by the same
        // thread.
        CKtvStageLock lock(m_pStage);
        m_bEligibleGame = nQueue <= std::numeric_limits<uint32_t>::max() &&
                          m_pItem->IsEligibleGame(static_cast<uint32_t>(nQueue));
        UpdatePromotionData();
    } else if (!pSender && (nMessageId == IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED ||
                            nMessageId == IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_RESTARTED)) {
        SetBannerBackgroundImage();
    } else if (!pSender && nMessageId == ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED) {
        if (IsPromoActive() || !m_bHideWhenNotActive) {
            CKtvStageLock lock(m_pStage);
            UpdatePromotionData();
        } else {
            // Hiding drops the item, so nothing after this call may use it. The message still goes
            // on to the progress control.
            Show(false);
        }
    }
    return MESSAGE_PASSED_ON;
}

int CZentrix21BannerPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (HandleLoaderNotice(pSender, nMessageId, payload))
        return MESSAGE_CONSUMED;
    {
        // The page's state is shared with its showing, which the page switch may ask for on the render thread
        // under the stage's lock.
        CKtvStageLock lock(m_pStage);
        if (m_bVisible && m_pRecord && OnVisibleMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
    }
    // Reached for a hidden page as well, so the control gets messages regardless of the page's
    // visibility.
    if (m_upProgress && m_upProgress->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    if (nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED)
        ForgetItem();
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
