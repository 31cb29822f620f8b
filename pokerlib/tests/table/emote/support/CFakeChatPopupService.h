/*
 * Lets a popup test decide what the chat service answers and look afterwards at what was asked of
 * it. The constructor registers the object as the chat service and the destructor withdraws it, so
 * it has to exist before the popup looks the service up. AddGroup fills the catalogue, from which
 * the counts and the lists are then answered. The public members are both the controls and the
 * record: a test sets the allowance, the next time and the answer, and reads the vectors of
 * requests and mute changes.
 */
#pragma once
// A table chat service for the emote popup's tests: the groups and their emotes per kind, the recent group, the
// mute per table, the allowance, the next request's time and the answer to a request are the test's; requests and
// mute changes are recorded. Installed as the library's chat service while it lives.

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/chat/IKtvPokerTableChatService.h"

namespace ktvpokertest {

// The installed query keeps a plain pointer to this object, so it must stay at its address while
// installed. There is one query for the whole library: a second instance would take over from the
// first, and the destruction of either clears it.
class CFakeChatPopupService : public ktvpokerlib::IKtvPokerTableChatService {
public:
    // One call of RequestForEmotion. bMutedWhenAsked holds the table's mute state at that moment,
    // so a test can tell whether the popup lifted the mute before or after asking.
    struct SRequest {
        uint64_t uTableId;
        std::string strInstance;
        std::string strJid;
        int32_t nAssetId;
        bool bMutedWhenAsked;
    };

    CFakeChatPopupService()
    {
        ::CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTableChatService::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerTableChatService*>(this);
            return true;
        });
    }
    ~CFakeChatPopupService() override { ::CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr); }

    // A group with its emotes of kind 3 and of kind 2 (ids; the resource id is "emote<id>").
    void AddGroup(int32_t nId, const char* pszName, const char* pszLangId, std::vector<int32_t> vecAnimations,
                  std::vector<int32_t> vecPictures)
    {
        SAssetsGroup group;
        group.nId = nId;
        group.strName = pszName;
        group.strNameLangId = pszLangId;
        // The list grows with each call, while the emotes below are assigned: adding the same id
        // twice lists the group twice with the emotes of the second call.
        m_vecGroups.push_back(group);
        m_mapAssets[nId][ASSET_TYPE_PACKED_ANIMATION] = Records(vecAnimations, ASSET_TYPE_PACKED_ANIMATION);
        m_mapAssets[nId][ASSET_TYPE_IMAGE] = Records(vecPictures, ASSET_TYPE_IMAGE);
    }
    // Replaces the emotes of a group (as a reloaded catalogue or a reordered recent list does): the records the
    // service handed out before are gone.
    void ReplaceEmotes(int32_t nGroupId, std::vector<int32_t> vecAnimations, std::vector<int32_t> vecPictures)
    {
        // Both kinds are replaced, so an empty vector removes the emotes of that kind. The group's
        // entry in the list and its name stay as they are.
        m_mapAssets[nGroupId][ASSET_TYPE_PACKED_ANIMATION] = Records(vecAnimations, ASSET_TYPE_PACKED_ANIMATION);
        m_mapAssets[nGroupId][ASSET_TYPE_IMAGE] = Records(vecPictures, ASSET_TYPE_IMAGE);
    }

    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool IsFeatureAvailable() override { return true; }
    int32_t GetItemVisibilityTime() override { return 5; }
    int32_t GetAssetsGroupTypeRecentId() override { return m_nRecentId; }
    const std::vector<SAssetsGroup>& GetAllAssetsGroupsList() override { return m_vecGroups; }
    bool GetAssetsGroupsListByTable(ktvpokerlib::ePokerTableTypes, uint64_t, std::vector<SAssetsGroup>& vecOut) override
    {
        // Appends to vecOut without clearing it, and leaves out the table type and id: every table
        // is offered the same groups.
        vecOut.insert(vecOut.end(), m_vecGroups.begin(), m_vecGroups.end());
        return true;
    }
    int32_t GetAllAssetsCountInAssetsGroup(int32_t nGroupId) override
    {
        // Adds up the kinds: 2 animations and 3 pictures give 5. A group without emotes gives 0,
        // and the lookup by [] creates an empty entry for an id not seen before.
        int32_t nCount = 0;
        for (const auto& [nKind, vecRecords] : m_mapAssets[nGroupId])
            nCount += static_cast<int32_t>(vecRecords.size());
        return nCount;
    }
    int32_t GetAssetsCountInAssetsGroupByTable(int32_t nGroupId, ktvpokerlib::ePokerTableTypes, uint64_t) override
    {
        return GetAllAssetsCountInAssetsGroup(nGroupId);
    }
    bool GetGroupAllAssetsListByType(int32_t nGroupId, int32_t nKind, AssetList& vecOut) override
    {
        // An unknown group answers false. A known group with a kind it does not have answers true
        // and adds nothing.
        const auto it = m_mapAssets.find(nGroupId);
        if (it == m_mapAssets.end())
            return false;
        // Hands out pointers into the stored vectors and not copies. They end when the group's
        // emotes are replaced, so a caller must fetch its list again after ReplaceEmotes.
        for (auto& record : it->second[nKind])
            vecOut.push_back(&record);
        return true;
    }
    bool GetGroupByTableAssetsListByType(int32_t nGroupId, int32_t nKind, ktvpokerlib::ePokerTableTypes, uint64_t,
                                         AssetList& vecOut) override
    {
        return GetGroupAllAssetsListByType(nGroupId, nKind, vecOut);
    }
    bool GetAssetRecord(int32_t, SAssetRecord&) override { return false; }
    // A table that was never muted counts as not muted, since [] starts a new entry with false.
    bool IsMutedOnTable(const TKtvString<char>& strInstance) override { return m_mapMuted[strInstance.c_str()]; }
    void SetMuteStateOnTable(const TKtvString<char>& strInstance, bool bMute) override
    {
        m_mapMuted[strInstance.c_str()] = bMute;
        // Every call is recorded, even one that sets the state already in force, so tests can
        // check the number of changes as well as their order.
        m_vecMuteChanges.push_back(bMute);
    }
    std::pair<int32_t, int32_t> GetAvailableEmotionsForRequest(const TKtvString<char>&) override
    {
        // The number already requested comes first and the maximum second: with the defaults 0 of
        // 3, so three requests are left. A request does not raise the number; the test sets it.
        return {m_nRequested, m_nMax};
    }
    uint64_t GetNextEmotionRequestAvailabilityTime(const TKtvString<char>&) override { return m_uNextTime; }
    bool RequestForEmotion(uint64_t uTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strJid,
                           int32_t nAssetId) override
    {
        // Recorded before the answer is given, so a refused request appears in the list too.
        m_vecRequests.push_back({uTableId, strInstance.c_str(), strJid.c_str(), nAssetId, IsMutedOnTable(strInstance)});
        return m_bAccept;
    }
    void SetupDelayCallForAvailableEmotionsUpdate() override {}
    void BroadcastMessageAvailableEmotionsPerRequestChanged(const TKtvString<char>&, int32_t) override {}
    void UpdateRecentGroupList(const SAssetRecord*) override {}
    void CheckAndLoadServiceRelatedTextures() override {}
    void LimitAssetsListByMaxSize(const SAssetsGroup&, AssetList&) override {}
    int32_t OnMessageXmppMessageHandler(const CKtvVariant&) override { return -1; }
    bool IsPassedGroupFilterByTags(const CKtvVariant*, const TagList&) override { return false; }

    std::vector<SAssetsGroup> m_vecGroups;
    std::map<int32_t, std::map<int32_t, std::vector<SAssetRecord>>> m_mapAssets;
    std::map<std::string, bool> m_mapMuted;
    int32_t m_nRecentId = 0;
    int32_t m_nRequested = 0;
    int32_t m_nMax = 3;
    uint64_t m_uNextTime = 0;
    bool m_bAccept = true;
    std::vector<SRequest> m_vecRequests;
    std::vector<bool> m_vecMuteChanges;

private:
    // Keeps the order of the ids, which is the order in which the lists hand the emotes out. Id 12
    // gets the resource id "emote12" whatever its kind.
    static std::vector<SAssetRecord> Records(const std::vector<int32_t>& vecIds, int32_t nType)
    {
        std::vector<SAssetRecord> vecOut;
        for (int32_t nId : vecIds) {
            SAssetRecord record;
            record.nId = nId;
            record.nType = nType;
            record.strResourceId = ("emote" + std::to_string(nId)).c_str();
            vecOut.push_back(record);
        }
        return vecOut;
    }
};

} // namespace ktvpokertest
