/*
 * Promotion items are served by IID from four pointers that start out null, so a fresh helper
 * offers nothing until a test points them at its own item objects. The items answer from public
 * fields that a test may change at any time; the helper neither owns nor copies them, so each must
 * outlive its use. The active-only flag of a lookup counts for the boost item alone; the other
 * three are returned whatever they say about their own activity.
 */
#pragma once
// The promotions helper of the multiplier play page with the items it asks for (daily specials, launch
// promotion, boost, bingo), whose answers tests set; an item set to null is not offered.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/IZentBoostPromotionProviderItem.h"

namespace ktvpokertest {

class CPlayPageDailyItem : public ktvpokerlib::IDailySpecialsPromotionProviderItem {
public:
    // The reference is to the member itself, so a caller that keeps it sees later changes of
    // m_spEvent, which is null until a test sets it.
    const std::shared_ptr<EventRecord>& GetTodayEventRecordPtr() override { return m_spEvent; }
    bool HasActivePromoTodayByGameTags(const std::vector<TKtvString<char>>&, int32_t) override { return false; }
    bool IsActivePromoGameTodayById(uint32_t, int32_t) override { return false; }

    std::shared_ptr<EventRecord> m_spEvent;
};

class CPlayPageLaunchItem : public ktvpokerlib::IPromotionProviderItemZentrixPromo {
public:
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter*) override { return m_bActive; }
    bool IsTimeBased() override { return false; }
    DataPtr GetActiveJPGameData() override { return {}; }
    DataPtr GetNextAvailableTimeBasedJPGameData() override { return {}; }
    uint64_t GetNextRoundStartsTime() override { return 0; }
    int GetActiveJPGameId() override { return 0; }
    bool HasJPEntriesData() override { return true; }
    // Only the key counts here: an id mapped to a null pointer is available, yet
    // GetPromotionDataBySngId gives null for it. Neither method looks at m_bActive.
    bool IsZentrixGameAvailableForPromo(uint32_t nQueueId) override { return m_mapData.count(nQueueId) != 0; }
    DataPtr GetPromotionDataBySngId(uint32_t nQueueId) override
    {
        const auto it = m_mapData.find(nQueueId);
        return it == m_mapData.end() ? nullptr : it->second;
    }

    bool m_bActive = true;
    std::map<uint32_t, DataPtr> m_mapData;
};

class CPlayPageBoostItem : public ktvpokerlib::IZentBoostPromotionProviderItem {
public:
    // This and the dates-only question read the same flag, so the item cannot answer them
    // differently; the filter is ignored.
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter*) override { return m_bByDates; }
    bool IsPromotionProviderItemActiveByDatesOnly() override { return m_bByDates; }
    bool IsPromotionAssetsLoad() override { return m_bAssets; }
    TKtvString<char> GetZentBoostThemeId() override { return m_strTheme; }

    bool m_bByDates = true;
    bool m_bAssets = true;
    TKtvString<char> m_strTheme;
};

class CPlayPageBingoItem : public ktvpokerlib::IBingoPromotionProviderItem {
public:
    bool IsEligibleZentrix(uint32_t nQueueId) override
    {
        // An empty list makes no queue eligible, and a duplicate id changes nothing. Cash games
        // have their own list, so the same number can be eligible in one and not in the other.
        return std::find(m_vecEligible.begin(), m_vecEligible.end(), nQueueId) != m_vecEligible.end();
    }
    bool IsEligibleCashGame(uint32_t nGameId) override
    {
        return std::find(m_vecEligibleCash.begin(), m_vecEligibleCash.end(), nGameId) != m_vecEligibleCash.end();
    }

    std::vector<uint32_t> m_vecEligible;
    std::vector<uint32_t> m_vecEligibleCash;
};

class CPlayPagePromotions : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    bool QueryProviderItem(const char* pszIID, bool bOnlyActive, void** ppItem) override
    {
        // Stays null for an unknown IID as well as for a known one whose pointer is unset, so the
        // one check after the chain covers both and *ppItem is left untouched on failure.
        void* pItem = nullptr;
        // Each pointer is cast to its interface before it becomes void*, the type the caller casts
        // back to; a null pointer stays null through the cast.
        if (std::strcmp(pszIID, ktvpokerlib::IDailySpecialsPromotionProviderItem::IID) == 0)
            pItem = static_cast<ktvpokerlib::IDailySpecialsPromotionProviderItem*>(pDaily);
        else if (std::strcmp(pszIID, ktvpokerlib::IPromotionProviderItemZentrixPromo::IID) == 0)
            pItem = static_cast<ktvpokerlib::IPromotionProviderItemZentrixPromo*>(pLaunch);
        else if (std::strcmp(pszIID, ktvpokerlib::IZentBoostPromotionProviderItem::IID) == 0 &&
                 (!bOnlyActive || bBoostProviderActive))
            pItem = static_cast<ktvpokerlib::IZentBoostPromotionProviderItem*>(pBoost);
        else if (std::strcmp(pszIID, ktvpokerlib::IBingoPromotionProviderItem::IID) == 0)
            pItem = static_cast<ktvpokerlib::IBingoPromotionProviderItem*>(pBingo);
        if (!pItem)
            return false;
        *ppItem = pItem;
        return true;
    }
    int GetPromotionDynamicActivationStatus(const TKtvString<char>&) override { return nDynamicStatus; }

    CPlayPageDailyItem* pDaily = nullptr;
    CPlayPageLaunchItem* pLaunch = nullptr;
    CPlayPageBoostItem* pBoost = nullptr;
    CPlayPageBingoItem* pBingo = nullptr;
    // Read only when a lookup asks for active items: with false, that lookup of the boost item
    // fails while one with bOnlyActive false still finds it. It is independent of the item's own
    // m_bByDates.
    bool bBoostProviderActive = true;
    int nDynamicStatus = 0;
};

} // namespace ktvpokertest
