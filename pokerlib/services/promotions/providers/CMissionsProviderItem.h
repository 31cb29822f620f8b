#pragma once
// One open mission as a promotion item: its description (icon, table types, texts) matched once, its progress,
// expiry, eligibility and attention refreshed from the mission record on every rebuild. What Initialize sets never
// changes afterwards (the provider publishes the item under its lock); what a rebuild refreshes is atomic, so views
// may call the item from their threads while the provider rebuilds.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CPromotionProviderMissions;
class IKtvPokerDBMissionsTable;
class IKtvPokerPromoEligibilityTable;
class IKtvPokerTokenData;
class IPromotionsHelperService;

class CMissionsProviderItem : public IPromotionProviderItem {
public:
    static constexpr int32_t MISSION_PRIORITY = 40;
    static constexpr int32_t MISSION_TYPE_RANGED = 4;
    static constexpr int32_t MISSION_TYPE_CAMPAIGN = 6;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTION_ATTENTION_ON = 109019;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTION_ATTENTION_OFF = 109020;

    using Descriptions = std::vector<std::shared_ptr<CKtvVariant>>;

    explicit CMissionsProviderItem(CPromotionProviderMissions* pProvider);
    ~CMissionsProviderItem() override = default;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }

    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    bool IsJurisdictionMonetary() override;
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override;
    bool GetPromotionProviderItemId(TKtvString<char>& strId) override;
    bool GetPromotionProviderItemNativeId(TKtvString<char>& strId) override;
    bool GetPromotionProviderItemIconId(TKtvString<char>& strIconId) override;
    bool GetPromotionProviderItemTitle(TKtvString<char>& strTitle) override;
    bool GetPromotionProviderItemSubTitle(TKtvString<char>&) override { return false; }
    bool GetPromotionProviderItemReadMoreLinkId(TKtvString<char>& strLinkId) override;
    int64_t GetPromotionProviderItemProgressData() override;
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override;
    bool HasActiveUserAttention() override { return m_bAttention.load(); }
    void ClearActiveUserAttention() override { SetUserAttentionActiveStatus(false, true); }
    bool IsPromotionProviderItemActivedDynamically() override;
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strSubItemId, bool bFlag) override;
    bool ActivatePromotionByUser(const TKtvString<char>& strSubItemId) override;
    bool IsRequiredDynamicActivationProcedure() override { return true; }
    bool IsPromotionProviderItemMission() override { return true; }

    // Matches the mission against the descriptions; false (the item stays unusable) when it may not be shown.
    virtual bool Initialize(uint32_t uMissionId, const Descriptions& vecDescriptions, bool bShowUndefined);
    // Refreshes the cached values; false before Initialize.
    virtual bool UpdateData();
    // Raises or clears the attention mark, announcing the change (109019 / 109020 with the item id) when asked.
    virtual void SetUserAttentionActiveStatus(bool bActive, bool bBroadcast);
    virtual void StoreCachedData();

    uint32_t GetMissionId() const { return m_uMissionId.load(); }
    TKtvString<char> GetSpecialMissionName() const;
    TKtvString<char> GetMissionNamePrefix() const;
    std::vector<ePokerTableTypes> GetTableTypes() const;

private:
    // The description that matches, or null; stores the name prefix of a description that names one.
    const CKtvVariant* MatchDescription(const Descriptions& vecDescriptions, int32_t nType, uint32_t uId);
    void TakeDescription(const CKtvVariant& description);
    void ReadPriority();
    TKtvString<char> IdKey() const;
    int Status(const TKtvString<char>& strKey);

    CPromotionProviderMissions* m_pProvider;
    IKtvPokerDBMissionsTable* m_pMissions = nullptr;
    IKtvPokerTokenData* m_pToken = nullptr;
    IKtvPokerPromoEligibilityTable* m_pEligibility = nullptr;
    IPromotionsHelperService* m_pService = nullptr;

    // Set by Initialize only.
    std::atomic<uint32_t> m_uMissionId{0};
    TKtvString<char> m_strIconId;
    TKtvString<char> m_strSpecialMissionName;
    TKtvString<char> m_strMissionNamePrefix;
    TKtvString<char> m_strReadMoreLinkId;
    CKtvVariant m_customDefData;
    int32_t m_nPriority = MISSION_PRIORITY;
    std::vector<ePokerTableTypes> m_vecTableTypes;
    // The eligibility table when the mission has a special name to ask it about, else null.
    IKtvPokerPromoEligibilityTable* m_pNamedEligibility = nullptr;
    // Refreshed by every rebuild.
    std::atomic<int64_t> m_nProgress{0};
    std::atomic<uint64_t> m_ullStartTime{0};
    std::atomic<uint64_t> m_ullExpireDate{0};
    std::atomic<bool> m_bEligible{true};
    std::atomic<bool> m_bAttention{false};
    // Written and read by the rebuilds only.
    std::mutex m_mutexChanges;
    CKtvVariant m_lastChanges;
};

} // namespace ktvpokerlib
