/*
 * Answers promotion questions from plain members that a test fills in. Code under test asks
 * CFakePromotionsHelper for a provider item by interface id, gets the pointer the test put there,
 * and then calls the item, which looks the answer up in its own maps, lists and flags. Neither the
 * helper nor the items take a lock here, so set the members while no other thread is asking. The
 * helper does not own the items; the test keeps them alive as long as they may be used.
 */
#pragma once
// The promotions helper and the provider items views ask it for (daily specials, the multiplier launch promotion,
// the multiplier boost, bingo), with answers tests set; an item left null is not offered. Shared by the library's
// and the client's tests.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/IZentBoostPromotionProviderItem.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"

namespace ktvpokertest {

// Today's event, the active event and the read-more link as set; the games of today's event by table type; the
// cash-game filter it covers (game, type, variant); today's leader and the leaders by event, and how often each was
// asked.
class CFakeDailySpecialsItem : public TStubPromotionProviderItem<ktvpokerlib::IDailySpecialsPromotionProviderItem> {
public:
    int32_t GetCurrentlyActiveEventId() override { return nActiveEventId; }
    const TKtvString<char>& GetTodayEventReadMoreLink() const override { return strReadMore; }
    const std::shared_ptr<EventRecord>& GetTodayEventRecordPtr() const override { return spToday; }
    bool HasActivePromoTodayByGameTags(const std::vector<TKtvString<char>>&, int32_t) override { return false; }
    bool IsActivePromoGameTodayById(int32_t uId, int32_t nTableType) override
    {
        // Looks with find rather than operator[], so asking does not add empty table types to the
        // map. After AddTodayGame(2, 15), game 15 is listed at type 2 but not at type 3.
        auto it = mapTodayGames.find(nTableType);
        return it != mapTodayGames.end() && it->second.count(uId) != 0;
    }
    using IDailySpecialsPromotionProviderItem::IsCashGameTypeTodayPromo;
    // The using declaration keeps other overloads of this name from the interface callable, which
    // this override would otherwise hide.
    bool IsCashGameTypeTodayPromo(const CKtvVariant& filter) override
    {
        // Counted before the answer is worked out, so questions answered with false are included.
        ++nFilterQuestions;
        auto text = [&filter](const char* pszKey) {
            return ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(filter, pszKey));
        };
        // All three texts must match, and nothing matches until SetCashFilter has raised the flag.
        // A filter with the right game and type but another variant gives false.
        return bCashFilterSet && text("game") == strCashGame && text("type") == strCashType &&
               text("variant") == strCashVariant;
    }
    bool GetTodayEventLeaderData(TKtvString<char>& strAliasOut, int64_t& llAmountOut) override
    {
        // Counts the questions about today's leader whether or not there is one;
        // GetEventLeaderData does not add to it.
        ++nLeaderQuestions;
        if (!bLeader)
            return false;
        // The outputs are written on success alone, so after false the caller still has its own
        // earlier values.
        strAliasOut = strLeaderAlias;
        llAmountOut = llLeaderAmount;
        return true;
    }
    bool GetEventLeaderData(int32_t nEventId, TKtvString<char>& strNameOut, int64_t& llAmountOut) override
    {
        const auto it = mapEventLeaders.find(nEventId);
        // An event without an entry gives false and leaves both outputs untouched, as for today's
        // leader.
        if (it == mapEventLeaders.end())
            return false;
        strNameOut = it->second.first;
        llAmountOut = it->second.second;
        return true;
    }
    // Today's event lists the game at that table type.
    void AddTodayGame(int32_t nTableType, uint32_t uId) { mapTodayGames[nTableType].insert(uId); }
    // Replaces the earlier filter, so one combination of game, type and variant is covered at a
    // time.
    void SetCashFilter(const char* pszGame, const char* pszType, const char* pszVariant)
    {
        bCashFilterSet = true;
        strCashGame = pszGame;
        strCashType = pszType;
        strCashVariant = pszVariant;
    }

    int32_t nActiveEventId = 0;
    TKtvString<char> strReadMore;
    std::shared_ptr<EventRecord> spToday;
    std::map<int32_t, std::set<uint32_t>> mapTodayGames;
    bool bCashFilterSet = false;
    TKtvString<char> strCashGame;
    TKtvString<char> strCashType;
    TKtvString<char> strCashVariant;
    bool bLeader = false;
    TKtvString<char> strLeaderAlias;
    int64_t llLeaderAmount = 0;
    int nFilterQuestions = 0;
    int nLeaderQuestions = 0;
    // The leader (name, amount) of each event that has one.
    std::map<int32_t, std::pair<TKtvString<char>, int64_t>> mapEventLeaders;
};

// A launch promotion that is not time-based and whose games are the keys of m_mapData. Both queue
// questions read that map, so a queue is available as soon as it has an entry, even one holding
// null; an unlisted queue gets null data.
class CFakeLaunchItem : public ktvpokerlib::IPromotionProviderItemZentrixPromo {
public:
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter*) override { return m_bActive; }
    bool IsTimeBased() override { return false; }
    DataPtr GetActiveJPGameData() override { return {}; }
    DataPtr GetNextAvailableTimeBasedJPGameData() override { return {}; }
    uint64_t GetNextRoundStartsTime() override { return 0; }
    int GetActiveJPGameId() override { return 0; }
    bool HasJPEntriesData() override { return true; }
    bool IsZentrixGameAvailableForPromo(uint32_t nQueueId) override { return m_mapData.count(nQueueId) != 0; }
    DataPtr GetPromotionDataBySngId(uint32_t nQueueId) override
    {
        const auto it = m_mapData.find(nQueueId);
        return it == m_mapData.end() ? nullptr : it->second;
    }

    // Answers IsPromotionProviderItemActive and nothing else: the map is read whatever it says,
    // and the helper hands the item out even while it is false.
    bool m_bActive = true;
    std::map<uint32_t, DataPtr> m_mapData;
};

// Both activity questions follow m_bByDates, so they agree here. To have a boost that is within
// its dates but missing from a query for active items, a test clears bBoostProviderActive in the
// helper instead.
class CFakeBoostItem : public ktvpokerlib::IZentBoostPromotionProviderItem {
public:
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter*) override { return m_bByDates; }
    bool IsPromotionProviderItemActiveByDatesOnly() override { return m_bByDates; }
    bool IsPromotionAssetsLoad() override { return m_bAssets; }
    TKtvString<char> GetZentBoostThemeId() override { return m_strTheme; }

    bool m_bByDates = true;
    bool m_bAssets = true;
    TKtvString<char> m_strTheme;
};

// Counts the listed queues and cash games (and tournaments of the listed tags); nothing else.
class CFakeBingoItem : public TStubPromotionProviderItem<ktvpokerlib::IBingoPromotionProviderItem> {
public:
    bool IsEligibleZentrix(uint32_t nQueueId) override
    {
        // Compared by exact id, so with an empty list no queue is eligible.
        return std::find(m_vecEligible.begin(), m_vecEligible.end(), nQueueId) != m_vecEligible.end();
    }
    bool IsEligibleCashGame(uint32_t nGameId) override
    {
        return std::find(m_vecEligibleCash.begin(), m_vecEligibleCash.end(), nGameId) != m_vecEligibleCash.end();
    }
    bool IsEligibleMTTbyTags(const Tags& vecTags) override
    {
        for (const auto& spTag : vecTags) {
            // A null tag or one that is not a string is passed over, and the type is checked
            // before the text is read. One listed tag among several is enough; an empty set of
            // tags gives false.
            if (spTag && spTag->GetType() == CKtvVariant::Type::STRING &&
                std::find(m_vecEligibleTags.begin(), m_vecEligibleTags.end(), spTag->AsString().c_str()) !=
                    m_vecEligibleTags.end())
                return true;
        }
        return false;
    }
    // From here on the answers are fixed and describe a promotion without tiers, boards, prizes or
    // history: counts are 0, while a table's tier and the hands left are -1. The first-eligible
    // questions find nothing even when the lists below have entries.
    int32_t GetTiersCount() override { return 0; }
    bool IsTierAvailable(int) override { return false; }
    bool IsEligibleSNG(uint32_t) override { return false; }
    bool IsEligibleMTT(uint64_t) override { return false; }
    bool IsPokerTableEligible(ktvpokerlib::IKtvPokerTable*) override { return false; }
    int32_t GetTierForPokerTable(ktvpokerlib::IKtvPokerTable*) override { return -1; }
    bool GetCurrentBoardPokerCards(int, std::vector<TKtvString<char>>&) override { return false; }
    int32_t GetCollectedCardsValue(int) override { return 0; }
    int32_t GetHandsLeftCount(int) override { return -1; }
    int64_t GetDailyCapValue(int) override { return 0; }
    int32_t GetPrizePatternsCount(int) override { return 0; }
    int32_t GetPrizePatternPrizesCount(int, int) override { return 0; }
    int32_t GetPrizePatternMask(int, int) override { return 0; }
    bool GetPrizePatternPrizeData(int, int, int, SPrizeData&) override { return false; }
    bool IsDailyCapReached(int) override { return false; }
    void RequestPromoHistory() override {}
    int32_t GetHistoryRecordsCount() override { return 0; }
    std::shared_ptr<const SHistoryRecord> GetHistoryRecord(int) override { return {}; }
    uint32_t GetFirstEligibleZentrixGameId(int) override { return 0; }
    uint32_t GetFirstEligibleCashGameId(int) override { return 0; }
    bool GetFirstEligibleMttTag(int, TKtvString<char>&) override { return false; }

    std::vector<uint32_t> m_vecEligible;
    std::vector<uint32_t> m_vecEligibleCash;
    std::vector<std::string> m_vecEligibleTags;
};

class CFakePromotionsHelper : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return bMonetary; }
    bool QueryProviderItem(const char* pszIID, bool bOnlyActive, void** ppItem) override
    {
        // The branches cast to the interface before the address becomes void*, since the caller
        // reads it back as that interface and a derived object may hold it at another address. A
        // null member stays null through the cast and so ends up as not offered.
        void* pItem = nullptr;
        if (std::strcmp(pszIID, ktvpokerlib::IDailySpecialsPromotionProviderItem::IID) == 0)
            pItem = static_cast<ktvpokerlib::IDailySpecialsPromotionProviderItem*>(pDaily);
        else if (std::strcmp(pszIID, ktvpokerlib::IPromotionProviderItemZentrixPromo::IID) == 0)
            pItem = static_cast<ktvpokerlib::IPromotionProviderItemZentrixPromo*>(pLaunch);
        else if (std::strcmp(pszIID, ktvpokerlib::IZentBoostPromotionProviderItem::IID) == 0 &&
                 (!bOnlyActive || bBoostProviderActive))
            pItem = static_cast<ktvpokerlib::IZentBoostPromotionProviderItem*>(pBoost);
        else if (std::strcmp(pszIID, ktvpokerlib::IBingoPromotionProviderItem::IID) == 0)
            pItem = static_cast<ktvpokerlib::IBingoPromotionProviderItem*>(pBingo);
        // Covers an item left unset, a boost held back as inactive and an unknown interface id
        // alike; *ppItem is not written then.
        if (!pItem)
            return false;
        *ppItem = pItem;
        return true;
    }
    int GetPromotionDynamicActivationStatus(const TKtvString<char>&) override { return nDynamicStatus; }

    bool bMonetary = true;
    CFakeDailySpecialsItem* pDaily = nullptr;
    CFakeLaunchItem* pLaunch = nullptr;
    CFakeBoostItem* pBoost = nullptr;
    CFakeBingoItem* pBingo = nullptr;
    // Matters for the boost alone, and there just when active items are asked for: while it is
    // false, a query with bOnlyActive true finds no boost, and one with bOnlyActive false still
    // does. The other items are handed out without a look at bOnlyActive.
    bool bBoostProviderActive = true;
    int nDynamicStatus = 0;
};

} // namespace ktvpokertest
