#pragma once
// CKtvPokerTableChatService: builds the emote catalogue once from its definition file, then, while started, sends
// emotes within each table's allowance, keeps mute states and the recent list, and routes incoming emotes to tables.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/table/chat/IKtvPokerTableChatService.h"
#include "shared/variant/CKtvObject.h"

namespace libzarn {
class IAnimateable;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class IKtvCachedFilesService;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerTablesManager;

class CKtvPokerTableChatService : public IKtvPokerTableChatService {
public:
    // Framework messages the service listens to.
    static constexpr int ZRM_ASSETS_LOAD_COMPLETED = 4099;
    static constexpr int ZRM_ASSETS_LOAD_CANCELED = 4100;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    // Payload {"instance"} (or the instance as a text): the table is gone, with or without a "leave".
    static constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED = 109209;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_LEFT = 109238;

    struct __STableRecord__ {
        bool bMuted = false;
        uint64_t ullLastRequestTime = 0;
        // Server seconds at which each counted request stops counting, oldest first.
        std::deque<uint64_t> dequePendingExpiries;
    };

    CKtvPokerTableChatService();
    ~CKtvPokerTableChatService() override;
    CKtvPokerTableChatService(const CKtvPokerTableChatService&) = delete;
    CKtvPokerTableChatService& operator=(const CKtvPokerTableChatService&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;

    bool IsFeatureAvailable() override;
    int32_t GetItemVisibilityTime() override { return m_nItemVisibilityTime; }
    int32_t GetAssetsGroupTypeRecentId() override { return m_pRecentGroup ? m_pRecentGroup->nId : 0; }
    const std::vector<SAssetsGroup>& GetAllAssetsGroupsList() override { return m_vecGroups; }
    bool GetAssetsGroupsListByTable(ePokerTableTypes eKind, uint64_t uTableId,
                                    std::vector<SAssetsGroup>& vecOut) override;
    int32_t GetAllAssetsCountInAssetsGroup(int32_t nGroupId) override;
    int32_t GetAssetsCountInAssetsGroupByTable(int32_t nGroupId, ePokerTableTypes eKind, uint64_t uTableId) override;
    bool GetGroupAllAssetsListByType(int32_t nGroupId, int32_t nKind, AssetList& vecOut) override;
    bool GetGroupByTableAssetsListByType(int32_t nGroupId, int32_t nKind, ePokerTableTypes eKind, uint64_t uTableId,
                                         AssetList& vecOut) override;
    bool GetAssetRecord(int32_t nAssetId, SAssetRecord& recordOut) override;
    bool IsMutedOnTable(const TKtvString<char>& strInstance) override;
    void SetMuteStateOnTable(const TKtvString<char>& strInstance, bool bMute) override;
    std::pair<int32_t, int32_t> GetAvailableEmotionsForRequest(const TKtvString<char>& strInstance) override;
    uint64_t GetNextEmotionRequestAvailabilityTime(const TKtvString<char>& strInstance) override;
    bool RequestForEmotion(uint64_t uTableId, const TKtvString<char>& strInstance,
                           const TKtvString<char>& strTableJID, int32_t nAssetId) override;
    // Drops the expired requests of every table and keeps one call pending for the earliest expiry left: a call
    // already pending for a later time is replaced, so no table's allowance waits for another's.
    void SetupDelayCallForAvailableEmotionsUpdate() override;
    void BroadcastMessageAvailableEmotionsPerRequestChanged(const TKtvString<char>& strInstance,
                                                            int32_t nRequested) override;
    void UpdateRecentGroupList(const SAssetRecord* pRecord) override;
    void CheckAndLoadServiceRelatedTextures() override;
    void LimitAssetsListByMaxSize(const SAssetsGroup& group, AssetList& vecList) override;
    int32_t OnMessageXmppMessageHandler(const CKtvVariant& payload) override;
    bool IsPassedGroupFilterByTags(const CKtvVariant* pFilter, const TagList& vecTags) override;

    bool IsInitialized() const { return m_bInitialized; }
    bool IsStarted();
    int32_t GetMaxItemsToRequest() const { return m_nMaxItemsToRequest; }
    int32_t GetIntervalForItemNextRequest() const { return m_nIntervalForItemNextRequest; }
    const TKtvString<char>& GetAvailabilitySettingsKey() const { return m_strAvailabilityKey; }
    const TKtvString<char>& GetRecentListSettingsKey() const { return m_strRecentListKey; }
    const TKtvString<char>& GetAssetsManagerGroupName() const { return m_strAssetsManagerGroupName; }
    bool HasAssetsLoader();
    // Server second the pending refill call is set for; 0 when none is pending.
    uint64_t GetPendingUpdateCallTime();

private:
    using Records = std::map<TKtvString<char>, __STableRecord__>;

    // Catalogue.
    bool ReadDatabaseTables();
    bool ReadDefinitionFile(const CKtvVariant& block);
    void ReadConfigurationKeys(const CKtvVariant& block);
    void ReadAssets(const CKtvVariant& assets, AssetList& vecAll, AssetList& vecNew);
    bool ReadAsset(const CKtvVariant& entry, SAssetRecord& record) const;
    void ReadGroups(const CKtvVariant& groups, const CKtvVariant* pAssignment, AssetList& vecAll, AssetList& vecNew,
                    int32_t& nRecentId);
    static bool ReadGroup(const CKtvVariant& entry, int32_t nOrder, SAssetsGroup& group, int32_t& nFillType,
                          bool& bNotEmpty);
    void StoreGroup(SAssetsGroup&& group, AssetList&& vecList);
    bool GroupApplies(const SAssetsGroup& group, ePokerTableTypes eKind, uint64_t uTableId);
    static bool CashGameFilterPasses(const CKtvVariant& filter, uint64_t uTableId);
    AssetList BuildListFromIds(const CKtvVariant& ids);
    const AssetList* FindList(int32_t nGroupId) const;

    // Runtime.
    void OnSettingsUpdated(const CKtvVariant& changes);
    void ForgetTable(const CKtvVariant& data);
    int OnAssetsLoadEnded(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data);
    // Removes the expired requests of the record; the number removed.
    static size_t PurgeExpired(__STableRecord__& record, uint64_t ullNow);
    // Purges the table's record (when there is one) and announces a changed count.
    __STableRecord__* FindPurged(const TKtvString<char>& strInstance);
    void OnUpdateCall();
    static uint64_t Now();

    mutable std::recursive_mutex m_mutex;
    bool m_bInitialized = false;
    bool m_bStarted = false;
    bool m_bFeatureAvailable = true;
    CKtvObject m_definition;
    TKtvString<char> m_strAssetsManagerGroupName;
    const CKtvVariant* m_pTextures = nullptr;
    CKtvVariant m_config;
    TKtvString<char> m_strAnimationsPath;
    TKtvString<char> m_strAvailabilityKey{"pokerChatServiceEnabled"};
    TKtvString<char> m_strRecentListKey{"pokerChatServiceRecentGroupData"};
    int32_t m_nItemVisibilityTime = 5;
    int32_t m_nMaxItemsToRequest = 5;
    int32_t m_nIntervalForItemNextRequest = 60;
    std::vector<SAssetsGroup> m_vecGroups;
    std::map<int32_t, SAssetRecord> m_mapAssets;
    std::map<int32_t, AssetList> m_mapGroupLists;
    SAssetsGroup* m_pRecentGroup = nullptr;
    IKtvPokerTablesManager* m_pTablesManager = nullptr;
    // Looked up once at initialisation; the application's services live until it ends.
    IKtvCachedFilesService* m_pCachedFiles = nullptr;
    std::shared_ptr<IKtvCommonDBUserSettingsTable> m_spUserSettings;
    Records m_mapTables;
    std::shared_ptr<libzarn::IAnimateable> m_spUpdateCall;
    uint64_t m_ullUpdateCallTime = 0;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_spAssetsLoader;
    libzarn::IStage* m_pLoaderStage = nullptr;
    // The root window's stage, found before the service's lock is taken (finding it takes the window's lock).
    libzarn::IStage* m_pRootStage = nullptr;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
