#pragma once
// The rows of the leaderboards list: the active leaderboards of the table the player may take part in (opt-in
// statuses 0 or 1), worst rank first, each with its title, the player's position, a details indicator and, when the
// player still has to opt in, an opt-in button tagged with its category; optionally a closing row.

#include <memory>
#include <mutex>
#include <vector>

#include "framework/tools/CKtvListDataProviderBase.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBLeaderboardsTable.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerAppDB;
class IPromotionsHelperService;

class CLeaderboardsPromoViewContextPageListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using SLeaderboardStandingData = IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData;
    // The opt-in button's tag key holding the category to opt in to.
    static constexpr const char* KEY_OPT_IN_CATEGORY = "optInCategoryId";

    // Index paths of a row's children; empty when the layout has no such child.
    struct __SChildrenPatterns__ {
        TKtvString<char> strTitle;
        TKtvString<char> strPosition;
        TKtvString<char> strDetailsIndicator;
        TKtvString<char> strOptInButton;
    };

    CLeaderboardsPromoViewContextPageListDataProvider() = default;
    ~CLeaderboardsPromoViewContextPageListDataProvider() override = default;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override;
    int GetItemViewType(int nPosition) override;
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }
    // Re-reads the active leaderboards, filters and sorts them, then tells the observers.
    void NotifyObserversOnChanged() override;
    // Drops the listed leaderboards, then tells the observers.
    void NotifyObserversOnInvalidated() override;

    // The "contextPage" block of the configuration names the item definitions; false when anything required is
    // missing or the provider was initialised already.
    virtual bool Initialize(int nTableType, CKtvObject* pDefinitions, const CKtvVariant* pConfiguration);
    // True when the orientation changed; the rows are laid out again without re-reading the table.
    virtual bool NotifyOrientationChanged(int nOrientation);
    virtual int32_t GetLeaderboardsCount();
    // False outside the listed leaderboards.
    virtual bool GetLeaderboardStandingsData(int nIndex, SLeaderboardStandingData& out);
    virtual void ReadChildrenPatterns(const CKtvVariant& patterns, __SChildrenPatterns__& out);

    // Larger position first; equal positions keep the table's order.
    static void SortByPosition(std::vector<SLeaderboardStandingData>& vecLeaderboards);

private:
    bool HasClosingItem() const;
    bool IsJoined(const SLeaderboardStandingData& record) const;
    void FillItem(libzarn::IDisplayObject* pItem, const SLeaderboardStandingData& record) const;

    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBLeaderboardsTable* m_pLeaderboardsTable = nullptr;
    int m_nOrientation = 2;
    int m_nTableType = -1;
    IPromotionsHelperService* m_pPromotionsService = nullptr;
    CKtvVariant m_varItemDefinitions[2];
    CKtvVariant m_varLastItemDefinitions[2];
    mutable std::recursive_mutex m_mutex;
    std::vector<SLeaderboardStandingData> m_vecLeaderboards;
    __SChildrenPatterns__ m_patterns[2];
};

} // namespace ktvpokerlib
