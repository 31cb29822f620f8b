#pragma once
// The provider of the player's open missions ("missions"): asks for them at start, and on every change of the
// missions table keeps one item per open mission that a configured description matches. Items are shared: one
// dropped by a rebuild or a stop lives on for a grace period after its 111243, so a view that still holds it
// until its next refresh stays safe.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/services/promotions/IPromotionProvider.h"
#include "pokerlib/services/promotions/providers/CMissionsProviderItem.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBMissionsTable;

class CPromotionProviderMissions : public IPromotionProvider {
public:
    static constexpr int ZRM_KTVPOKERLIB_MISSIONS_UPDATED = 108707;
    // How long a dropped item outlives the announcement that dropped it: far longer than a view takes to re-read.
    static constexpr std::chrono::seconds RETIRED_ITEM_GRACE{30};

    CPromotionProviderMissions() = default;
    ~CPromotionProviderMissions() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    void DestroyPromotionProvider() override;
    bool StartPromotionProvider() override;
    bool StopPromotionProvider() override;
    bool GetProviderId(TKtvString<char>& strId) override;
    bool GetProviderDefaultIconId(TKtvString<char>& strIconId) override;
    bool HasActivePromotionItem(const SPromotionServiceFilter* pFilter) override;
    bool GetActivePromotionProviderItems(const SPromotionServiceFilter* pFilter, bool bOnlyDynamicallyActive,
                                         std::vector<IPromotionProviderItem*>& vecItems) override;
    IPromotionProviderItem* GetPromotionProviderItemById(const TKtvString<char>& strItemId) override;
    bool HasActiveUserAttention() override;
    bool GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems) override;

    virtual const TKtvString<char>& GetDefaultLangIdTitlePrefix() const { return m_strTitlePrefix; }
    virtual const CKtvVariant* GetProviderCustomDefData() const { return &m_customDefData; }
    virtual const TKtvString<char>& GetProviderDefaultReadMoreLinkId() const { return m_strDefaultReadMoreLinkId; }
    // Rebuilds the items from the missions table and announces whether any is left.
    virtual void UpdateMissionsData();

    bool IsStarted() const { return m_bStarted.load(); }
    // Copies of the texts under their lock, for the items' readers on other threads.
    TKtvString<char> TitlePrefixText() const;
    TKtvString<char> DefaultReadMoreLinkText() const;

private:
    using ItemMap = std::map<uint32_t, std::shared_ptr<CMissionsProviderItem>>;

    TKtvString<char> Id() const;
    // Under the items lock: keeps the dropped item, frees those dropped longer ago than the grace period.
    void RetireLocked(std::shared_ptr<CMissionsProviderItem> spItem);
    void FreeRetiredLocked();

    std::atomic<bool> m_bStarted{false};
    mutable std::mutex m_mutexTexts;
    TKtvString<char> m_strProviderId;
    TKtvString<char> m_strDefaultIconId;
    TKtvString<char> m_strTitlePrefix;
    CMissionsProviderItem::Descriptions m_vecDescriptions;
    bool m_bShowUndefined = false;
    TKtvString<char> m_strDefaultReadMoreLinkId;
    CKtvVariant m_customDefData;
    IKtvPokerDBMissionsTable* m_pMissions = nullptr;
    ItemMap m_mapItems;
    // Items dropped by a rebuild or a stop, with the time they were dropped.
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::shared_ptr<CMissionsProviderItem>>> m_vecRetired;
    std::recursive_mutex m_mutexItems;
};

} // namespace ktvpokerlib
