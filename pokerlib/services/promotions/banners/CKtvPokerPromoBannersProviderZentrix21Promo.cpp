// The multiplier-21 banner: the item's two faces found late, the re-evaluation on the promotion's updates and the
// player's opt-in status.

#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderZentrix21Promo.h"

#include "framework/base/ILibZarneloUnknown.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"

namespace ktvpokerlib {

// Ties a banner to a promotion item that may not exist yet when the provider starts. Start looks
// for the item and succeeds even without it; later promotion updates repeat the search until it is
// found. Each relevant message then goes through ReportActivityChange, which compares IsActive
// with the last reported value. Stop drops the item, so a new Start searches again.
CKtvPokerPromoBannersProviderZentrix21Promo::CKtvPokerPromoBannersProviderZentrix21Promo()
    : CKtvPokerPromoBannersProviderPromotionBase(PROMO_BANNERS_PROVIDER_ZENTRIX21, {"dashboard"})
{
}

bool CKtvPokerPromoBannersProviderZentrix21Promo::Initialize(const CKtvVariant& config)
{
    if (!InitializeCommon(config))
        return false;
    m_bInitialised = true;
    return true;
}

void CKtvPokerPromoBannersProviderZentrix21Promo::Destroy()
{
    ClearState();
    m_pItem = nullptr;
    m_pGenericItem = nullptr;
}

void CKtvPokerPromoBannersProviderZentrix21Promo::FindItem()
{
    void* pItem = nullptr;
    if (!m_pPromotions || !m_pPromotions->QueryProviderItem(IPromotionProviderItemZentrix21::IID, false, &pItem) ||
        !pItem)
        return;
    auto* pZentrix21 = static_cast<IPromotionProviderItemZentrix21*>(pItem);
    void* pGeneric = nullptr;
    if (!pZentrix21->QueryInterface(libzarn::ILibZarneloUnknown::IID, &pGeneric) || !pGeneric)
        return;
    // Both pointers are set together, only after both queries have succeeded. A half-found item
    // therefore leaves m_pItem null, which is what OnMessage tests before searching again.
    m_pItem = pZentrix21;
    m_pGenericItem = static_cast<IPromotionProviderItem*>(pGeneric);
}

bool CKtvPokerPromoBannersProviderZentrix21Promo::Start()
{
    if (!m_bInitialised || m_bStarted)
        return false;
    FindItem();
    MarkStarted();
    return true;
}

bool CKtvPokerPromoBannersProviderZentrix21Promo::Stop()
{
    const bool bStopped = CKtvPokerPromoBannersProviderPromotionBase::Stop();
    // The references go only when the base really stopped; a call on a provider that is not
    // started changes nothing.
    if (bStopped) {
        m_pItem = nullptr;
        m_pGenericItem = nullptr;
    }
    return bStopped;
}

bool CKtvPokerPromoBannersProviderZentrix21Promo::IsActive()
{
    return m_pItem && m_pGenericItem && m_pGenericItem->IsPromotionProviderItemActive(nullptr) &&
           m_pItem->IsActiveCollectingTokens() && IsOpenToPlayer();
}

int CKtvPokerPromoBannersProviderZentrix21Promo::OnMessage(libzarn::IDisplayObject* pSender, int nId,
                                                           const CKtvVariant&)
{
    if (pSender || !m_bInitialised)
        return MESSAGE_PASSED_ON;
    if (nId == ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED) {
        // The search precedes the report, so an item that has just appeared already counts in this
        // comparison. Without a start no search is made, which keeps a stopped provider inactive.
        if (m_bStarted && !m_pItem)
            FindItem();
        ReportActivityChange();
    } else if (nId == ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED) {
        ReportActivityChange();
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
