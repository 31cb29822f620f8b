#pragma once
// The provider of the promo-game campaigns ("promogames"): one item per campaign that the promo-games container
// lists and the definition's "items" describe, kept in step with the container on 108728. An item that leaves the
// map (or every item, at a stop) is retired and freed only when the provider is destroyed, so a view that read it
// on another thread never holds a freed item; campaigns are few, so the retired list stays short.

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/services/promotions/IPromotionProvider.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CTokensTiersPromoGameProviderItem;
class IKtvPokerDBPromoGamesContainerTable;

class CPromotionProviderTokensTiersPromoGames : public IPromotionProvider {
public:
    static constexpr const char* ZENTRIX21_GAME_ID = "zentrix21";

    CPromotionProviderTokensTiersPromoGames() = default;
    ~CPromotionProviderTokensTiersPromoGames() override;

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
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;

    virtual TKtvString<char> GetDefaultLangIdTitlePrefix();
    virtual const CKtvVariant* GetProviderCustomDefData();
    virtual TKtvString<char> GetDefaultReadMoreLinkId();
    virtual void UpdateProviderItems(const std::vector<std::shared_ptr<CKtvVariant>>& vecChangedIds);

    IKtvPokerDBPromoGamesContainerTable* Container() const { return m_pContainer; }
    // The game ids the item definitions name, in definition order.
    std::vector<TKtvString<char>> DefinedGameIds() const;
    bool IsStarted() const;

private:
    using ItemPtr = std::shared_ptr<CTokensTiersPromoGameProviderItem>;
    ItemPtr CreateItem(const TKtvString<char>& strGameId);
    void BroadcastActive(bool bActive);

    mutable std::recursive_mutex m_mutex;
    bool m_bStarted = false;
    TKtvString<char> m_strProviderId;
    TKtvString<char> m_strIconId;
    TKtvString<char> m_strTitlePrefixLabel;
    TKtvString<char> m_strDefaultReadMoreLinkId;
    CKtvVariant m_customDefData;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecItemDefinitions;
    IKtvPokerDBPromoGamesContainerTable* m_pContainer = nullptr;
    std::map<TKtvString<char>, ItemPtr> m_mapItems;
    // Items that left the map; freed by DestroyPromotionProvider.
    std::vector<ItemPtr> m_vecRetired;
};

} // namespace ktvpokerlib
