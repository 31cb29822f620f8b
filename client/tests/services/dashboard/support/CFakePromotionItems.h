/*
 * Answers promotion lookups from plain fields held in memory. A query for the promotions interface
 * id reaches the service registered with the library's factory, which finds providers in a map,
 * and each provider collects raw pointers to the items it owns. An item then shows its extra faces
 * through QueryInterface, depending on flags the test sets. The pointers handed out stay valid
 * only while the item remains in its provider and the provider in the map. The service has to
 * outlive its registration, which refers to it without owning it.
 */
#pragma once
// The promotions service as the dashboard's promotion widgets see it, with everything a test sets: providers by id
// with their items (ids, titles, icons, priorities, expiries, opt-in answers, custom data, the multiplier-21,
// bonus-time and sports-predictor faces), the opt-in feature and the statuses by category. An item a test removes
// from its provider is destroyed at once, as the service may do.

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/tests/services/dashboard/support/CDashboardTestSupport.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/services/promotions/ISportsPredictorPromotionProviderItem.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"

namespace ktvclienttest::dashboard {

// One class carries all the faces, so a test turns them on per item with bZentrix21, bBonusTime
// and bSports instead of choosing a subclass. All three flags start false, so a new item answers
// no interface query.
class CFakePromotionItem : public ktvpokertest::CStubPromotionProviderItem,
                           public ktvpokerlib::IPromotionProviderItemZentrix21,
                           public ktvpokerlib::IBonusTimePromotionProviderItem,
                           public ktvpokerlib::ISportsPredictorPromotionProviderItem {
public:
    // The explicit cast before each store matters: with several bases, each interface lives at its
    // own address within the object, and a caller reads the void pointer back as exactly the
    // interface it asked for. Storing plain "this" would give it the wrong subobject.
    bool QueryInterface(const char* pszIID, void** ppOut) override
    {
        if (bZentrix21 && std::strcmp(pszIID, ktvpokerlib::IPromotionProviderItemZentrix21::IID) == 0) {
            *ppOut = static_cast<ktvpokerlib::IPromotionProviderItemZentrix21*>(this);
            return true;
        }
        if (bBonusTime && std::strcmp(pszIID, ktvpokerlib::IBonusTimePromotionProviderItem::IID) == 0) {
            *ppOut = static_cast<ktvpokerlib::IBonusTimePromotionProviderItem*>(this);
            return true;
        }
        if (bSports && std::strcmp(pszIID, ktvpokerlib::ISportsPredictorPromotionProviderItem::IID) == 0) {
            *ppOut = static_cast<ktvpokerlib::ISportsPredictorPromotionProviderItem*>(this);
            return true;
        }
        // *ppOut is left as it was here, so callers must go by the return value.
        return false;
    }
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter*) override { return bActive; }
    int32_t GetPromotionProviderItemPriority() override { return nPriority; }
    uint64_t GetPromotionProviderItemExpireDate() override { return ullExpires; }
    bool GetPromotionProviderItemId(TKtvString<char>& strOut) override { return Give(strId, strOut); }
    bool GetPromotionProviderItemNativeId(TKtvString<char>& strOut) override { return Give(strNativeId, strOut); }
    bool GetPromotionProviderItemIconId(TKtvString<char>& strOut) override { return Give(strIconId, strOut); }
    bool GetPromotionProviderItemTitle(TKtvString<char>& strOut) override { return Give(strTitle, strOut); }
    // Points into the item itself, so the data must not be used after the item is removed. It is
    // never null, even when the test set no data.
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return &customData; }
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool bFlag) override
    {
        // With bWaitsForOptIn false and bWaitsForOptInFlagged true, a call with the flag answers
        // true and one without it answers false. While the flagged value is unset, both calls give
        // bWaitsForOptIn.
        return bFlag ? bWaitsForOptInFlagged.value_or(bWaitsForOptIn) : bWaitsForOptIn;
    }
    bool CanPromotionBeActivatedByUser() override { return bCanActivate; }

    // The multiplier-21 face: tiers as tokens, a closed tier as an empty value.
    bool IsTierAvailable(int32_t nTier) override
    {
        // The range is checked before the index because operator[] does not check it. With
        // vecTiers holding 5, empty and 0, tiers 0 and 2 are available, tier 1 is closed, and
        // tiers -1 and 3 are out of range. A tier with zero tokens is therefore still open.
        return nTier >= 0 && static_cast<size_t>(nTier) < vecTiers.size() && vecTiers[static_cast<size_t>(nTier)];
    }
    int32_t GetAvailableTokensByTier(int32_t nTier) override
    {
        // Closed and out-of-range tiers give 0 as well, so 0 alone does not tell a closed tier
        // from an open one without tokens.
        return IsTierAvailable(nTier) ? *vecTiers[static_cast<size_t>(nTier)] : 0;
    }
    // Setting nTiersCount lets the reported count differ from the tiers laid out; IsTierAvailable
    // still goes by vecTiers.
    int32_t GetAvailableTiersCount() override { return nTiersCount.value_or(static_cast<int32_t>(vecTiers.size())); }
    std::vector<int> GetRecentMultipers() override { return {}; }
    bool IsActiveCollectingTokens() override { return true; }
    bool IsEligibleGame(uint32_t) override { return false; }

    TKtvString<char> GetTheme() override { return strTheme; }
    TKtvString<char> GetCampaignIdSafe() override { return strCampaignId; }
    TKtvString<char> GetCampaignCategorySafe() override { return strCategory; }

    // Whether the item is handed out among the active items.
    bool bListed = true;
    // Only the item's own activity answer. The provider's listing goes by bListed, so an inactive
    // item can still be handed out.
    bool bActive = true;
    // For the four optional texts, unset and empty differ: an unset one makes its getter return
    // false, while an empty one returns true with an empty string.
    std::optional<std::string> strId;
    std::optional<std::string> strNativeId;
    std::optional<std::string> strIconId;
    std::optional<std::string> strTitle;
    int32_t nPriority = DEFAULT_PROMOTION_PRIORITY;
    uint64_t ullExpires = 0;
    bool bWaitsForOptIn = false;
    // The answer with the flag set, when it differs.
    std::optional<bool> bWaitsForOptInFlagged;
    bool bCanActivate = true;
    CKtvVariant customData;
    bool bZentrix21 = false;
    std::vector<std::optional<int32_t>> vecTiers;
    std::optional<int32_t> nTiersCount;
    bool bBonusTime = false;
    bool bSports = false;
    TKtvString<char> strTheme;
    TKtvString<char> strCampaignId;
    TKtvString<char> strCategory;

private:
    // Shared by the id, native id, icon and title getters. An unset value leaves strOut untouched.
    static bool Give(const std::optional<std::string>& value, TKtvString<char>& strOut)
    {
        if (!value)
            return false;
        strOut = value->c_str();
        return true;
    }
};

class CFakePromotionProvider : public ktvpokertest::CStubPromotionProvider {
public:
    // Appends to vecOut without clearing it, which lets the service gather several providers into
    // one list. The filter and the flag have no effect on the choice.
    bool GetActivePromotionProviderItems(const ktvpokerlib::SPromotionServiceFilter*, bool,
                                         std::vector<ktvpokerlib::IPromotionProviderItem*>& vecOut) override
    {
        // The result tells whether this call added anything, not whether the list holds anything:
        // with two entries already there and no listed item here, it is false.
        const size_t nBefore = vecOut.size();
        for (const auto& upItem : vecItems)
            if (upItem->bListed)
                vecOut.push_back(upItem.get());
        return vecOut.size() > nBefore;
    }
    CFakePromotionItem& Add()
    {
        // Each item has its own allocation, so a reference returned earlier survives later calls
        // even when the vector grows.
        vecItems.push_back(std::make_unique<CFakePromotionItem>());
        return *vecItems.back();
    }

    std::vector<std::unique_ptr<CFakePromotionItem>> vecItems;
};

class CFakePromotionsService : public CMarketPromotions {
public:
    ktvpokerlib::IPromotionProvider* GetPromotionProviderById(const TKtvString<char>& strId, bool) override
    {
        // Uses find rather than operator[], so asking for an unknown id gives null and does not
        // create an empty provider.
        const auto it = mapProviders.find(strId.c_str());
        return it == mapProviders.end() ? nullptr : &it->second;
    }
    std::vector<ktvpokerlib::IPromotionProviderItem*> GetActivePromotionProviderItemsList(
        const ktvpokerlib::SPromotionServiceFilter* pFilter, bool bOnlyDynamicallyActive) override
    {
        std::vector<ktvpokerlib::IPromotionProviderItem*> vecOut;
        // Providers come in the sorted order of their ids, and the items of each in the order they
        // were added. Tests of priority sorting can rely on this starting order.
        for (auto& [strId, provider] : mapProviders)
            provider.GetActivePromotionProviderItems(pFilter, bOnlyDynamicallyActive, vecOut);
        return vecOut;
    }
    bool IsPromotionDynamicActivationStatusFeatureSupported() override { return bFeature; }
    int GetPromotionDynamicActivationStatus(const TKtvString<char>& strKey) override
    {
        const auto it = mapStatuses.find(strKey.c_str());
        // A key without an entry gives 0, the same as an entry set to 0.
        return it == mapStatuses.end() ? 0 : it->second;
    }

    std::map<std::string, CFakePromotionProvider> mapProviders;
    bool bFeature = true;
    std::map<std::string, int> mapStatuses;
};

// The fake service as the library's promotions service for the scope, beside the test's own database.
class CScopedPromotionsService {
public:
    explicit CScopedPromotionsService(CFakePromotionsService& service)
    {
        // Takes the place of whatever service query was set before, so other services registered
        // that way are no longer found. The lambda keeps a reference to the service.
        CKtvPokerLibApplicationFactory::SetServiceQuery([&service](const char* pszIID, void** ppOut) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppOut = static_cast<ktvpokerlib::IPromotionsHelperService*>(&service);
            return true;
        });
    }
    // Clears the service query only, where a full factory Reset would go beyond what this scope
    // registered. An earlier query is not put back.
    ~CScopedPromotionsService() { CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr); }
    // A copy's destructor would clear the query while the first scope still needs it.
    CScopedPromotionsService(const CScopedPromotionsService&) = delete;
    CScopedPromotionsService& operator=(const CScopedPromotionsService&) = delete;
};

} // namespace ktvclienttest::dashboard

namespace ktvclienttest::dashboard {

// The fake service with its scope, made before the providers that look it up and dropped after them.
struct SPromotionsWorld {
    // Must be declared before the scope: members are destroyed in reverse, so the query is cleared
    // before the service it refers to is gone.
    CFakePromotionsService service;
    CScopedPromotionsService scope{service};
};

} // namespace ktvclienttest::dashboard
