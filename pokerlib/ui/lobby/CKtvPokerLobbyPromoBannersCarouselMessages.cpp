// The carousel's messages (auto-advance from the end of each page change, the indicator, the dynamic category,
// the banners service's change notice, the reset at a disconnection, the pages' own messages) and the orientation
// calls. Display objects and the page list change under the stage lock.

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/pages/IPageSwitch.h"
#include "framework/displayobj/pages/IZarneloPageControl.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IKtvPokerPromoBannersService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"
#include "pokerlib/ui/lobby/IKtvPokerLobbyPromoBannerPage.h"

namespace ktvpokerlib {

namespace {

// Turns framework messages and orientation changes into page selections, list updates and resets
// of the carousel. OnMessage tries the carousel's own display objects first, then the dynamic
// category and the service's list notice, and offers what is left to the cached pages; a consumed
// answer ends that path. Auto-advance is a loop: a completed page change sets the root's timer,
// and its tick selects the next page, whose completion sets the timer again. The two orientation
// calls work as a pair, with m_nSelectedIndex carrying the selected page from one to the other.
bool ListsId(const CKtvVariant& ids, int nMessageId)
{
    for (size_t n = 0; n < dbread::VectorSize(&ids); ++n) {
        const CKtvVariant* pId = dbread::At(ids, n);
        if (dbread::IsNumber(pId) && dbread::Int64(pId) == nMessageId)
            return true;
    }
    return false;
}

} // namespace

int CKtvPokerLobbyPromoBannersCarousel::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                  const CKtvVariant& payload)
{
    // Own objects and the dynamic category count only while the carousel is shown and the message
    // has a sender; the pages below are offered messages in either state.
    if (m_bVisible && m_pObjects && pSender) {
        int nResult = MESSAGE_PASSED_ON;
        if (HandleOwnObjects(pSender, nMessageId, payload, nResult))
            return nResult;
        if (m_bDynamicCategory)
            HandleDynamicCategory(nMessageId, payload);
    }
    // The service's notice is recognised by having no sender, and it goes on to the pages
    // afterwards.
    if (m_bVisible && !pSender && nMessageId == IKtvPokerPromoBannersService::ZRM_KTVPOKERLIB_PROMO_BANNERS_LIST_UPDATED) {
        CKtvStageLock lock(m_pStage);
        UpdateBanners();
    }
    if (OfferToPages(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    if (nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED)
        ResetAfterDisconnection();
    return MESSAGE_PASSED_ON;
}

bool CKtvPokerLobbyPromoBannersCarousel::HandleOwnObjects(libzarn::IDisplayObject* pSender, int nMessageId,
                                                          const CKtvVariant& payload, int& nResult)
{
    CKtvStageLock lock(m_pStage);
    if (nMessageId == ZRM_PAGE_CHANGE_COMPLETED && pSender == m_pObjects->spPageSwitchObject.get()) {
        const int64_t nIndex = dbread::IsNumber(&payload) ? dbread::Int64(&payload) : -1;
        // The range is checked in 64 bits before narrowing, so a payload of 4294967296 gives -1
        // instead of wrapping to page 0.
        m_nSelectedIndex = nIndex >= 0 && nIndex < static_cast<int64_t>(m_vecPages.size()) ? static_cast<int>(nIndex) : -1;
        if (m_pObjects->pIndicator && m_nSelectedIndex >= 0)
            m_pObjects->pIndicator->SetSelectedPage(m_nSelectedIndex);
        // Setting the timer here, whatever started the change, makes the delay count from the
        // moment the page has settled.
        if (m_pObjects->spRoot)
            m_pObjects->spRoot->SetTimer(m_nSwitchDelayMs, false);
        nResult = MESSAGE_CONSUMED;
        return true;
    }
    if (nMessageId == ZRM_TIMER && pSender == m_pObjects->spRoot.get()) {
        const int nNext = m_nSelectedIndex + 1;
        // Wraps at the end: with 3 pages, index 2 gives 3 and so page 0, while index -1 (nothing
        // selected) also leads to page 0.
        SelectPage(nNext >= static_cast<int>(m_vecPages.size()) ? 0 : nNext);
        // The tick is not consumed, so the dynamic category and the pages still get it.
        return false;
    }
    if (nMessageId == ZRM_PAGE_CHANGED && m_pObjects->pIndicator && pSender == m_pObjects->spIndicatorObject.get()) {
        SelectPage(m_pObjects->pIndicator->GetSelectedPage());
        nResult = MESSAGE_CONSUMED;
        return true;
    }
    return false;
}

void CKtvPokerLobbyPromoBannersCarousel::HandleDynamicCategory(int nMessageId, const CKtvVariant& payload)
{
    const TKtvString<char> strBefore = m_strCategory;
    bool bMatched = false;
    if (m_nResponseMessageId != 0 && nMessageId == m_nResponseMessageId) {
        // With no categories to choose from, the response changes nothing and the listeners are
        // not tried either.
        if (m_vecCategoriesByResponse.empty())
            return;
        const int64_t nIndex = dbread::IsNumber(&payload) ? dbread::Int64(&payload) : -1;
        // An index outside the list, or a payload that is not a number, clears the category
        // instead of keeping the old one.
        const bool bInside = nIndex >= 0 && nIndex < static_cast<int64_t>(m_vecCategoriesByResponse.size());
        m_strCategory = bInside ? dbread::String(m_vecCategoriesByResponse[static_cast<size_t>(nIndex)].get())
                                : TKtvString<char>();
        bMatched = true;
    } else {
        for (const std::shared_ptr<CKtvVariant>& spListener : m_vecCategoryListeners) {
            // A listener is a pair of message ids and category: with ids 501 and 502, message 502
            // selects that category. Entries of another shape are skipped, and the first match
            // wins.
            if (!spListener || dbread::VectorSize(spListener.get()) != 2)
                continue;
            const CKtvVariant* pIds = dbread::At(*spListener, 0);
            if (!dbread::IsVector(pIds) || !ListsId(*pIds, nMessageId))
                continue;
            m_strCategory = dbread::String(dbread::At(*spListener, 1));
            bMatched = true;
            break;
        }
    }
    if (!bMatched)
        return;
    CKtvStageLock lock(m_pStage);
    // Any match updates the banners, even when the category stays the same; the notice below is
    // posted only for a real change.
    UpdateBanners();
    if (m_strCategory != strBefore && m_pObjects && m_pObjects->spPageSwitchObject)
        m_pObjects->spPageSwitchObject->PostFrameworkMessage(ZRM_KTVPOKERLIB_PROMO_BANNERS_CATEGORY_CHANGED,
                                                             CKtvVariant(m_strCategory));
}

int CKtvPokerLobbyPromoBannersCarousel::OfferToPages(libzarn::IDisplayObject* pSender, int nMessageId,
                                                     const CKtvVariant& payload)
{
    // Pages are asked in order of banner type, then of creation within the cache, and the first to
    // consume the message keeps it from the rest.
    for (auto& [nType, cache] : m_mapPageCache) {
        for (std::unique_ptr<IKtvPokerLobbyPromoBannerPage>& upPage : cache.vecInstances) {
            if (upPage->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
                return MESSAGE_CONSUMED;
        }
    }
    return MESSAGE_PASSED_ON;
}

void CKtvPokerLobbyPromoBannersCarousel::ResetAfterDisconnection()
{
    CKtvStageLock lock(m_pStage);
    // The adapter goes first, so that the page switch is not left asking for pages of a list being
    // emptied. The instances in m_mapPageCache are not erased here.
    AttachAdapter(false);
    HideBanners();
    m_vecPages.clear();
    m_nSelectedIndex = -1;
}

void CKtvPokerLobbyPromoBannersCarousel::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CKtvStageLock lock(m_pStage);
    m_bOrientationChangeInProgress = true;
    for (auto& [nType, cache] : m_mapPageCache) {
        for (std::unique_ptr<IKtvPokerLobbyPromoBannerPage>& upPage : cache.vecInstances)
            upPage->OnBeforeOrientationChanged(eOrientation);
    }
    // m_bVisible and m_nSelectedIndex stay as they are, because OnOrientationChanged reads both to
    // bring the same page back.
    if (m_bVisible && m_pObjects) {
        StopTimer();
        if (m_pObjects->spRoot)
            m_pObjects->spRoot->SetVisible(false);
        AttachAdapter(false);
    }
}

void CKtvPokerLobbyPromoBannersCarousel::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                              libzarn::IStage* pStage)
{
    // The new stage must be kept before the lock is taken, since the lock is made on m_pStage.
    if (pStage)
        KeepStage(pStage);
    CKtvStageLock lock(m_pStage);
    if (m_bVisible) {
        AssignObjects(m_pStage);
        if (m_pObjects) {
            // Pages get their new parent and orientation before the adapter is attached again, so
            // the page switch meets them already moved.
            for (auto& [nType, cache] : m_mapPageCache) {
                for (std::unique_ptr<IKtvPokerLobbyPromoBannerPage>& upPage : cache.vecInstances) {
                    upPage->SetParentContainer(PageParent());
                    upPage->OnOrientationChanged(eOrientation, m_pStage);
                }
            }
            AttachAdapter(true);
            const int nRemembered = m_nSelectedIndex;
            if (nRemembered >= 0) {
                // The index is cleared first, so the remembered page is selected afresh and not
                // taken for the current one.
                m_nSelectedIndex = -1;
                SelectPage(nRemembered);
            }
            ShowRoot(!m_vecPages.empty());
            SetupPageIndicatorControl();
            if (m_bDynamicCategory && m_nRequestMessageId > 0 && m_pStage)
                m_pStage->PostFrameworkMessage(m_nRequestMessageId, CKtvVariant());
        }
    } else {
        for (auto& [nType, cache] : m_mapPageCache) {
            for (std::unique_ptr<IKtvPokerLobbyPromoBannerPage>& upPage : cache.vecInstances) {
                // While hidden, the pages still learn the orientation but are given no parent.
                upPage->SetParentContainer(nullptr);
                upPage->OnOrientationChanged(eOrientation, m_pStage);
            }
        }
    }
    m_bOrientationChangeInProgress = false;
}

} // namespace ktvpokerlib
