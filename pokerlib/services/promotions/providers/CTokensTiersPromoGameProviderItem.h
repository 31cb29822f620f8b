#pragma once
// One promo-game campaign as a promotion item: its icon, title, page settings, priority, expiry and token progress
// from the campaign table, and the attention mark raised at the first load of an unacknowledged campaign or when
// the available tokens grow. Owned (shared) by its provider; every field a view reads is read under the item's lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CPromotionProviderTokensTiersPromoGames;
class IKtvPokerPromoEligibilityTable;
class IKtvPokerTokenData;
class IKtvTokensTiersPromoGameTable;
class IPromotionsHelperService;

class CTokensTiersPromoGameProviderItem : public IPromotionProviderItem {
public:
    // The user setting that holds the expiry of the campaign whose mark the player cleared.
    static constexpr const char* REACTIVATION_KEY_FORMAT = "promoGameReactivation-%s";
    static constexpr int32_t INITIAL_PRIORITY = 15;

    explicit CTokensTiersPromoGameProviderItem(CPromotionProviderTokensTiersPromoGames* pProvider);
    ~CTokensTiersPromoGameProviderItem() override = default;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    bool IsJurisdictionMonetary() override;
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override;
    bool GetPromotionProviderItemId(TKtvString<char>& strId) override;
    bool GetPromotionProviderItemNativeId(TKtvString<char>& strId) override;
    bool GetPromotionProviderItemIconId(TKtvString<char>& strIconId) override;
    bool GetPromotionProviderItemTitle(TKtvString<char>& strTitle) override;
    bool GetPromotionProviderItemReadMoreLinkId(TKtvString<char>& strLinkId) override;
    int64_t GetPromotionProviderItemProgressData() override;
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override;
    bool HasActiveUserAttention() override;
    void ClearActiveUserAttention() override;
    bool IsPromotionProviderItemActivedDynamically() override;
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strSubItemId, bool bFlag) override;
    bool ActivatePromotionByUser(const TKtvString<char>& strSubItemId) override;
    bool IsRequiredDynamicActivationProcedure() override { return true; }
    bool IsPromotionProviderItemMission() override { return false; }

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // Once: the campaign of the game id must exist, be eligible for the player's market and have a definition.
    virtual bool Initialize(const TKtvString<char>& strGameId, const std::vector<std::shared_ptr<CKtvVariant>>& vecDefs);
    virtual bool UpdateData();
    virtual void SetUserAttentionActiveStatus(bool bActive, bool bBroadcast);
    virtual void StoreCachedData();
    virtual TKtvString<char> GetDynamicActivationId();
    // The provider no longer lists the item (its campaign left, or the player logged out); views may still read it
    // until the provider is destroyed, but it acts on nothing any more.
    virtual void Retire() {}

    TKtvString<char> GameId() const;
    // The text of the title label: a format with one text conversion is given the theme, anything else is the
    // label itself.
    static TKtvString<char> TitleKey(const TKtvString<char>& strLabel, const TKtvString<char>& strTheme);

protected:
    std::shared_ptr<IKtvTokensTiersPromoGameTable> CampaignTable() const;
    CPromotionProviderTokensTiersPromoGames* Provider() const { return m_pProvider; }
    mutable std::recursive_mutex m_mutexItem;

private:
    void TakeDefinition(const CKtvVariant& definition);
    // Writes the campaign's expiry under its reactivation key, dropping keys whose stored expiry has passed.
    void RecordAcknowledgedExpiry();

    CPromotionProviderTokensTiersPromoGames* m_pProvider;
    TKtvString<char> m_strIconId;
    TKtvString<char> m_strTitleLabel;
    CKtvVariant m_customDefData;
    TKtvString<char> m_strGameId;
    TKtvString<char> m_strReadMoreLinkId;
    int32_t m_nPriority = INITIAL_PRIORITY;
    int64_t m_llProgressData = 0;
    uint64_t m_ullExpireDate = 0;
    bool m_bUserAttention = false;
    bool m_bFirstLoad = false;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IKtvPokerPromoEligibilityTable* m_pEligibilityTable = nullptr;
    std::shared_ptr<IKtvTokensTiersPromoGameTable> m_spCampaignTable;
    IPromotionsHelperService* m_pPromotionsService = nullptr;
};

} // namespace ktvpokerlib
