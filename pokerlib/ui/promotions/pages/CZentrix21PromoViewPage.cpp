// The multiplier-21 page: its item's interface, daily attempts texts, end date, tier rows and refreshes.

#include "pokerlib/ui/promotions/pages/CZentrix21PromoViewPage.h"

#include <algorithm>
#include <cstdio>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

// Fills a promotion page with the daily attempts, an end date and one row per tier, on top of the
// generic page class that supplies the item, the object sets and the rows. The item's special
// interface is fetched on creation and again before the page becomes visible, and dropped when it
// is hidden; the refresh methods do nothing without it. A refresh writes the page's texts first
// and the tier rows last, and is triggered by two senderless messages while the page is visible.
TKtvString<char> CZentrix21PromoViewPage::DailyAttemptsText(int32_t nUsed, int32_t nAllowed)
{
    // Shows the attempt now under way, not the number used up: 2 used of 5 gives 3 of 5, while 5
    // of 5 stays at 5 instead of becoming 6. Widening before the addition keeps the largest 32-bit
    // count from overflowing.
    const int64_t nCurrent = std::min<int64_t>(static_cast<int64_t>(nUsed) + 1, nAllowed);
    return Fraction(nCurrent, nAllowed);
}

bool CZentrix21PromoViewPage::QueryZentrix21()
{
    // The pointer is overwritten in every case, so without an item or without the interface it
    // becomes null and no earlier one lingers.
    m_pZentrix21 = Item() ? static_cast<IPromotionProviderItemZentrix21*>(
                                Item()->QueryProviderItemInterface(IPromotionProviderItemZentrix21::IID))
                          : nullptr;
    return m_pZentrix21 != nullptr;
}

bool CZentrix21PromoViewPage::Create(IPromotionProviderItem* pItem,
                                     const std::shared_ptr<libzarn::IDisplayObject>& pagesContainer,
                                     CKtvObject* pDefinitions)
{
    // The order matters: the interface is queried only after the base has succeeded and an item is
    // there. An item without the interface makes creation fail, although the base part has already
    // run.
    return CGenericPromoGamesPromoViewPages::Create(pItem, pagesContainer, pDefinitions) && Item() && QueryZentrix21();
}

bool CZentrix21PromoViewPage::GetPageBannerDefinition(CKtvVariant& out)
{
    const CKtvVariant* pCustom = Item() ? Item()->GetPromotionProviderItemCustomDefData() : nullptr;
    const CKtvVariant* pBanner = pCustom ? dbread::Find(*pCustom, "cpViewBannerDef") : nullptr;
    if (!pBanner)
        return false;
    out = *pBanner;
    return true;
}

std::unique_ptr<CGenericPromoGamesPromoViewPages::SDisplayObjectsSet> CZentrix21PromoViewPage::CreateDisplayObjectsSet()
{
    // The refresh and the object look-up cast the set to this type; with the plain base set both
    // would return early.
    return std::make_unique<SZentrix21DisplayObjectsSet>();
}

std::unique_ptr<CGenericPromoGamesPromoViewPages::SItemDisplayObjectsSet>
CZentrix21PromoViewPage::CreateItemDisplayObjectsSet()
{
    return std::make_unique<SItemDisplayObjectsSet>();
}

void CZentrix21PromoViewPage::AssignAdditionalObjects(libzarn::IStage* pStage, int, SDisplayObjectsSet& set)
{
    auto* pSet = dynamic_cast<SZentrix21DisplayObjectsSet*>(&set);
    // The root's id is the prefix of both ids looked up below, so a root without an id cannot be
    // used.
    if (!pSet || !pStage || !set.spRoot || !set.spRoot->GetID())
        return;
    const TKtvString<char> strRootId = set.spRoot->GetID();
    auto text = [&](const char* pszSuffix) -> std::shared_ptr<libzarn::IDisplayObject> {
        std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(strRootId + pszSuffix, set.spRoot.get());
        // An object that is not a text field is treated as missing. A root id of "Page" leads to
        // "PageTextDailyAttemptsValue".
        return TextOf(spObject) ? spObject : nullptr;
    };
    pSet->spDailyAttemptsValue = text("TextDailyAttemptsValue");
    pSet->spDailyAttemptsReachedLimit = text("TextDailyAttemptsReachedLimit");
}

bool CZentrix21PromoViewPage::PageWillBecomeVisible()
{
    // Needed on every showing, because hiding the page clears the pointer.
    return QueryZentrix21();
}

void CZentrix21PromoViewPage::PageBecomingHidden()
{
    // The base runs first, while the interface pointer is still set.
    CGenericPromoGamesPromoViewPages::PageBecomingHidden();
    m_pZentrix21 = nullptr;
}

void CZentrix21PromoViewPage::UpdateViewData()
{
    auto* pSet = dynamic_cast<SZentrix21DisplayObjectsSet*>(CurrentSet());
    if (!pSet || !m_pZentrix21)
        return;
    const uint64_t ullPhaseEnd = m_pZentrix21->GetPromotionActivePhaseEndTime();
    uint64_t ullShown = ullPhaseEnd;
    // Once the phase has ended, an inactive item hides the whole page and stops the refresh, while
    // an active one goes on with the promotion's expiry date in place of the phase end.
    if (IsActivePhaseEnded(ullPhaseEnd)) {
        if (libzarn::ITextField* pInfo = TextOf(pSet->spInfoMessage)) {
            pInfo->SetTextLangId(InactivePhaseLangId());
            pSet->spInfoMessage->SetVisible(ShowsInactivePhaseMessage());
        }
        if (!Item() || !Item()->IsPromotionProviderItemActive(nullptr)) {
            SetVisible(pSet->spRoot, false);
            return;
        }
        ullShown = m_pZentrix21->GetPromotionExpireDate();
    }
    if (libzarn::ITextField* pExpired = TextOf(pSet->spExpired))
        pExpired->SetText(FormatEndDate(ullShown));
    const bool bCollecting = m_pZentrix21->IsActiveCollectingTokens();
    if (libzarn::ITextField* pValue = TextOf(pSet->spDailyAttemptsValue)) {
        // The attempts are read only while tokens are being collected. Otherwise the value is
        // hidden with its old text and the limit notice appears instead.
        if (bCollecting) {
            const auto [nUsed, nAllowed] = m_pZentrix21->GetDailyAttempts();
            pValue->SetText(DailyAttemptsText(nUsed, nAllowed));
        }
        pSet->spDailyAttemptsValue->SetVisible(bCollecting);
    }
    SetVisible(pSet->spDailyAttemptsReachedLimit, !bCollecting);
    UpdateTiersData();
}

void CZentrix21PromoViewPage::UpdateTiersData()
{
    SDisplayObjectsSet* pSet = CurrentSet();
    if (!pSet || !m_pZentrix21)
        return;
    const bool bPlayEnabled = IsPlayEnabled();
    const bool bPhaseEnded = IsActivePhaseEnded(m_pZentrix21->GetPromotionActivePhaseEndTime());
    for (size_t n = 0; n < pSet->vecRows.size(); ++n) {
        SItemDisplayObjectsSet* pRow = pSet->vecRows[n].get();
        if (!pRow)
            continue;
        // The row's index is the tier number, so the rows must be kept in tier order; a null row
        // is skipped without shifting the others.
        const int32_t nTier = static_cast<int32_t>(n);
        const int32_t nTokens = m_pZentrix21->GetAvailableTokensByTier(nTier);
        // After the phase a tier stays only while tokens are left: 0 tokens hide the row, 3 keep
        // it if the tier is available. During the phase a tier with 0 tokens still shows.
        const bool bShown = !(bPhaseEnded && nTokens == 0) && m_pZentrix21->IsTierAvailable(nTier);
        if (bShown) {
            if (libzarn::ITextField* pCounter = TextOf(pRow->spTokensCounter)) {
                // Room enough for any 32-bit value: "-2147483648" takes 11 characters plus the
                // terminator.
                char szTokens[16];
                std::snprintf(szTokens, sizeof(szTokens), "%d", nTokens);
                pCounter->SetText(szTokens);
            }
            if (pRow->spButton) {
                pRow->spButton->SetEnabled(bPlayEnabled);
                pRow->spButton->SetVisible(HasPromotionGamesManager());
            }
        }
        // Comes after the counter and button are filled, so a row that reappears already has
        // current values; a hidden row is left with its old ones.
        SetVisible(pRow->spRoot, bShown);
    }
}

int CZentrix21PromoViewPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Handled ahead of the visibility check, so a hidden page forgets its tables as well.
    if (nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        ForgetDatabaseTables();
        return MESSAGE_PASSED_ON;
    }
    if (!GetVisible() || !CurrentSet())
        return MESSAGE_PASSED_ON;
    // Of the messages with a sender, only the end of a click reaches the base class; the refresh
    // notices below must come without one.
    if (pSender)
        return nMessageId == libzarn::ZRM_LCLICK_END ? CGenericPromoGamesPromoViewPages::OnMessage(pSender, nMessageId, payload)
                                                     : MESSAGE_PASSED_ON;
    if (nMessageId == ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED ||
        nMessageId == ZRM_KTVPOKERLIB_DYNAMIC_PROMO_ACTIVATION_CHANGED) {
        // The lock lasts to the end of this block, so the texts and the tier rows are all updated
        // while it is held.
        CKtvStageLock lock(Stage());
        UpdateViewData();
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
