// The multiplier banner page's showing, orientation changes, timers, click and notices.

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/CZentrixPromoBannerPage.h"

namespace ktvpokerlib {

namespace {

// Drives when the page is drawn: showing and rotating assign the objects for the orientation,
// refresh background and promotion data, and reveal the root last. Timer ticks, clicks and notices
// all enter through OnMessage, which hands them to the update methods while the page is visible.
// The work runs under the stage lock, and m_bVisible and m_pRecord are the state that the paths
// share.
constexpr const char* SUFFIX_COUNTDOWN = "CountdownContainer";
constexpr const char* SUFFIX_TIME_BASED = "TimeBasedContainer";

} // namespace

bool CZentrixPromoBannerPage::Show(bool bShow)
{
    // True is returned only when the visibility really changed.
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (!bShow) {
        SetTimer(SUFFIX_TIME_BASED, 0, false);
        SetTimer(SUFFIX_COUNTDOWN, 0, false);
        if (m_pRecord && m_pRecord->spRoot)
            m_pRecord->spRoot->SetVisible(false);
        m_bVisible = false;
        return true;
    }
    AssignObjects(m_pStage, DeviceOrientation());
    // The assigned objects may differ from the last ones, so the remembered type is dropped and
    // ApplyGameType lays them out again.
    m_strLastGameType.clear();
    // m_bVisible stays false here, so OnMessage will not act on a later update notice.
    if (m_bHideWhenNotActive && !IsPromoActive())
        return false;
    SetBannerBackgroundImage();
    UpdatePromotionData();
    if (m_pRecord && m_pRecord->spRoot)
        m_pRecord->spRoot->SetVisible(true);
    m_bVisible = true;
    return true;
}

// The timers must be stopped here, while m_pRecord still names the old orientation's objects.
// m_bVisible stays true, which tells OnOrientationChanged to bring the page back.
void CZentrixPromoBannerPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pRecord)
        return;
    SetTimer(SUFFIX_TIME_BASED, 0, false);
    SetTimer(SUFFIX_COUNTDOWN, 0, false);
    if (m_pRecord->spRoot)
        m_pRecord->spRoot->SetVisible(false);
}

void CZentrixPromoBannerPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                   libzarn::IStage* pStage)
{
    // The stage is taken over even while hidden, so that the next Show uses it.
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage, static_cast<int>(eOrientation));
    m_strLastGameType.clear();
    SetBannerBackgroundImage();
    UpdatePromotionData();
    if (m_pRecord && m_pRecord->spRoot)
        m_pRecord->spRoot->SetVisible(true);
}

void CZentrixPromoBannerPage::OnClick()
{
    if (!m_pItem)
        return;
    IPromotionProviderItemZentrixPromo::DataPtr spData = m_pItem->GetActiveJPGameData();
    // Without active game data the click broadcasts nothing, though OnMessage still consumes it.
    if (spData)
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX_PROMO_BANNER_PLAY,
                                                                 CKtvVariant(static_cast<int>(spData->m_iTemplateId)));
}

int CZentrixPromoBannerPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Loader notices come before the visibility test, so they are handled for a hidden page too.
    if (HandleLoaderNotice(pSender, nMessageId, payload))
        return MESSAGE_CONSUMED;
    // The page's state is shared with its showing, which the page switch may ask for on the render thread under
    // the stage's lock.
    CKtvStageLock lock(m_pStage);
    if (!m_bVisible || !m_pRecord)
        return MESSAGE_PASSED_ON;
    if (nMessageId == libzarn::ZRM_STAGE_TIMER && pSender) {
        if (pSender == Child(SUFFIX_COUNTDOWN).get()) {
            ShowCountDownTimer();
            return MESSAGE_CONSUMED;
        }
        if (pSender == Child(SUFFIX_TIME_BASED).get()) {
            UpdateTimebasedTimer();
            return MESSAGE_CONSUMED;
        }
    }
    if (nMessageId == libzarn::ZRM_LCLICK_END && pSender && pSender == m_pRecord->spRoot.get()) {
        OnClick();
        return MESSAGE_CONSUMED;
    }
    // Only notices without a sender go further; they are passed on even after being handled.
    if (pSender)
        return MESSAGE_PASSED_ON;
    if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED) {
        UpdatePromotionData();
    } else if (nMessageId == ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED) {
        if (m_bHideWhenNotActive && !IsPromoActive()) {
            // Show takes the stage lock again while it is held here, so the lock has to allow
            // nesting on one thread.
            Show(false);
        } else {
            UpdatePromotionData();
        }
    } else if (nMessageId == IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED ||
               nMessageId == IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_RESTARTED) {
        SetBannerBackgroundImage();
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
