/*
 * Feeds the replayer from memory and records what it does. A test adds hands to the map, builds
 * the table on it, calls OnCreateTableLayout and then OnGameLoadedAndReady; from then on the
 * replayer reads hands through the history interface and passes each message it plays to
 * PushServerMessage, which notes its index. The map and the test share each hand record, so a test
 * can still fill in fields after adding it. The table keeps plain pointers to the stage and the
 * map, and both must outlive it.
 */
#pragma once
// A replayer table driven directly by a test: its hand-history table a plain map of hands, the messages it plays
// recorded by their index (each test message carries it as "i"), its layout, box and controls recorded instead of
// built, so the step machine, the controls and the download's hand-over are seen without a window.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/replayer/CReplayerTableLibBase.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"

namespace ktvpokertest {

using HandPtr = std::shared_ptr<ktvpokerlib::IKtvPokerDBHandHistoryTable::CHandMessageHistory>;

// Hands by id, in id order, each with its table instance.
class CMapHandHistoryTable : public ktvpokerlib::IKtvPokerDBHandHistoryTable {
public:
    // A hand of messages of these kinds ("" makes an empty message), each with its index as "payLoad"."i".
    HandPtr Add(uint64_t uId, const std::string& strInstance, const std::vector<std::string>& vecKinds)
    {
        auto spHand = std::make_shared<CHandMessageHistory>();
        spHand->m_ullHandId = uId;
        for (size_t i = 0; i < vecKinds.size(); ++i) {
            CKtvObject message;
            if (!vecKinds[i].empty()) {
                CKtvVariant tags, payload;
                // The kind is the only tag, and it is what the replayer goes by when it decides
                // whether to skip a message. An empty kind leaves the message without tags and
                // payload.
                tags.AddToVector(vecKinds[i].c_str());
                payload.AddToMap("i", static_cast<int>(i));
                message.SetParameter("tags", tags);
                message.SetParameter("payLoad", payload);
            }
            spHand->m_vecMessages.push_back(message);
        }
        // Adding an id again replaces the earlier hand.
        m_mapHands[uId] = {strInstance, spHand};
        return spHand;
    }

    uint64_t GetNextHandId(uint64_t nHandId) override
    {
        // Starts at the first id above the given one and passes over hands of other instances.
        // With 7 and 8 in "t1" and 20 in "t2", the hand after 7 is 8, and after 8 there is none,
        // which is answered with 0.
        auto it = m_mapHands.upper_bound(nHandId);
        for (; it != m_mapHands.end(); ++it)
            if (it->second.first == Instance(nHandId))
                return it->first;
        return 0;
    }
    uint64_t GetPreviousHandId(uint64_t nHandId) override
    {
        // The ids come in ascending order, so each match replaces a lower one and the last is the
        // nearest below: for 9 first 7, then 8. Without a match it stays 0.
        uint64_t uFound = 0;
        for (const auto& [uId, entry] : m_mapHands)
            if (uId < nHandId && entry.first == Instance(nHandId))
                uFound = uId;
        return uFound;
    }
    bool IsHandRecordExist(uint64_t nHandId, bool) override { return m_mapHands.count(nHandId) != 0; }
    TKtvString<char> GetTableInstance(uint64_t nHandId) override { return Instance(nHandId).c_str(); }
    uint64_t GetFirstHandIdByTableInstance(const TKtvString<char>& strInstance) override
    {
        // The first match is the lowest id of the instance, the hand to which the replayer wraps
        // after the last one.
        for (const auto& [uId, entry] : m_mapHands)
            if (entry.first == strInstance.c_str())
                return uId;
        return 0;
    }
    uint64_t GetLastHandIdByTableInstance(const TKtvString<char>&) override { return 0; }
    HistoryPtr GetHandHistoryMessageData(uint64_t nHandId) override
    {
        // Gives out the shared record itself, or null for an id not held.
        auto it = m_mapHands.find(nHandId);
        return it == m_mapHands.end() ? nullptr : it->second.second;
    }
    CKtvObject GetHandMessage(uint64_t, uint32_t) override { return {}; }
    // The street indexes are fixed at -1 here; a test that needs a street sets it on the hand
    // record.
    int32_t GetHandFlopIndex(uint64_t) override { return -1; }
    int32_t GetHandTurnIndex(uint64_t) override { return -1; }
    int32_t GetHandRiverIndex(uint64_t) override { return -1; }
    int32_t GetHandEndIndex(uint64_t) override { return -1; }
    uint32_t GetHistoryLength(uint64_t nHandId) override
    {
        HistoryPtr spHand = GetHandHistoryMessageData(nHandId);
        return spHand ? static_cast<uint32_t>(spHand->m_vecMessages.size()) : 0;
    }
    CKtvVariant GetStoredHandIds() override { return {}; }
    void OnHandMessage(const CKtvObject&) override {}
    bool AddBountyRevealMessage(uint64_t, const CKtvVariant&) override { return false; }
    void Reset() override { m_mapHands.clear(); }
    void AddHandMessage(const CKtvObject&) override {}

    std::map<uint64_t, std::pair<std::string, HandPtr>> m_mapHands;

private:
    // An unknown id gives an empty name, which matches no hand as long as every hand is added with
    // an instance name.
    std::string Instance(uint64_t uId) const
    {
        auto it = m_mapHands.find(uId);
        return it == m_mapHands.end() ? std::string() : it->second.first;
    }
};

class CReplayerTestTable : public ktvpokerlib::CReplayerTableLibBase {
public:
    CReplayerTestTable(libzarn::CStage* pStage, ktvpokerlib::IKtvPokerDBHandHistoryTable* pHands, uint64_t uHandId)
    {
        m_pMainStage = pStage;
        m_pHandHistoryTable = pHands;
        Parameters params;
        params.m_uReplayedHandId = uHandId;
        // The hand id must be in the parameters before the layout is made, since the replayer
        // finds its hand by it.
        m_spParameters.Reset(std::move(params));
    }
    ~CReplayerTestTable() override
    {
        // Must run while the stage pointer is still set; it is cleared afterwards because the
        // stage belongs to the test.
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }

    // Does not call the base, so a played message is only recorded and changes no table state. A
    // message without "i" is recorded as -1.
    void PushServerMessage(const CKtvObject& message) override
    {
        CKtvVariant payload;
        message.GetParameter("payLoad", payload);
        vecPlayed.push_back(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(payload, "i"), -1));
    }
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }

    bool bControls = false;
    // Stands in for the state of the play button: tests set it before sending a control, and the
    // replayer changes it through SetReplayPaused, for example at the end of a hand.
    bool bPaused = true;
    std::vector<int> vecPlayed;
    std::vector<SReplayNavigation> vecNavigation;
    std::vector<std::string> vecBoxes;
    int nLayouts = 0;
    std::map<std::string, std::string> mapLabels;
    CScriptedTableState m_state;
    using CReplayerTableLibBase::IsJpPkoAssetsLoading;
    using CReplayerTableLibBase::m_bBountyDataPending;
    using CReplayerTableLibBase::m_objModuleDef;
    using CReplayerTableLibBase::m_spParameters;

protected:
    bool HasReplayControls() override { return bControls; }
    bool GetReplayPaused() override { return bPaused; }
    void SetReplayPaused(bool bNow) override { bPaused = bNow; }
    void UpdateReplayNavigation(const SReplayNavigation& navigation) override { vecNavigation.push_back(navigation); }
    void BuildReplayLayout() override { ++nLayouts; }
    // A label from mapLabels comes first. Without one, a text that must exist comes back empty and
    // any other as its own key, so a missing label can be seen in the result.
    Str LocalizedText(const Str& strKey, bool bMustExist) override
    {
        auto it = mapLabels.find(strKey.c_str());
        if (it != mapLabels.end())
            return it->second.c_str();
        return bMustExist ? Str() : strKey;
    }
    bool ShowReplayErrorBox(const Str& strText) override
    {
        vecBoxes.push_back(strText.c_str());
        return true;
    }
};

} // namespace ktvpokertest
