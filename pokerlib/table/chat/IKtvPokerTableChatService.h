#pragma once
// IKtvPokerTableChatService: the catalogue of table emotes (groups of images and packed animations, chosen per
// table), the emote requests with their per-table allowance, mute, the recently used list and incoming emotes.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerTableChatService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "2f3884dc-bad5-42e0-9fdf-2c66aeb8b902";

    // Broadcasts. Payload: the bool that switched the feature.
    static constexpr int ZRM_KTVPOKERLIB_TABLE_CHAT_STATE_CHANGED = 109026;
    // Payload {"instance": string, "mute": bool}.
    static constexpr int ZRM_KTVPOKERLIB_TABLE_CHAT_MUTE_CHANGED = 109027;
    // Payload {"instance": string, "requested": int, "max": int}.
    static constexpr int ZRM_KTVPOKERLIB_TABLE_CHAT_AVAILABLE_EMOTIONS_CHANGED = 109028;
    // Empty payload.
    static constexpr int ZRM_KTVPOKERLIB_TABLE_CHAT_RECENT_GROUP_UPDATED = 109029;

    // Asset kinds.
    static constexpr int32_t ASSET_TYPE_IMAGE = 2;
    static constexpr int32_t ASSET_TYPE_PACKED_ANIMATION = 3;
    // Where a group's list comes from; any other value lists the assets the assignment map gives it.
    static constexpr int32_t FILL_TYPE_ALL = 1;
    static constexpr int32_t FILL_TYPE_RECENT = 2;
    static constexpr int32_t FILL_TYPE_NEW = 3;

    struct SAssetRecord {
        int32_t nId = 0;
        int32_t nType = 0;
        int32_t nCategory = -1;
        bool bNew = false;
        TKtvString<char> strResourceId;
        TKtvString<char> strAnimationFile;
        int32_t nRepeat = 0;
        bool bKeepVisible = false;
        // Ids of the assigned groups that list the asset, in the order the groups were built.
        std::vector<int32_t> vecGroups;
    };

    struct SAssetsGroup {
        int32_t nId = 0;
        TKtvString<char> strName;
        TKtvString<char> strNameLangId;
        int32_t nPriority = 0;
        int32_t nOrder = 0;
        int32_t nMaxItems = 0;
        std::vector<int32_t> vecMaxItemsPerCategory;
        std::vector<ePokerTableTypes> vecTableTypes;
        // Parallel to the table types.
        std::vector<std::shared_ptr<CKtvVariant>> vecTableFilters;
    };

    using AssetList = std::vector<SAssetRecord*>;
    using TagList = std::vector<std::shared_ptr<CKtvVariant>>;

    virtual bool IsFeatureAvailable() = 0;
    // Seconds an emote stays above a seat.
    virtual int32_t GetItemVisibilityTime() = 0;
    // 0 when no group lists the recently used emotes.
    virtual int32_t GetAssetsGroupTypeRecentId() = 0;
    // Sorted by priority, then by position in the definition file.
    virtual const std::vector<SAssetsGroup>& GetAllAssetsGroupsList() = 0;
    // Appends copies of the groups that apply to the table.
    virtual bool GetAssetsGroupsListByTable(ePokerTableTypes eKind, uint64_t uTableId,
                                            std::vector<SAssetsGroup>& vecOut) = 0;
    virtual int32_t GetAllAssetsCountInAssetsGroup(int32_t nGroupId) = 0;
    virtual int32_t GetAssetsCountInAssetsGroupByTable(int32_t nGroupId, ePokerTableTypes eKind,
                                                       uint64_t uTableId) = 0;
    // Appends the assets whose positive category, or (for a negative category) whose type, equals the kind; false
    // for an unknown group.
    virtual bool GetGroupAllAssetsListByType(int32_t nGroupId, int32_t nKind, AssetList& vecOut) = 0;
    virtual bool GetGroupByTableAssetsListByType(int32_t nGroupId, int32_t nKind, ePokerTableTypes eKind,
                                                 uint64_t uTableId, AssetList& vecOut) = 0;
    virtual bool GetAssetRecord(int32_t nAssetId, SAssetRecord& recordOut) = 0;
    // True also while the service is stopped or the feature is off.
    virtual bool IsMutedOnTable(const TKtvString<char>& strInstance) = 0;
    virtual void SetMuteStateOnTable(const TKtvString<char>& strInstance, bool bMute) = 0;
    // (requests still counted against the allowance, the most that may be).
    virtual std::pair<int32_t, int32_t> GetAvailableEmotionsForRequest(const TKtvString<char>& strInstance) = 0;
    // Server second at which the oldest counted request stops counting; 0 when none counts.
    virtual uint64_t GetNextEmotionRequestAvailabilityTime(const TKtvString<char>& strInstance) = 0;
    // Sends the emote when the allowance has room; asset 0 sends one without an asset, which is never counted.
    virtual bool RequestForEmotion(uint64_t uTableId, const TKtvString<char>& strInstance,
                                   const TKtvString<char>& strTableJID, int32_t nAssetId) = 0;
    virtual void SetupDelayCallForAvailableEmotionsUpdate() = 0;
    virtual void BroadcastMessageAvailableEmotionsPerRequestChanged(const TKtvString<char>& strInstance,
                                                                    int32_t nRequested) = 0;
    virtual void UpdateRecentGroupList(const SAssetRecord* pRecord) = 0;
    virtual void CheckAndLoadServiceRelatedTextures() = 0;
    // Shortens the list in place to the group's total limit, or to its limits per category.
    virtual void LimitAssetsListByMaxSize(const SAssetsGroup& group, AssetList& vecList) = 0;
    // 0 when the server message was an emote (routed or dropped), -1 otherwise.
    virtual int32_t OnMessageXmppMessageHandler(const CKtvVariant& payload) = 0;
    virtual bool IsPassedGroupFilterByTags(const CKtvVariant* pFilter, const TagList& vecTags) = 0;
};

} // namespace ktvpokerlib
