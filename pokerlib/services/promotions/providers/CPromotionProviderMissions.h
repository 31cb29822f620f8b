#pragma once
// The provider of the player's open missions ("missions"): asks for them at start, and on every change of the
// missions table keeps one item per open mission that a configured description matches. Items are shared: one
// dropped by a rebuild or a stop lives on until the next rebuild, so a view that still holds it stays safe.

#include <atomic>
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
    // Items dropped since the last rebuild: views were told (111243) and re-read before they go.
    std::vector<std::shared_ptr<CMissionsProviderItem>> m_vecRetired;
    std::recursive_mutex m_mutexItems;
};

} // namespace ktvpokerlib
