/*
 * Answers the provider's table lookups with objects that the test can reach directly. The provider
 * asks for a table by interface id, and CDailySpecialsTestDatabase hands out a pointer to one of
 * its own public members, so what a test puts into a member is what the provider reads next. Some
 * members also record use: the tournaments count their queries and the leaderboards log
 * subscriptions. The pointers carry no ownership, so the database has to outlive whoever holds
 * them.
 */
#pragma once
// An application database for the daily-specials provider: the real daily-specials table (filled from a
// "getdailyspecials" payload), user settings that keep what is written, cash games, sit-and-go queues and
// tournaments a test sets (or, once given, the real tournaments table), and a leaderboards table whose records and
// subscriptions a test sets and reads.
// Login time and flash ids as set. Not thread-safe: set up first, then read.

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"

namespace ktvpokertest {

// Settings for which a single write and a bulk update share one path.
class CDailySpecialsSettings : public CFakeUserSettingsTable {
public:
    // Wraps the value in a map with one key and passes it to UpdateSettings, so a value written
    // alone is handled just like one that arrives in an update.
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override
    {
        CKtvVariant change;
        change.AddToMap(strKey.c_str(), value);
        UpdateSettings(change, false);
    }
};

// Tournaments of a test: a filter's "tags" must all be among a tournament's "tags"; "minStartTime" and
// "maxStartTime" bound its "time".
class CDailySpecialsTournaments : public CFakeTournamentsTable {
public:
    // Adds matching tournaments to vecOut in their stored order. Nothing is cleared first, so
    // entries the caller already had stay in front.
    int32_t GetMttValidList(const CKtvVariant& filter, std::vector<CKtvVariant>& vecOut) override
    {
        // Counted before any filtering, so a query that finds nothing counts as well.
        ++nQueries;
        const CKtvVariant* pTags = ktvpokerlib::dbread::Find(filter, "tags");
        const CKtvVariant* pMin = ktvpokerlib::dbread::Find(filter, "minStartTime");
        const CKtvVariant* pMax = ktvpokerlib::dbread::Find(filter, "maxStartTime");
        for (const CKtvVariant& tournament : vecTournaments) {
            const uint64_t ullTime = ktvpokerlib::dbread::UInt64(ktvpokerlib::dbread::Find(tournament, "time"));
            // Both bounds are inclusive, and a bound missing from the filter does not restrict.
            // With a minimum of 100 and a maximum of 200, times 100 and 200 pass while 99 and 201
            // are skipped.
            if ((pMin && ullTime < ktvpokerlib::dbread::UInt64(pMin)) ||
                (pMax && ullTime > ktvpokerlib::dbread::UInt64(pMax)))
                continue;
            if (HasTags(tournament, pTags))
                vecOut.push_back(tournament);
        }
        // This is the size of the whole vector, not the number added: two entries on entry and one
        // match give 3.
        return static_cast<int32_t>(vecOut.size());
    }
    // Tells whether each wanted tag is among the tournament's own. Wanted a and b match own tags
    // b, c, a, but not b alone.
    static bool HasTags(const CKtvVariant& tournament, const CKtvVariant* pTags)
    {
        // A filter without a tag list accepts any tournament; an empty list does the same, since
        // the loop below has nothing to refuse.
        if (!ktvpokerlib::dbread::IsVector(pTags))
            return true;
        const CKtvVariant* pOwn = ktvpokerlib::dbread::Find(tournament, "tags");
        for (const auto& spTag : pTags->AsVector()) {
            bool bFound = false;
            // Once a tag is found, the remaining comparisons are skipped by the short-circuit, and
            // repeated tags change nothing.
            for (size_t n = 0; n < ktvpokerlib::dbread::VectorSize(pOwn); ++n)
                bFound = bFound || pOwn->AsVector()[n]->AsString() == spTag->AsString();
            if (!bFound)
                return false;
        }
        return true;
    }
    std::vector<CKtvVariant> vecTournaments;
    int nQueries = 0;
};

// Queues by id, and tag sets by game type ("SNG", "JPSNG").
class CDailySpecialsQueues : public ktvpokerlib::IKtvPokerDBSNGQueuesTable {
public:
    bool IsQueueByIdExist(uint32_t uId) override { return setIds.count(uId) != 0; }
    // The variant overload answers false whatever setTagSets holds; only the string overload below
    // looks there.
    bool IsQueuesByTagsExist(const VariantList&, const TKtvString<char>&) override { return false; }
    // Builds a key from the game type and the tags in the order given, joined by single spaces:
    // "SNG" with turbo and bounty becomes "SNG turbo bounty". An entry "SNG bounty turbo" would
    // not match, and without tags the key is just "SNG".
    bool IsQueuesByTagsExist(const StringList& vecTags, const TKtvString<char>& strGameType) override
    {
        std::string strKey = strGameType.c_str();
        for (const auto& strTag : vecTags)
            strKey += std::string(" ") + strTag.c_str();
        return setTagSets.count(strKey) != 0;
    }
    // Returns an empty pointer even for an id in setIds; this fake knows that a queue exists but
    // has no record for it.
    RecordPtr GetQueueById(uint32_t) override { return {}; }
    RecordPtr GetQueueByBuyInValue(int64_t, const TKtvString<char>&) override { return {}; }
    std::vector<int> GetIds(const TKtvString<char>&, const TKtvString<char>&, int, const VariantList&, bool) override
    {
        return {};
    }
    std::vector<RecordPtr> GetFilteredGamesList(const TKtvString<char>&, const TKtvString<char>&, int) override
    {
        return {};
    }
    std::vector<int> GetJPSNGIds(const TKtvString<char>&, const VariantList&) override { return {}; }
    int GetJPSNGCountByFilter(const TKtvString<char>&, const VariantList&) override { return 0; }
    std::vector<TKtvString<char>> GetJPSNGGameTypes() override { return {}; }
    void GetGameIdsByBuyInAndTags(std::vector<uint32_t>&, const TKtvString<char>&, int64_t, const VariantList&) override
    {
    }
    void GetGameIdsByBuyInAndTags(std::vector<uint32_t>&, const TKtvString<char>&, int64_t, const StringList&) override
    {
    }
    void GetGamesRecordsByBuyInAndTags(std::vector<RecordPtr>&, const TKtvString<char>&, int64_t,
                                       const StringList&) override
    {
    }
    // Leaves setIds and setTagSets as they are, so the queues a test has set survive a reset.
    void Reset() override {}
    void Update(const CKtvVariant&, const TKtvString<char>&) override {}
    void UpdateBatch(const CKtvVariant&) override {}
    void SetBroadcastSNGUpdateMessageId(int) override {}
    void SetBroadcastJPSNGUpdateMessageId(int) override {}
    void SetBroadcastGameRulesUpdatedMessageId(int) override {}
    void SetBroadcastGameRemovedMessageId(int) override {}
    void SetBroadcastSNGBatchUpdateMessageId(int) override {}
    void SetBroadcastJPSNGBatchUpdateMessageId(int) override {}
    bool Configure(const CKtvVariant&) override { return true; }
    std::set<uint32_t> setIds;
    // Entries must have the exact form of the key built in IsQueuesByTagsExist.
    std::set<std::string> setTagSets;
};

// Leaderboard records by id; every subscription change is logged as "+id" or "-id".
class CDailySpecialsLeaderboards : public ktvpokerlib::IKtvPokerDBLeaderboardsTable {
public:
    using Record = SLeaderboardStandingData;
    bool IsActive() override { return true; }
    int GetPromoPriority() override { return 0; }
    const TKtvString<char>& GetPromoServerId() override { return m_strNone; }
    int64_t GetProgressData() override { return -1; }
    uint64_t GetPromotionExpireDate() override { return 0; }
    bool SubscribeListUpdates(const TKtvString<char>&) override { return true; }
    bool UnsubscribeListUpdates(const TKtvString<char>&) override { return true; }
    // Succeeds for unknown ids too, and logs just the id; the other two arguments leave no trace.
    bool SubscribeLeadeboardDetailsUpdate(const TKtvString<char>& strId, const TKtvString<char>&, int) override
    {
        vecLog.push_back(std::string("+") + strId.c_str());
        return true;
    }
    bool UnsubscribeLeadeboardDetailsUpdate(const TKtvString<char>& strId, const TKtvString<char>&) override
    {
        vecLog.push_back(std::string("-") + strId.c_str());
        return true;
    }
    // Writes nothing to vecLog, so a cancel of everything cannot be seen there, unlike single
    // unsubscribes.
    void CancelAllSubscrriptions() override {}
    int GetActiveLeaderboardsCount(int) override { return 0; }
    bool HasActiveLeaderboards(int) override { return false; }
    std::vector<Record> GetActiveLeaderboardsList(int) override { return {}; }
    // Copies the stored record out. For an unknown id it returns false and leaves the caller's
    // record untouched.
    bool GetLeaderboardRecord(const TKtvString<char>& strId, Record& record) override
    {
        const auto it = mapRecords.find(strId.c_str());
        if (it == mapRecords.end())
            return false;
        record = it->second;
        return true;
    }
    // A known leaderboard with the standings (alias, amount) in rank order.
    void Set(const std::string& strId, const std::vector<std::pair<const char*, uint32_t>>& vecStandings)
    {
        // Starts from a fresh record, so a second call for the same id replaces the old standings
        // instead of adding to them.
        Record record;
        record.m_strId = strId.c_str();
        for (const auto& [pszAlias, uAmount] : vecStandings) {
            SLeaderboardStandingRecord standing;
            standing.m_strAlias = pszAlias;
            standing.m_uAmount = uAmount;
            // Rank is expressed by position alone; no rank number is filled in here.
            record.m_vecPlayers.push_back(standing);
        }
        mapRecords[strId] = record;
    }
    std::map<std::string, Record> mapRecords;
    // Keeps the order of calls: subscribing to a, leaving it and subscribing to b gives "+a",
    // "-a", "+b".
    std::vector<std::string> vecLog;

private:
    // GetPromoServerId returns a reference, so the empty text needs a member that outlives the
    // call.
    TKtvString<char> m_strNone;
};

class CDailySpecialsTestDatabase : public CStubAppDatabase {
public:
    // Returns true and sets *ppTable only when a table is found; otherwise *ppTable keeps its
    // value. A derived database can therefore try another source after false, as CTexturesDatabase
    // does. pszIID must not be null, because it is turned into a std::string for the lookup.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        // Comes before the comparisons, so an id listed here hides its table even though the
        // member exists.
        if (setMissing.count(pszIID) != 0)
            return false;
        void* pTable = nullptr;
        // The cast to the interface comes before the conversion to void*, because the caller gets
        // an untyped address and an object's interface part need not start where the object does.
        if (std::strcmp(pszIID, IKtvPokerDBDailySpecialsPromo::IID) == 0)
            pTable = static_cast<IKtvPokerDBDailySpecialsPromo*>(&daily);
        else if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) == 0)
            pTable = static_cast<IKtvCommonDBUserSettingsTable*>(&settings);
        else if (std::strcmp(pszIID, IKtvPokerDBCashGamesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBCashGamesTable*>(&cash);
        else if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&queues);
        else if (std::strcmp(pszIID, IKtvPokerDBTournamentsDataTable::IID) == 0)
            pTable = pRealTournaments ? pRealTournaments : static_cast<IKtvPokerDBTournamentsDataTable*>(&tournaments);
        else if (std::strcmp(pszIID, IKtvPokerDBLeaderboardsTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBLeaderboardsTable*>(&leaderboards);
        else if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0)
            pTable = static_cast<IKtvPokerTokenData*>(&token);
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    int64_t GetLoggedInTime() override { return llLoggedIn; }
    // Increments before returning, so the first id is 1 when llFlashId starts at 0, and llFlashId
    // holds the last id given out.
    int64_t GetNextFlashNotificationId() override { return ++llFlashId; }

    // Schedules enter through its Update; the provider is told separately by a message, as the
    // suite's Schedule does in that order.
    ktvpokerlib::CKtvPokerDBDailySpecialsPromo daily;
    CDailySpecialsSettings settings;
    CFakeCashGamesTable cash;
    CDailySpecialsQueues queues;
    CDailySpecialsTournaments tournaments;
    // Not owned. While it is null the fake tournaments answer; once set, it has to stay valid for
    // as long as the table is in use.
    ktvpokerlib::IKtvPokerDBTournamentsDataTable* pRealTournaments = nullptr;
    CDailySpecialsLeaderboards leaderboards;
    CJurisdictionTokenData token;
    // Interface ids of tables to report as absent. It is read on each lookup, so a change affects
    // the next query but not pointers already handed out.
    std::set<std::string> setMissing;
    int64_t llLoggedIn = 0;
    int64_t llFlashId = 0;
};

} // namespace ktvpokertest
