#pragma once
// The rows of one leaderboard's standings: a copy of the leaderboard's record taken from the leaderboards table,
// one row per standing (position, alias or initials, points) and an optional closing row for the orientation.
// The record is read and written under the provider's own lock; observers are told outside it.

#include <memory>
#include <mutex>

#include "framework/tools/CKtvListDataProviderBase.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBLeaderboardsTable.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerAppDB;

class CLeaderboardsPromoViewDetailsPageListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using SLeaderboardStandingData = IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData;

    // Index paths of a standing row's texts; empty when not used.
    struct __SChildrenPatterns__ {
        TKtvString<char> strPosition;
        TKtvString<char> strUsername;
        TKtvString<char> strPoints;
    };

    CLeaderboardsPromoViewDetailsPageListDataProvider() = default;
    ~CLeaderboardsPromoViewDetailsPageListDataProvider() override = default;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override;
    int GetItemViewType(int nPosition) override;
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }
    // Copies the record of the set leaderboard from the table (kept as it was when the table does not know it).
    void NotifyObserversOnChanged() override;
    // Resets the record.
    void NotifyObserversOnInvalidated() override;

    // An empty identifier clears the list at once; the same identifier again changes nothing.
    virtual void SetLeaderboardId(const TKtvString<char>& strId);
    // The "detailsPage" block of the configuration names the item definitions.
    virtual bool Initialize(CKtvObject* pDefinitions, const CKtvVariant* pConfiguration);
    // True when the orientation changed; the rows are built again without re-reading the table.
    virtual bool NotifyOrientationChanged(int nOrientation);
    // False until the table delivered the record of the set identifier.
    virtual bool GetCurrentLeaderboardRecord(SLeaderboardStandingData& out);
    virtual void ReadChildrenPatterns(const CKtvVariant& patterns, __SChildrenPatterns__& out);

    const TKtvString<char>& GetLeaderboardId() const { return m_strLeaderboardId; }

private:
    bool HasClosingItem() const;
    void FillItem(libzarn::IDisplayObject* pItem, int nPosition) const;

    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBLeaderboardsTable* m_pLeaderboardsTable = nullptr;
    int m_nOrientation = 2;
    TKtvString<char> m_strLeaderboardId;
    CKtvVariant m_varItemDefinitions[2];
    CKtvVariant m_varLastItemDefinitions[2];
    mutable std::recursive_mutex m_mutex;
    SLeaderboardStandingData m_record;
    __SChildrenPatterns__ m_patterns[2];
};

} // namespace ktvpokerlib
